#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

// The picture as bytes, line by line: one line per 8-row page (vertical) or
// per pixel row (horizontal). Positions outside the picture are 0 bits.
struct ByteTable
{
    int lineCount = 0;
    int bytesPerLine = 0;
    std::vector<std::uint8_t> bytes; // lineCount * bytesPerLine, line after line

    const std::uint8_t *line(int index) const { return bytes.data() + std::size_t(index) * bytesPerLine; }
};

// `size` is the picture's size, which only differs from the pixels' for a
// picture with a side of 0 (and so without pixels).
// Pages of 8 rows, one byte per column, the page's top row in bit 0.
ByteTable packVertical(const QImage &picture, QSize size);
// Rows of ceil(W / 8) bytes, the leftmost pixel in bit 7, zero padding.
ByteTable packHorizontal(const QImage &picture, QSize size);
