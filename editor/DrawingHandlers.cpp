/*
 * Handles drawing on the picture with the mouse and the choice of tool. A press fixes StartPoint,
 * moves draw a rubber band straight into the canvas and the release draws the final figure;
 * freehand strokes instead become final with each move. The select tool leaves its last band in
 * the picture as the marquee, and MarqueeShown records that it has to be taken out again. That
 * means drawing the same figure once more, so the points, the tool and the pen must stay unchanged
 * until then.
 */
#include "app/ImageWin.h"

#include "editor/ToolCodes.h"
#include "platform/Application.h"

#include <cstdlib>

void TImageForm::bindDrawing()
{
    ToolButtons = new SpeedButtonGroup(SpeedButtonGroup::Kind::AllowAllUp, this);
    for (QToolButton *button :
         {LineButton, RectangleButton, PenButton, EllipseButton, RoundRectButton, FloodFill, EditSelect})
        ToolButtons->addButton(button);
    PenStyleButtons = new SpeedButtonGroup(SpeedButtonGroup::Kind::Radio, this);
    for (QToolButton *button : {DashDotPen, DashDotDotPen, DashPen, DotPen, SolidPen, ClearPen})
        PenStyleButtons->addButton(button);
    BrushStyleButtons = new SpeedButtonGroup(SpeedButtonGroup::Kind::Radio, this);
    for (QToolButton *button : {HorizontalBrush, VerticalBrush, FDiagonalBrush, BDiagonalBrush, DiagCrossBrush,
                                CrossBrush, SolidBrush, ClearBrush})
        BrushStyleButtons->addButton(button);
    PenWidth->setBuddy(PenSize);

    connect(Image1, &PictureControl::mousePressed, this,
            app::guarded([this](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) {
                Image1MouseDown(button, shift, pos);
            }));
    connect(Image1, &PictureControl::mouseMoved, this,
            app::guarded([this](Qt::KeyboardModifiers shift, QPoint pos) { Image1MouseMove(shift, pos); }));
    connect(Image1, &PictureControl::mouseReleased, this,
            app::guarded([this](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) {
                Image1MouseUp(button, shift, pos);
            }));
    // The fill button's own click handler is bound with the fill.
    connect(ToolButtons, &SpeedButtonGroup::clicked, this, app::guarded([this](QToolButton *button) {
        if (button == EditSelect)
            EditSelectClick();
        else if (button != FloodFill)
            LineButtonClick(button);
    }));
    connect(PenStyleButtons, &SpeedButtonGroup::clicked, this,
            app::guarded([this](QToolButton *button) { SetPenStyle(button); }));
    connect(BrushStyleButtons, &SpeedButtonGroup::clicked, this,
            app::guarded([this](QToolButton *button) { SetBrushStyle(button); }));
    connect(cbInk, &QCheckBox::toggled, this, app::guarded([this] { cbInkClick(); }));
    // After the up-down, which follows the field's text first.
    connect(PenSize, &QLineEdit::textChanged, this, app::guarded([this] { PenSizeChange(); }));
    connect(btnFont, &QPushButton::clicked, this, app::guarded([this] { btnFontClick(); }));
}

void TImageForm::Image1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint pos)
{
    // Set before the text check, so a press that places text also counts as a change.
    ClickPoint = pos;
    Modified = true;
    if (TextMode) {
        TextPlacementPress();
        return;
    }
    // The old marquee is erased while StartPoint and CurrentPoint still hold its corners; they are
    // overwritten below.
    if (CurrentTool == tool::Select) {
        EraseMarquee();
        // The drag that starts now grows the new marquee.
        MarqueeShown = true;
    }
    // The floating picture is drawn in before the new figure starts, so the figure lies over it.
    if (PasteActive)
        DropPasteBox();
    IsDrawing = true;
    StartPoint = pos;
    // Both ends start equal, so the erase step of the first move works on a figure without extent.
    CurrentPoint = pos;
    FreehandPoint = pos;
}

