#pragma once

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <utility>
#include <vector>

// Which pixels the canvas figures cover, independent of any image. Wide
// coordinates so that figures reaching far outside the picture cannot overflow.
namespace geometry {

using Coord = std::int64_t;

// Pixels [left, right) of one row.
struct Span
{
    Coord left = 0;
    Coord right = 0;
    bool isEmpty() const { return left >= right; }
};

// The box between two corners given in any order; the right and bottom edges are
// outside it, so equal coordinates on either axis make it empty.
struct Box
{
    Coord left = 0;
    Coord top = 0;
    Coord right = 0;
    Coord bottom = 0;

    static Box between(QPoint corner1, QPoint corner2);
    Coord width() const { return right - left; }
    Coord height() const { return bottom - top; }
    bool isEmpty() const { return width() <= 0 || height() <= 0; }
};

// A box whose corners are quarters of a cornerWidth x cornerHeight ellipse: square corners
// for 0, an ellipse filling the box for the box's own size. Read row by row.
class RoundedBox
{
public:
    RoundedBox(Box box, Coord cornerWidth, Coord cornerHeight);

    const Box &box() const { return m_box; }
    // Empty outside the box.
    Span row(Coord y) const;
    // The part of row y more than `depth` pixels inside the figure both across and down:
    // what a pen of that width leaves for the brush. Depth 0 is the whole row.
    Span interior(Coord y, Coord depth) const;

private:
    Box m_box;
    Coord m_cornerWidth = 0;
    Coord m_cornerHeight = 0;
};

// How far the ellipse filling a width x height box stays in from the box's left (and,
// alike, right) edge on row `row` of the box: pixels whose centres lie inside the
// ellipse are covered. (width + 1) / 2 when the row has none.
Coord ellipseInset(Coord width, Coord height, Coord row);

// The pixels of a one-pixel line: the start pixel included, the end pixel not,
// 8-connected, max(|dx|, |dy|) steps.
class LinePath
{
public:
    LinePath(QPoint from, QPoint to);

    Coord length() const { return m_length; }
    QPoint at(Coord step) const;
    // The steps [first, end) whose pixels can lie within `area` widened by `margin` on each side.
    std::pair<Coord, Coord> stepsNear(const QRect &area, Coord margin) const;

private:
    QPoint m_from;
    Coord m_dx = 0;
    Coord m_dy = 0;
    Coord m_length = 0;
    bool m_alongX = true;
};

}
