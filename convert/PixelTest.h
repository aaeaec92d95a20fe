#pragma once

#include "platform/Canvas.h"

#include <QRgb>
#include <QtEndian>

#include <cstdint>

// A pixel is ink (a 1 bit) when its colour 0x00BBGGRR, taken as a signed
// 32-bit number, is below 0x808080: a numeric comparison in which blue
// decides first, not a brightness.
constexpr bool isInk(Color color)
{
    return static_cast<std::int32_t>(color) < 0x808080;
}

// The same test on a scan-line pixel 0xAARRGGBB: byte-swapped it reads
// 0xBBGGRRAA, which with the alpha byte forced to FF compares like 0x00BBGGRR.
constexpr bool isInkPixel(QRgb pixel)
{
    return (qbswap(static_cast<std::uint32_t>(pixel)) | 0xFFu) < 0x808080FFu;
}
