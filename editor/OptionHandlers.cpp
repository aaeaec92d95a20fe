#include "app/ImageWin.h"

#include "platform/Application.h"

#include <utility>

void TImageForm::SetPenStyle(QToolButton *sender)
{
    const std::pair<QToolButton *, PenStyle> styles[] = {
        {DashDotPen, PenStyle::DashDot}, {DashDotDotPen, PenStyle::DashDotDot}, {DashPen, PenStyle::Dash},
        {DotPen, PenStyle::Dot},         {SolidPen, PenStyle::Solid},           {ClearPen, PenStyle::Clear},
    };
    Pen &pen = Image1->canvas().pen;
    pen.color = InkColor;
    for (const auto &[button, style] : styles)
        if (button == sender)
            pen.style = style;
}

void TImageForm::SetBrushStyle(QToolButton *sender)
{
    const std::pair<QToolButton *, BrushStyle> styles[] = {
        {HorizontalBrush, BrushStyle::Horizontal}, {VerticalBrush, BrushStyle::Vertical},
        {FDiagonalBrush, BrushStyle::FDiagonal},   {BDiagonalBrush, BrushStyle::BDiagonal},
        {DiagCrossBrush, BrushStyle::DiagCross},   {CrossBrush, BrushStyle::Cross},
        {SolidBrush, BrushStyle::Solid},           {ClearBrush, BrushStyle::Clear},
    };
    Canvas &canvas = Image1->canvas();
    canvas.pen.color = Black;
    // A colour set on a clear brush makes it solid; the clear style makes it white.
    canvas.brush.setColor(Black);
    for (const auto &[button, style] : styles)
        if (button == sender)
            canvas.brush.setStyle(style);
    // So the clear button ends with an opaque white brush.
    if (sender == ClearBrush)
        canvas.brush.setColor(White);
}

void TImageForm::cbInkClick()
{
    const bool black = cbInk->isChecked();
    const Color ink = black ? Black : White;
    Image1->canvas().pen.color = ink;
    InkColor = ink;
    lblInk->setText(black ? QStringLiteral("BLACK") : QStringLiteral("WHITE"));
}

// The up-down keeps its last valid position while the text is no number from 1 to 100.
void TImageForm::PenSizeChange()
{
    Image1->canvas().pen.width = PenWidth->position();
}

void TImageForm::btnFontClick()
{
    // An error in Apply is shown while the dialog stays open.
    dialogs().chooseFont(FontDialog1, [this] { app::runGuarded([this] { FontDialog1Apply(); }); });
}

void TImageForm::FontDialog1Apply()
{
    Canvas &canvas = Image1->canvas();
    canvas.font = FontDialog1.font;
    canvas.fontColor = fromQRgb(FontDialog1.color.rgb());
}
