/*
 * Works out which pixels a rounded box, an ellipse or a line covers, as plain coordinates with no
 * image involved. A rounded figure is read one row at a time: row takes its inset from
 * ellipseInset, and interior combines three such rows. A line is walked by step number, with
 * stepsNear narrowing the range before at turns each step into a pixel. Nothing changes after
 * construction, so rows and steps can be asked for in any order.
 */
#include "platform/FigureGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace geometry {

namespace {

using Wide = unsigned __int128;

// Integer division cuts towards zero, so with a remainder and unlike signs the quotient is one too
// high: -7 / 2 gives -3 and becomes -4.
Coord floorDiv(Coord numerator, Coord denominator)
{
    Coord quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0)))
        --quotient;
    return quotient;
}

// numerator / denominator rounded to the nearest, halves upwards; denominator > 0.
Coord roundDiv(Coord numerator, Coord denominator)
{
    // Doubling both sides adds the half without fractions: -3 / 2 becomes floorDiv(-4, 4) = -1, so
    // -1.5 goes up.
    return floorDiv(2 * numerator + denominator, 2 * denominator);
}

}

Box Box::between(QPoint corner1, QPoint corner2)
{
    return {std::min<Coord>(corner1.x(), corner2.x()), std::min<Coord>(corner1.y(), corner2.y()),
            std::max<Coord>(corner1.x(), corner2.x()), std::max<Coord>(corner1.y(), corner2.y())};
}

// Needs 0 <= row < height, which keeps height - dy positive. In a 5 x 5 box row 0 has dy = 4 and
// limit 225; t = 3 just fits, parity lowers it to 2, and the inset is (5 - 1 - 2) / 2 = 1.
Coord ellipseInset(Coord width, Coord height, Coord row)
{
    // In half pixels from the centre a pixel's centre lies at (t, dy), t of the parity of
    // width + 1; it is inside when (t / width)^2 + (dy / height)^2 <= 1.
    const Coord dy = std::abs(2 * row + 1 - height);
    const Wide limit = Wide(width) * Wide(width) * (Wide(height - dy) * Wide(height + dy));
    const auto fits = [&](Coord t) { return Wide(t) * Wide(height) * Wide(t) * Wide(height) <= limit; };

    // The floating-point root is only a first guess; the two loops settle t by the exact 128-bit
    // test.
    Coord t = Coord(std::floor(double(width) * std::sqrt(double(height - dy) * double(height + dy)) / double(height)));
    while (t > 0 && !fits(t))
        --t;
    while (fits(t + 1))
        ++t;
    if (((t ^ (width + 1)) & 1) != 0)
        --t;
    // Row 0 of a 2 x 10 box ends here with t = -1; an inset of 1 from both sides leaves an empty
    // span.
    if (t < 0)
        return (width + 1) / 2;
    return (width - 1 - t) / 2;
}

// Corners are cut down to the box, and the inner max keeps the upper bound of clamp from falling
// below 0.
RoundedBox::RoundedBox(Box box, Coord cornerWidth, Coord cornerHeight)
    : m_box(box)
    , m_cornerWidth(std::clamp<Coord>(cornerWidth, 0, std::max<Coord>(box.width(), 0)))
    , m_cornerHeight(std::clamp<Coord>(cornerHeight, 0, std::max<Coord>(box.height(), 0)))
{
}

Span RoundedBox::row(Coord y) const
{
    if (m_box.isEmpty() || y < m_box.top || y >= m_box.bottom)
        return {};
    Coord inset = 0;
    if (m_cornerWidth > 0 && m_cornerHeight > 0) {
        // The corner ellipse's upper half rounds the top rows, its lower half the bottom rows.
        const Coord half = m_cornerHeight / 2;
        const Coord fromTop = y - m_box.top;
        const Coord fromBottom = m_box.bottom - 1 - y;
        if (fromTop < half)
            inset = ellipseInset(m_cornerWidth, m_cornerHeight, fromTop);
        else if (fromBottom < half)
            inset = ellipseInset(m_cornerWidth, m_cornerHeight, fromBottom);
    }
    return {m_box.left + inset, m_box.right - inset};
}

Span RoundedBox::interior(Coord y, Coord depth) const
{
    const Span here = row(y);
    if (depth <= 0 || here.isEmpty())
        return here;
    // The figure is convex, so a pixel `depth` rows above and below and `depth` pixels
    // to either side being inside means every pixel between is.
    const Span above = row(y - depth);
    const Span below = row(y + depth);
    if (above.isEmpty() || below.isEmpty())
        return {};
    // With square corners, a box over columns 0 to 9 and depth 2 give [2, 8).
    return {std::max({here.left + depth, above.left, below.left}),
            std::min({here.right - depth, above.right, below.right})};
}

LinePath::LinePath(QPoint from, QPoint to)
    : m_from(from)
    , m_dx(Coord(to.x()) - from.x())
    , m_dy(Coord(to.y()) - from.y())
    , m_length(std::max(std::abs(m_dx), std::abs(m_dy)))
    , m_alongX(std::abs(m_dx) >= std::abs(m_dy))
{
}

QPoint LinePath::at(Coord step) const
{
    if (m_length == 0)
        return m_from;
    // The longer axis moves one pixel per step and the other is rounded: from (0, 0) to (4, 2),
    // steps 1, 2 and 3 give (1, 1), (2, 1) and (3, 2).
    const Coord across = m_alongX ? m_dy : m_dx;
    const Coord major = (m_alongX ? m_dx : m_dy) < 0 ? -step : step;
    const Coord minor = roundDiv(step * across, m_length);
    if (m_alongX)
        return {int(m_from.x() + major), int(m_from.y() + minor)};
    return {int(m_from.x() + minor), int(m_from.y() + major)};
}

std::pair<Coord, Coord> LinePath::stepsNear(const QRect &area, Coord margin) const
{
    const Coord start = m_alongX ? m_from.x() : m_from.y();
    const Coord low = (m_alongX ? area.left() : area.top()) - margin;
    const Coord high = (m_alongX ? Coord(area.left()) + area.width() : Coord(area.top()) + area.height()) + margin;
    const bool forward = (m_alongX ? m_dx : m_dy) >= 0;
    // Only the longer axis is tested, so a step may still miss the area on the other. For columns
    // 3 to 6, a line from x = 0 to 10 gives [3, 7), and one from 10 to 0 gives [4, 8).
    Coord first = forward ? low - start : start - high + 1;
    Coord end = forward ? high - start : start - low + 1;
    first = std::clamp<Coord>(first, 0, m_length);
    end = std::clamp<Coord>(end, first, m_length);
    return {first, end};
}

}
