/*
 * Packs a picture into one bit per pixel, with ink as 1. Both packers bring the source to 32-bit
 * pixels, set the table's shape from `size` and then fill a zeroed byte array line by line. They
 * differ in which eight pixels share a byte: a column of eight rows, or eight neighbours in one
 * row. For a picture with pixels, `size` must match them, since it bounds the reads.
 */
#include "convert/ByteTable.h"

#include "convert/PixelTest.h"

namespace {

// Scan lines are read directly; a picture in another format is first brought
// to the 32-bit form the pixel test reads (an exact conversion, no dithering).
QImage asRgb32(const QImage &picture)
{
    // A picture already in this form is returned as a shared QImage, without copying its pixels.
    if (picture.format() == QImage::Format_RGB32)
        return picture;
    return picture.convertToFormat(QImage::Format_RGB32);
}

const QRgb *row(const QImage &picture, int y)
{
    return reinterpret_cast<const QRgb *>(picture.constScanLine(y));
}

inline unsigned bit(const QRgb *pixels, int x, int position)
{
    // Ink at position 3 gives 8 and a blank pixel 0, so eight results can be or-ed into one byte.
    return unsigned(isInkPixel(pixels[x])) << position;
}

}

ByteTable packVertical(const QImage &source, QSize size)
{
    const QImage picture = asRgb32(source);
    const int width = size.width();
    const int height = size.height();
    ByteTable table;
    // Rounds up: 20 rows make 3 pages, the last one filled up with 4 white rows.
    table.lineCount = (height + 7) / 8;
    table.bytesPerLine = width;
    // The shape stays set even without pixels: a size of 0 x 16 gives 2 lines of 0 bytes.
    if (picture.isNull())
        return table;
    table.bytes.assign(std::size_t(table.lineCount) * width, 0);
    // Rows below the picture read as white.
    const std::vector<QRgb> white(std::size_t(width), qRgb(255, 255, 255));
    for (int page = 0; page < table.lineCount; ++page) {
        const QRgb *rows[8];
        for (int k = 0; k < 8; ++k) {
            const int y = page * 8 + k;
            rows[k] = y < height ? row(picture, y) : white.data();
        }
        // Local copies: stores through the byte pointer could alias the array.
        const QRgb *r0 = rows[0], *r1 = rows[1], *r2 = rows[2], *r3 = rows[3];
        const QRgb *r4 = rows[4], *r5 = rows[5], *r6 = rows[6], *r7 = rows[7];
        std::uint8_t *out = table.bytes.data() + std::size_t(page) * width;
        for (int x = 0; x < width; ++x)
            out[x] = static_cast<std::uint8_t>(bit(r0, x, 0) | bit(r1, x, 1) | bit(r2, x, 2) | bit(r3, x, 3)
                                               | bit(r4, x, 4) | bit(r5, x, 5) | bit(r6, x, 6) | bit(r7, x, 7));
    }
    return table;
}

ByteTable packHorizontal(const QImage &source, QSize size)
{
    const QImage picture = asRgb32(source);
    const int width = size.width();
    const int height = size.height();
    ByteTable table;
    table.lineCount = height;
    table.bytesPerLine = (width + 7) / 8;
    if (picture.isNull())
        return table;
    table.bytes.assign(std::size_t(height) * table.bytesPerLine, 0);
    // A width of 10 has 1 full byte; pixels 8 and 9 then land in bits 7 and 6 of a second one.
    const int fullBytes = width / 8;
    for (int y = 0; y < height; ++y) {
        const QRgb *pixels = row(picture, y);
        std::uint8_t *out = table.bytes.data() + std::size_t(y) * table.bytesPerLine;
        for (int k = 0; k < fullBytes; ++k) {
            const QRgb *eight = pixels + 8 * k;
            out[k] = static_cast<std::uint8_t>(bit(eight, 0, 7) | bit(eight, 1, 6) | bit(eight, 2, 5) | bit(eight, 3, 4)
                                               | bit(eight, 4, 3) | bit(eight, 5, 2) | bit(eight, 6, 1)
                                               | bit(eight, 7, 0));
        }
        // Pixels right of the picture are 0 bits.
        if (width % 8 != 0) {
            unsigned last = 0;
            for (int x = fullBytes * 8; x < width; ++x)
                last |= bit(pixels, x, 7 - x % 8);
            out[fullBytes] = static_cast<std::uint8_t>(last);
        }
    }
    return table;
}
