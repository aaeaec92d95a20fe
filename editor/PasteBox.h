#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include <functional>

// Geometry of the select tool's rectangle, given by the two corners of its
// drag in either order. The marquee is a one-pixel frame on the rectangle's
// outermost pixels; Cut and Copy act on the pixels inside it.
namespace selection {

// Both corners differ in X and in Y.
bool usable(QPoint start, QPoint current);

// The pixels inside the marquee; empty for a marquee two pixels wide or less.
QRect interior(QPoint start, QPoint current);

}

// The floating paste box.
namespace paste {

// The part `area` (box coordinates) of the box's picture at the view's
// scale: box pixel (x, y) shows the buffer pixel that `bufferPixelAt` names
// for it. The mapping scales each axis on its own, so its X depends on x
// alone and its Y on y alone.
QImage scaledView(const QImage &buffer, const QRect &area, const std::function<QPoint(QPoint)> &bufferPixelAt);

// The dots of the box's frame on its outermost pixels, dotted as the
// marquee is, in rows from the top.
QList<QPoint> frameDots(QSize boxSize);

}
