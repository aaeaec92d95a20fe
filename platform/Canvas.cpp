/*
 * Draws lines, figures, text and scaled copies into a 32-bit picture. Lines and figures take their
 * steps and rows from the geometry helpers and reach the pixels through PixelWriter, which clips
 * them and applies the pen mode; text goes through QPainter, and copyRect() writes rows itself.
 * Rectangle, ellipse and rounded box are one routine, drawFigure(), with different corner sizes.
 * Pen, brush and font are read during each call, so they have to be set before it.
 */
#include "platform/Canvas.h"

#include "platform/FigureGeometry.h"
#include "platform/HatchPattern.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <tuple>
#include <utility>
#include <vector>

void Brush::setStyle(BrushStyle style)
{
    m_style = style;
    // Clearing also drops the colour: a later switch to another style paints white until
    // setColor() is called.
    if (style == BrushStyle::Clear)
        m_color = White;
}

void Brush::setColor(Color color)
{
    m_color = color;
    // Giving a clear brush a colour makes it solid. For a clear brush, setStyle() therefore has to
    // come after setColor().
    if (m_style == BrushStyle::Clear)
        m_style = BrushStyle::Solid;
}

Canvas::Canvas(QImage image) : Canvas(image, image.size())
{
}

// A null picture keeps the requested size only when one side is 0, so 0 by 5 stays 0 by 5, while
// 10 by 10 turns into 0 by 0. The size is worked out from m_image, which has to be initialised
// first.
Canvas::Canvas(QImage image, QSize size)
    : m_image(image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32)),
      m_size(m_image.isNull() && (size.width() == 0 || size.height() == 0) ? size : m_image.size())
{
}

QFont Canvas::defaultFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    return font;
}

