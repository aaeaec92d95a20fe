#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>

// Colours as the editor and the pixel test hold them: 0x00BBGGRR.
using Color = std::uint32_t;
constexpr Color Black = 0x000000;
constexpr Color White = 0xFFFFFF;
// What a pixel read outside the picture gives.
constexpr Color InvalidColor = 0xFFFFFFFF;

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };
enum class PenMode { Copy, NotXor };
enum class BrushStyle { Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };

struct Pen
{
    Color color = Black;
    PenStyle style = PenStyle::Solid;
    int width = 1;
    PenMode mode = PenMode::Copy;
};

class Brush
{
public:
    Color color() const { return m_color; }
    BrushStyle style() const { return m_style; }
    // Clear style also makes the colour white.
    void setStyle(BrushStyle style);
    // A colour set while the style is clear makes the brush solid.
    void setColor(Color color);

private:
    Color m_color = White;
    BrushStyle m_style = BrushStyle::Solid;
};

// The picture's bitmap (Format_RGB32) with the drawing state that belongs to
// it. A new bitmap always comes with a fresh Canvas in the default state.
class Canvas
{
public:
    explicit Canvas(QImage image = {});
    // A picture 0 wide or high holds no pixels, so its image is null; the
    // canvas keeps the size all the same.
    Canvas(QImage image, QSize size);

    QImage &image() { return m_image; }
    const QImage &image() const { return m_image; }
    QSize size() const { return m_size; }
    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }

    Pen pen;
    Brush brush;
    QFont font = defaultFont();
    Color fontColor = Black;

    static QFont defaultFont();
    static QImage whiteImage(int width, int height);

    // Every drawing is clipped to the picture. Figures take two corners in any order
    // and leave out the right and bottom edges of the box between them; an empty box
    // draws nothing. Outline and fill cover each pixel once, in the pen mode, so a
    // figure drawn twice in not-xor leaves the picture as it was.
    QPoint penPos() const { return m_penPos; }
    void moveTo(QPoint point);
    // From the pen position (covered) to `point` (not covered); moves the pen there.
    void lineTo(QPoint point);
    void rectangle(QPoint corner1, QPoint corner2);
    void ellipse(QPoint corner1, QPoint corner2);
    // Corners rounded by quarters of a cornerWidth x cornerHeight ellipse.
    void roundRect(QPoint corner1, QPoint corner2, int cornerWidth, int cornerHeight);

    // The brush over the rectangle's pixels, always copied: the pen mode does not apply.
    void fillRect(const QRect &rect);
    // Top-left corner at `topLeft`, in the font colour; on an opaque box in the brush
    // colour only while the brush is solid. The pen plays no part.
    void textOut(QPoint topLeft, const QString &text);
    QSize textExtent(const QString &text) const;
    // Plain source copy; a destination of another size stretches (nearest pixel).
    void copyRect(const QRect &destination, const QImage &source, const QRect &sourceRect);

    // InvalidColor outside the picture.
    Color pixel(int x, int y) const;

private:
    void drawFigure(QPoint corner1, QPoint corner2, std::int64_t cornerWidth, std::int64_t cornerHeight);
    void drawWideLine(QPoint from, QPoint to);
    QFont textFont() const;

    QImage m_image;
    QSize m_size;
    QPoint m_penPos;
};

QRgb toQRgb(Color color);
Color fromQRgb(QRgb rgb);