void TImageForm::Image1MouseMove(Qt::KeyboardModifiers, QPoint pos)
{
    if (TextMode)
        return;
    if (IsDrawing) {
        if (CurrentTool == tool::Freehand) {
            Canvas &canvas = Image1->canvas();
            canvas.pen.mode = PenMode::Copy;
            // Joins the last point to this one, so a fast stroke with few move events has no gaps.
            canvas.moveTo(FreehandPoint);
            canvas.lineTo(pos);
            Image1->refresh();
            FreehandPoint = pos;
        } else {
            // Not-xor twice restores the pixels: the previous rubber band goes, the new one comes.
            DrawShape(StartPoint, CurrentPoint, PenMode::NotXor);
            CurrentPoint = pos;
            DrawShape(StartPoint, CurrentPoint, PenMode::NotXor);
        }
    }
    StatusPanel->setText(QStringLiteral("X: %1, Y: %2").arg(pos.x()).arg(pos.y()));
}

void TImageForm::Image1MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint pos)
{
    if (TextMode) {
        TextPlacementRelease(pos);
        return;
    }
    // The select tool's last rubber band stays as the marquee.
    if (IsDrawing && CurrentTool != tool::Select)
        DrawShape(StartPoint, pos, PenMode::Copy);
    // From here on moves just report the position.
    IsDrawing = false;
}

// Draws the current tool's figure between two points; the mode decides whether it is a removable
// band or the final figure.
void TImageForm::DrawShape(QPoint p1, QPoint p2, PenMode mode)
{
    Canvas &canvas = Image1->canvas();
    canvas.pen.mode = mode;
    switch (CurrentTool) {
    case tool::Line:
        canvas.moveTo(p1);
        canvas.lineTo(p2);
        break;
    case tool::Rectangle:
    case tool::Select:
        canvas.rectangle(p1, p2);
        break;
    case tool::Ellipse:
        canvas.ellipse(p1, p2);
        break;
    // A drag from (50, 10) to (10, 30) gives 20 and 10; without abs the second would be -10.
    case tool::RoundRect:
        // Half the figure's width by half its height, whichever way it was dragged.
        canvas.roundRect(p1, p2, std::abs((p1.x() - p2.x()) / 2), std::abs((p1.y() - p2.y()) / 2));
        break;
    // Freehand ends here: its segments were drawn during the moves, so the release adds nothing.
    default:
        return;
    }
    Image1->refresh();
}

void TImageForm::ApplyToolPen()
{
    InkColor = cbInk->isChecked() ? Black : White;
    Canvas &canvas = Image1->canvas();
    // A clear brush keeps figures as outlines, so choosing a tool also resets a brush style chosen
    // before.
    canvas.brush.setStyle(BrushStyle::Clear);
    if (CurrentTool == tool::Select) {
        // Black whatever the ink, so the marquee always inverts what lies under it.
        canvas.pen.style = PenStyle::Dot;
        canvas.pen.color = Black;
    } else {
        canvas.pen.style = PenStyle::Solid;
        canvas.pen.color = InkColor;
    }
}

void TImageForm::EraseMarquee()
{
    // Without a marquee in the picture, the drawing below would put one in instead of removing it.
    if (!MarqueeShown)
        return;
    DrawShape(StartPoint, CurrentPoint, PenMode::NotXor);
    MarqueeShown = false;
}

void TImageForm::InstallBitmap(QImage picture, QSize size)
{
    Image1->installPicture(std::move(picture), size);
    // The new picture does not contain the old marquee, so a later erase would draw one into it.
    MarqueeShown = false;
}

void TImageForm::LineButtonClick(QToolButton *sender)
{
    // Has to come before CurrentTool changes, because DrawShape picks its figure and ApplyToolPen
    // its pen by that value.
    if (CurrentTool == tool::Select)
        EraseMarquee();
    // The button's Tag property carries the tool code; a button without one would give 0.
    CurrentTool = std::uint8_t(sender->property("Tag").toInt());
    ApplyToolPen();
}

void TImageForm::EditSelectClick()
{
    CurrentTool = tool::Select;
    ApplyToolPen();
    // The field follows, and its change sets the pen width.
    PenWidth->setPosition(1);
}