QImage Canvas::whiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QRgb toQRgb(Color color)
{
    // Color holds red in its lowest byte and QRgb holds blue there: 0x0000FF, pure red, becomes
    // 0xFFFF0000.
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

Color fromQRgb(QRgb rgb)
{
    // The alpha byte is dropped, so the result compares equal to plain Color values.
    return static_cast<Color>(qRed(rgb)) | (static_cast<Color>(qGreen(rgb)) << 8)
           | (static_cast<Color>(qBlue(rgb)) << 16);
}

namespace {

using geometry::Coord;
using geometry::Span;

// Writes one colour in one pen mode, clipped to the picture.
class PixelWriter
{
public:
    PixelWriter(QImage &image, Color color, PenMode mode)
        : m_image(image)
        , m_rgb(toQRgb(color))
        , m_mode(mode)
    {
    }

    void put(QPoint point)
    {
        if (m_image.rect().contains(point))
            apply(row(point.y())[point.x()]);
    }

    void putSpan(Coord y, Span span) { putPattern(y, span, BrushStyle::Solid); }

    // span.right is exclusive, and an empty span paints nothing. The hatch is tested at picture
    // coordinates, so the pattern runs on unbroken from row to row and between neighbouring
    // figures.
    void putPattern(Coord y, Span span, BrushStyle style)
    {
        if (y < 0 || y >= m_image.height())
            return;
        const int left = int(std::max<Coord>(span.left, 0));
        const int right = int(std::min<Coord>(span.right, m_image.width()));
        QRgb *pixels = row(int(y));
        for (int x = left; x < right; ++x)
            if (hatchCovers(style, x, int(y)))
                apply(pixels[x]);
    }

private:
    QRgb *row(int y) { return reinterpret_cast<QRgb *>(m_image.scanLine(y)); }
    // Any mode but Copy inverts the XOR of pen and picture. Painting the same pixel twice brings
    // it back, and two alpha bytes of 0xFF give 0xFF again, so the picture stays opaque.
    void apply(QRgb &pixel) { pixel = m_mode == PenMode::Copy ? m_rgb : ~(m_rgb ^ pixel); }

    QImage &m_image;
    QRgb m_rgb;
    PenMode m_mode;
};

// On and off runs of the styled pens, starting with a run that draws.
bool dashDraws(PenStyle style, Coord index)
{
    static const std::vector<int> dash{18, 6};
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
    const std::vector<int> *runs = nullptr;
    switch (style) {
    case PenStyle::Dash:
        runs = &dash;
        break;
    case PenStyle::Dot:
        runs = &dot;
        break;
    case PenStyle::DashDot:
        runs = &dashDot;
        break;
    case PenStyle::DashDotDot:
        runs = &dashDotDot;
        break;
    case PenStyle::Solid:
        return true;
    case PenStyle::Clear:
        return false;
    }
    // The place within one repeat of the pattern; `index` must not be negative. For DashDot, step
    // 40 gives 40 % 24 = 16; less 9 and 6 that leaves 1, inside the third run, number 2, which
    // draws.
    Coord position = index % std::accumulate(runs->begin(), runs->end(), Coord(0));
    // Needs no end condition: position is below the sum of the runs, so one of them takes it.
    for (std::size_t run = 0;; ++run) {
        if (position < (*runs)[run])
            return run % 2 == 0;
        position -= (*runs)[run];
    }
}

// Outline pixels in their order round the figure's centre, so the dashes follow the outline.
void sortAroundCentre(std::vector<QPoint> &pixels, const geometry::Box &box)
{
    struct Keyed
    {
        double angle;
        Coord distance;
        QPoint pixel;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(pixels.size());
    for (const QPoint pixel : pixels) {
        // Half-pixel units, so the centre of an even-sized box needs no fraction.
        const Coord dx = 2 * Coord(pixel.x()) + 1 - (box.left + box.right);
        const Coord dy = 2 * Coord(pixel.y()) + 1 - (box.top + box.bottom);
        // With y pointing down, growing angles go clockwise on screen, starting just above the
        // left side. The squared distance orders pixels that lie on the same ray.
        keyed.push_back({std::atan2(double(dy), double(dx)), dx * dx + dy * dy, pixel});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        return std::tie(a.angle, a.distance) < std::tie(b.angle, b.distance);
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        pixels[i] = keyed[i].pixel;
}

}

void Canvas::moveTo(QPoint point)
{
    m_penPos = point;
}

void Canvas::lineTo(QPoint point)
{
    // The pen position moves even if nothing is drawn, so a chain of lines goes on from the right
    // point.
    const QPoint from = std::exchange(m_penPos, point);
    if (pen.style == PenStyle::Clear || from == point || m_image.isNull())
        return;
    if (pen.width > 1) {
        drawWideLine(from, point);
        return;
    }
    const geometry::LinePath path(from, point);
    PixelWriter writer(m_image, pen.color, pen.mode);
    // Only steps near the picture are visited, which keeps lines that reach far outside cheap.
    // Steps keep their number along the whole line, so clipping does not shift the dashes.
    const auto [first, end] = path.stepsNear(m_image.rect(), 0);
    for (Coord step = first; step < end; ++step)
        if (dashDraws(pen.style, step))
            writer.put(path.at(step));
}

// A round pen swept along the line's pixels. Like the platform's pens, styles other
// than clear draw solid once the pen is wider than one pixel.
void Canvas::drawWideLine(QPoint from, QPoint to)
{
    const Coord width = std::min(pen.width, 100);
    std::vector<Coord> insets(static_cast<std::size_t>(width));
    // The inset is the same at every step of the line, so it is worked out once per pen row.
    for (Coord row = 0; row < width; ++row)
        insets[std::size_t(row)] = geometry::ellipseInset(width, width, row);

    // Each row of the sweep is one run: the pen's rows all hold its centre column,
    // and consecutive centres are neighbours.
    std::vector<Span> rows(std::size_t(m_image.height()),
                           Span{std::numeric_limits<Coord>::max(), std::numeric_limits<Coord>::min()});
    const geometry::LinePath path(from, to);
    const auto [first, end] = path.stepsNear(m_image.rect(), width);
    for (Coord step = first; step < end; ++step) {
        const QPoint centre = path.at(step);
        const Coord left = centre.x() - width / 2;
        const Coord top = centre.y() - width / 2;
        for (Coord row = 0; row < width; ++row) {
            const Coord y = top + row;
            if (y < 0 || y >= m_image.height())
                continue;
            // Rows start inverted, left at the maximum and right at the minimum, so the first
            // visit sets both ends and an untouched row stays empty.
            Span &span = rows[std::size_t(y)];
            span.left = std::min(span.left, left + insets[std::size_t(row)]);
            span.right = std::max(span.right, left + width - insets[std::size_t(row)]);
        }
    }
    // Painting waits until the sweep is done, so each pixel is written once. Overlapping pen
    // positions would cancel each other out in the inverting mode.
    PixelWriter writer(m_image, pen.color, pen.mode);
    for (std::size_t y = 0; y < rows.size(); ++y)
        if (!rows[y].isEmpty())
            writer.putSpan(Coord(y), rows[y]);
}

void Canvas::rectangle(QPoint corner1, QPoint corner2)
{
    drawFigure(corner1, corner2, 0, 0);
}

void Canvas::ellipse(QPoint corner1, QPoint corner2)
{
    // Corners as wide and high as the box itself leave no straight edge, which makes the rounded
    // box an ellipse.
    const geometry::Box box = geometry::Box::between(corner1, corner2);
    drawFigure(corner1, corner2, box.width(), box.height());
}

void Canvas::roundRect(QPoint corner1, QPoint corner2, int cornerWidth, int cornerHeight)
{
    drawFigure(corner1, corner2, cornerWidth, cornerHeight);
}

// The pen covers the figure's edge as deep as it is wide, the brush what lies inside.
void Canvas::drawFigure(QPoint corner1, QPoint corner2, std::int64_t cornerWidth, std::int64_t cornerHeight)
{
    const geometry::Box box = geometry::Box::between(corner1, corner2);
    if (box.isEmpty() || m_image.isNull())
        return;
    const geometry::RoundedBox figure(box, cornerWidth, cornerHeight);
    const bool outlined = pen.style != PenStyle::Clear;
    // A visible pen is at least 1 and at most 100 pixels deep, so a width of 0 still draws an
    // outline.
    const Coord depth = outlined ? std::clamp(pen.width, 1, 100) : 0;
    // Dashes exist for one-pixel outlines only; a wider styled pen draws solid, as in
    // drawWideLine().
    const bool dashed = outlined && depth == 1 && pen.style != PenStyle::Solid;

    PixelWriter outline(m_image, pen.color, pen.mode);
    // The brush follows the pen's mode as well, so an inverting pen inverts the filled area too.
    PixelWriter fill(m_image, brush.color(), pen.mode);
    std::vector<QPoint> dashPixels;
    const Coord firstRow = std::max<Coord>(box.top, 0);
    const Coord endRow = std::min<Coord>(box.bottom, m_image.height());
    for (Coord y = firstRow; y < endRow; ++y) {
        const Span whole = figure.row(y);
        const Span inner = figure.interior(y, depth);
        if (!inner.isEmpty() && brush.style() != BrushStyle::Clear)
            fill.putPattern(y, inner, brush.style());
        if (!outlined)
            continue;
        // A row without interior, such as the top edge, is outline from end to end. Otherwise
        // there are two pieces: whole 0..10 with inner 2..8 gives 0..2 and 8..10.
        const std::array<Span, 2> edges = inner.isEmpty()
                                              ? std::array<Span, 2>{whole, Span{}}
                                              : std::array<Span, 2>{Span{whole.left, inner.left},
                                                                    Span{inner.right, whole.right}};
        for (const Span &edge : edges) {
            if (!dashed) {
                outline.putSpan(y, edge);
                continue;
            }
            // Clipping before collecting bounds the list by the picture's size, however large the
            // figure is.
            const Coord left = std::max<Coord>(edge.left, 0);
            const Coord right = std::min<Coord>(edge.right, m_image.width());
            for (Coord x = left; x < right; ++x)
                dashPixels.emplace_back(int(x), int(y));
        }
    }
    if (!dashed)
        return;
    // The pixels were gathered row by row; only after sorting does an index count along the
    // outline.
    sortAroundCentre(dashPixels, box);
    for (std::size_t i = 0; i < dashPixels.size(); ++i)
        if (dashDraws(pen.style, Coord(i)))
            outline.put(dashPixels[i]);
}

void Canvas::fillRect(const QRect &rect)
{
    if (rect.isEmpty() || m_image.isNull() || brush.style() == BrushStyle::Clear)
        return;
    const QRect area = rect & m_image.rect();
    // Unlike the figures, this ignores the pen's mode and always overwrites.
    PixelWriter writer(m_image, brush.color(), PenMode::Copy);
    // QRect's bottom() is inclusive but a Span's right end is not, hence left plus width. If the
    // areas do not meet, the intersection is empty and the loop does not run.
    for (int y = area.top(); y <= area.bottom(); ++y)
        writer.putPattern(y, Span{area.left(), Coord(area.left()) + area.width()}, brush.style());
}

QFont Canvas::textFont() const
{
    // A monochrome picture takes no grey edge pixels.
    QFont drawn = font;
    drawn.setStyleStrategy(QFont::NoAntialias);
    return drawn;
}

QSize Canvas::textExtent(const QString &text) const
{
    // Measures with the font and device that textOut() draws with, so the background box fits the
    // text.
    const QFontMetrics metrics(textFont(), &m_image);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void Canvas::textOut(QPoint topLeft, const QString &text)
{
    if (text.isEmpty() || m_image.isNull())
        return;
    const QSize extent = textExtent(text);
    QPainter painter(&m_image);
    painter.setFont(textFont());
    // Only a solid brush paints behind the text; with other styles the picture shows between the
    // letters.
    if (brush.style() == BrushStyle::Solid)
        painter.fillRect(QRect(topLeft, extent), QColor(toQRgb(brush.color())));
    painter.setPen(QColor(toQRgb(fontColor)));
    // drawText() expects the baseline, so the ascent is added to make topLeft the upper edge.
    painter.drawText(topLeft.x(), topLeft.y() + painter.fontMetrics().ascent(), text);
}

void Canvas::copyRect(const QRect &destination, const QImage &source, const QRect &sourceRect)
{
    if (destination.isEmpty() || sourceRect.isEmpty() || m_image.isNull() || source.isNull())
        return;
    // A shallow copy: writing detaches the picture, so copying within it reads the old pixels.
    const QImage from = source.convertToFormat(QImage::Format_RGB32);
    const QRect area = destination & m_image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Picks the nearest source row by integer scaling: 2 rows stretched to 4 are read as 0, 0,
        // 1, 1. Coord keeps the product from overflowing an int.
        const Coord sourceY =
            sourceRect.top() + (Coord(y) - destination.top()) * sourceRect.height() / destination.height();
        // Parts of sourceRect outside the source leave the destination as it is.
        if (sourceY < 0 || sourceY >= from.height())
            continue;
        const auto *sourceRow = reinterpret_cast<const QRgb *>(from.constScanLine(int(sourceY)));
        auto *row = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const Coord sourceX =
                sourceRect.left() + (Coord(x) - destination.left()) * sourceRect.width() / destination.width();
            if (sourceX >= 0 && sourceX < from.width())
                row[x] = sourceRow[sourceX] | 0xFF000000;
        }
    }
}

Color Canvas::pixel(int x, int y) const
{
    // QImage::pixel() needs a valid position, so points outside are answered here.
    if (!m_image.rect().contains(x, y))
        return InvalidColor;
    return fromQRgb(m_image.pixel(x, y));
}
