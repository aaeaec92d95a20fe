#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Windows BMP files. Qt decodes the pixels; we check the header first,
// because Qt's reader accepts cut-short files, misreads some headers and
// knows nothing of our error messages.
namespace bmp {

// Lets Qt's image reader allocate any picture that fits in memory (its
// default limit is 128 MiB). Call once at start-up.
void configureReader();

// Reads a BMP file into a Format_RGB32 picture; a width or height of 0
// gives the empty picture. Raises Error with "Cannot open file <path>",
// "Bitmap image is not valid", "Stream read error", or the picture-size
// message for a picture too large for memory.
QImage read(const QString &path);
// The same for a whole file's bytes.
QImage decode(const QByteArray &file);

// Writes the picture as an uncompressed 24-bit BMP. An existing file is
// replaced only once the new one is complete, so a failed save leaves it
// as it was. Raises Error with "Cannot create file <path>" or
// "Stream write error".
void write(const QImage &picture, const QString &path);

}
