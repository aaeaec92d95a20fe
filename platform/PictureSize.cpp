/*
 * Checks a picture's size against the limits of QImage and of the machine before memory is
 * requested. checkSize turns a refusal from fitsInMemory into an error, and physicalMemory
 * supplies the bound, which is installed memory rather than what is free.
 */
#include "platform/PictureSize.h"

#include "platform/Error.h"

#include <QString>

#include <climits>
#include <limits>
#include <unistd.h>

namespace picture {

namespace {

constexpr qint64 BytesPerPixel = 4;
// QImage keeps its width times 32 bits (plus padding) in an int.
constexpr qint64 MaxWidth = (INT_MAX - 31) / 32;

QString sizeText(qint64 width, qint64 height)
{
    return QStringLiteral("%1 x %2").arg(width).arg(height);
}

}

qint64 physicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // When the system cannot tell, the largest number is given, so only the QImage limits apply.
    if (pages <= 0 || pageSize <= 0)
        return std::numeric_limits<qint64>::max();
    return qint64(pages) * qint64(pageSize);
}

bool fitsInMemory(qint64 width, qint64 height)
{
    if (width < 0 || height < 0)
        return false;
    if (width == 0 || height == 0)
        return true;
    // The widest picture allowed is 67108863 pixels.
    if (width > MaxWidth || height > INT_MAX)
        return false;
    // width <= 2^26 and height < 2^31: the product cannot overflow.
    return width * height <= physicalMemory() / BytesPerPixel;
}

void checkSize(qint64 width, qint64 height)
{
    // Negative sizes are caught first, since fitsInMemory refuses them too and the message would
    // then blame memory.
    if (width < 0 || height < 0)
        throw Error(QStringLiteral("Invalid picture size %1").arg(sizeText(width, height)));
    if (!fitsInMemory(width, height))
        throwOutOfMemory(width, height);
}

void throwOutOfMemory(qint64 width, qint64 height)
{
    throw Error(QStringLiteral("Not enough memory for a picture of %1 pixels").arg(sizeText(width, height)));
}

}
