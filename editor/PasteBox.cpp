/*
 * Works out the pixels inside a selection and the look of the floating paste box. The selection
 * functions accept the drag's corners in either order. For the box, one function samples the
 * buffer at the view's scale and the other lists the black dots of its frame; both return an empty
 * result for an empty box.
 */
#include "editor/PasteBox.h"

#include "platform/Canvas.h"

#include <algorithm>
#include <vector>

namespace selection {

bool usable(QPoint start, QPoint current)
{
    return start.x() != current.x() && start.y() != current.y();
}

QRect interior(QPoint start, QPoint current)
{
    const int x0 = std::min(start.x(), current.x());
    const int x1 = std::max(start.x(), current.x());
    const int y0 = std::min(start.y(), current.y());
    const int y1 = std::max(start.y(), current.y());
    // The larger corner lies just past the marquee: a drag from x 10 to x 4 has its frame on
    // columns 4 and 9, leaving 5 to 8, a width of 10 - 4 - 2 = 4. Corners one apart would give -1,
    // hence the floor of 0.
    return QRect(x0 + 1, y0 + 1, std::max(x1 - x0 - 2, 0), std::max(y1 - y0 - 2, 0));
}

}

namespace paste {

QImage scaledView(const QImage &buffer, const QRect &area, const std::function<QPoint(QPoint)> &bufferPixelAt)
{
    if (buffer.isNull() || area.isEmpty())
        return {};
    const QImage source = buffer.convertToFormat(QImage::Format_RGB32);
    // The column mapping is the same for every row, so it is worked out once. Clamping keeps a
    // mapped position past the buffer's edge on its last pixel.
    std::vector<int> columns(std::size_t(area.width()));
    for (int x = 0; x < area.width(); ++x)
        columns[std::size_t(x)] = std::clamp(bufferPixelAt({area.left() + x, area.top()}).x(), 0, source.width() - 1);
    QImage view(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        const int row = std::clamp(bufferPixelAt({area.left(), area.top() + y}).y(), 0, source.height() - 1);
        const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(row));
        auto *to = reinterpret_cast<QRgb *>(view.scanLine(y));
        for (int x = 0; x < area.width(); ++x)
            to[x] = from[columns[std::size_t(x)]];
    }
    return view;
}

QList<QPoint> frameDots(QSize boxSize)
{
    QList<QPoint> dots;
    if (boxSize.isEmpty())
        return dots;
    // The same dotted pen as the marquee's, drawn black on white.
    Canvas frame(Canvas::whiteImage(boxSize.width(), boxSize.height()));
    frame.pen.style = PenStyle::Dot;
    frame.brush.setStyle(BrushStyle::Clear);
    frame.rectangle({0, 0}, {boxSize.width(), boxSize.height()});
    const auto take = [&](int x, int y) {
        if (frame.pixel(x, y) == Black)
            dots.append({x, y});
    };
    const int right = boxSize.width() - 1;
    const int bottom = boxSize.height() - 1;
    for (int y = 0; y <= bottom; ++y) {
        if (y == 0 || y == bottom) {
            for (int x = 0; x <= right; ++x)
                take(x, y);
            continue;
        }
        // Between the top and bottom rows only the two edge pixels can belong to the frame. A box
        // one pixel wide has a single edge column, which must not be listed twice.
        take(0, y);
        if (right > 0)
            take(right, y);
    }
    return dots;
}

}
