#pragma once

#include <QtGlobal>

// A picture is held as a 32-bit image (QImage::Format_RGB32). These refuse a
// size that cannot be held before anything is allocated, with a message that
// names the size.
namespace picture {

// Bytes of memory in this machine.
qint64 physicalMemory();

// True when a width x height picture fits in QImage and in the memory of
// this machine. Negative sizes never fit.
bool fitsInMemory(qint64 width, qint64 height);

// Raises Error("Invalid picture size W x H") for a negative size and
// Error("Not enough memory for a picture of W x H pixels") for one that
// does not fit. 0 x N and N x 0 pass: they are the empty picture.
void checkSize(qint64 width, qint64 height);

// The error raised when a picture of that size cannot be allocated.
[[noreturn]] void throwOutOfMemory(qint64 width, qint64 height);

}
