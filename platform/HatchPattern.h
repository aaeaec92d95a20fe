#pragma once

#include "platform/Canvas.h"

// The six hatch brushes as 8 x 8 patterns aligned to the picture's origin:
// true where a hatch line runs through pixel (x, y), in the brush colour.
// Solid covers every pixel, Clear none.
inline bool hatchCovers(BrushStyle style, int x, int y)
{
    const int hx = x & 7;
    const int hy = y & 7;
    switch (style) {
    case BrushStyle::Solid:
        return true;
    case BrushStyle::Clear:
        return false;
    case BrushStyle::Horizontal:
        return hy == 0;
    case BrushStyle::Vertical:
        return hx == 0;
    case BrushStyle::FDiagonal:
        return hx == hy;
    case BrushStyle::BDiagonal:
        return hx + hy == 7;
    case BrushStyle::Cross:
        return hx == 0 || hy == 0;
    case BrushStyle::DiagCross:
        return hx == hy || hx + hy == 7;
    }
    return false;
}
