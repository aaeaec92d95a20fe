/*
 * Fills an area of the picture on a click and connects the fill, text, zoom and clear buttons. A
 * click on the picture counts only while the fill button is down; it then sets the canvas brush
 * from the brush buttons, fills in the canvas image itself and repaints the view. The ink checkbox
 * picks the colour that bounds the area, and for a solid brush also the colour that fills it.
 */
#include "app/ImageWin.h"

#include "editor/FloodFill.h"
#include "platform/Application.h"

#include <utility>

void TImageForm::Image1Click()
{
    if (!FloodFill->isChecked())
        return;
    // Must come before the fill, which takes its style and colour from the canvas brush.
    ApplyFillBrush();
    const Color ink = cbInk->isChecked() ? Black : White;
    Canvas &canvas = Image1->canvas();
    floodFill(canvas.image(), ClickPoint, ink, canvas.brush);
    Image1->refresh();
}

void TImageForm::ApplyFillBrush()
{
    const Color ink = cbInk->isChecked() ? Black : White;
    Brush &brush = Image1->canvas().brush;
    // Both solid buttons give a solid fill in the ink colour.
    if (ClearBrush->isChecked() || SolidBrush->isChecked()) {
        brush.setStyle(BrushStyle::Solid);
        brush.setColor(ink);
        return;
    }
    // A hatch keeps the brush colour the canvas holds.
    const std::pair<QAbstractButton *, BrushStyle> hatches[] = {
        {CrossBrush, BrushStyle::Cross},         {DiagCrossBrush, BrushStyle::DiagCross},
        {BDiagonalBrush, BrushStyle::BDiagonal}, {FDiagonalBrush, BrushStyle::FDiagonal},
        {VerticalBrush, BrushStyle::Vertical},   {HorizontalBrush, BrushStyle::Horizontal},
    };
    // The first checked button wins; with none checked the brush keeps its style.
    for (const auto &[button, style] : hatches)
        if (button->isChecked()) {
            brush.setStyle(style);
            return;
        }
}

void TImageForm::FloodFillClick()
{
    // The button's down state alone arms the fill; the tool group keeps that state.
}

void TImageForm::bindFillTextZoom()
{
    connect(TextButton, &QPushButton::clicked, this, app::guarded([this] { TextButtonClick(); }));
    connect(Image1, &PictureControl::clicked, this, app::guarded([this] { Image1Click(); }));
    connect(FloodFill, &QToolButton::clicked, this, app::guarded([this] { FloodFillClick(); }));
    connect(btnZoom, &QPushButton::clicked, this, app::guarded([this] { btnZoomClick(); }));
    connect(btnClear, &QPushButton::clicked, this, app::guarded([this] { btnClearClick(); }));
}
