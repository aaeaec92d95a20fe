/*
 * Moves picture parts between the drawing and the clipboard. Copy and Cut take the inside of the
 * marquee that the select tool leaves in StartPoint and CurrentPoint. Paste shows the clipboard's
 * picture in a floating box over the view; its pixels wait in PasteBuffer and its position in
 * PastePlace, in picture coordinates, from which the box's place on screen is worked out. Dragging
 * changes PastePlace, and the next press on the picture outside text mode calls DropPasteBox,
 * which draws the buffer in.
 */
#include "app/ImageWin.h"

#include "editor/PasteBox.h"
#include "editor/ToolCodes.h"
#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/ScreenCursor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygon>

#include <functional>
#include <utility>

namespace {

// An event filter made of a function.
class EventHook : public QObject
{
public:
    using Filter = std::function<bool(QObject *watched, QEvent *event)>;
    // The parent owns the hook and deletes it, so the installing code keeps no pointer.
    EventHook(QObject *parent, Filter filter) : QObject(parent), m_filter(std::move(filter)) {}

protected:
    // True stops the event here; false lets it go on to the watched object.
    bool eventFilter(QObject *watched, QEvent *event) override { return m_filter(watched, event); }

private:
    Filter m_filter;
};

QAction *actionForKey(const QKeyEvent &key, const QList<QAction *> &actions)
{
    // Keys on the number pad carry an extra modifier, which would keep them from matching a
    // shortcut.
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    for (QAction *action : actions)
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed)
            return action;
    return nullptr;
}

}

void TImageForm::bindClipboard()
{
    ClipboardViewer = new ClipboardWatch(this);
    connect(ClipboardViewer, &ClipboardWatch::changed, this, app::guarded([this] { ClipboardChanged(); }));
    connect(mmiEdit, &QMenu::aboutToShow, this, app::guarded([this] { mmiEditClick(); }));
    connect(mmiCut, &QAction::triggered, this, app::guarded([this] { mmiCutClick(); }));
    connect(mmiCopy, &QAction::triggered, this, app::guarded([this] { mmiCopyClick(); }));
    connect(mmiPaste, &QAction::triggered, this, app::guarded([this] { mmiPasteClick(); }));
    connect(pbPasteBox, &PaintBox::painting, this,
            app::guarded([this](QPainter &painter) { pbPasteBoxPaint(painter); }));
    connect(pbPasteBox, &PaintBox::mousePressed, this,
            app::guarded([this](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) {
                pbPasteBoxMouseDown(button, shift, pos);
            }));
    connect(pbPasteBox, &PaintBox::mouseMoved, this,
            app::guarded([this](Qt::KeyboardModifiers shift, QPoint pos) { pbPasteBoxMouseMove(shift, pos); }));
    connect(pbPasteBox, &PaintBox::mouseReleased, this,
            app::guarded([this](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) {
                pbPasteBoxMouseUp(button, shift, pos);
            }));

    // The Edit menu's keys belong to the menu throughout the window, also
    // while an edit field has the focus: the field never sees them, the menu
    // sets Cut and Copy first and a disabled item swallows its key.
    const QList<QAction *> editActions{mmiCut, mmiCopy, mmiPaste};
    qApp->installEventFilter(new EventHook(this, [this, editActions](QObject *watched, QEvent *event) {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        const auto *widget = qobject_cast<QWidget *>(watched);
        // The filter sits on the whole application, so objects that are not widgets and widgets of
        // other windows are let through.
        if (!widget || widget->window() != this)
            return false;
        // Both event types that pass the first test arrive as QKeyEvent, which the cast relies on.
        QAction *action = actionForKey(*static_cast<QKeyEvent *>(event), editActions);
        if (!action)
            return false;
        // Taking the override turns the key into a key press, which comes here next.
        event->accept();
        // mmiEditClick refreshes Cut and Copy as if the menu had just opened; Paste has the state
        // ClipboardChanged last gave it.
        if (event->type() == QEvent::KeyPress && app::runGuarded([this] { mmiEditClick(); }) && action->isEnabled())
            action->trigger();
        return true;
    }));

    // A floating box follows the view's scale when the view changes size
    // (the zoom switches the stretch before the size).
    Image1->installEventFilter(new EventHook(this, [this](QObject *, QEvent *event) {
        if (event->type() == QEvent::Resize && PasteActive)
            PlacePasteBox();
        return false;
    }));
}

void TImageForm::JoinClipboard()
{
    // The box takes no mouse input until a paste enables it.
    pbPasteBox->setEnabled(false);
    PasteBuffer = QImage();
    pbPasteBox->raise();
    ClipboardViewer->join();
}

void TImageForm::FormDestroy()
{
    ClipboardViewer->leave();
    PasteBuffer = QImage();
}

void TImageForm::mmiEditClick()
{
    // The two points also serve the other tools, so they count as a marquee only while the select
    // tool is active.
    const bool selected = CurrentTool == tool::Select && selection::usable(StartPoint, CurrentPoint);
    mmiCut->setEnabled(selected);
    mmiCopy->setEnabled(selected);
}

void TImageForm::mmiCutClick()
{
    CopySelection(true);
}

void TImageForm::mmiCopyClick()
{
    CopySelection(false);
}

void TImageForm::CopySelection(bool cut)
{
    const QRect interior = selection::interior(StartPoint, CurrentPoint);
    // A marquee two pixels wide or high has nothing inside it.
    if (interior.isEmpty())
        return;
    Canvas &canvas = Image1->canvas();
    // What lies beyond the picture's edges stays white, as in any new bitmap.
    Canvas piece(Canvas::whiteImage(interior.width(), interior.height()));
    // Copied before any whitening, so Cut puts the old pixels on the clipboard.
    piece.copyRect(piece.image().rect(), canvas.image(), interior);
    clipboard::putPicture(piece.image());
    if (!cut)
        return;
    // The canvas keeps one brush for all its drawing, so the colour is put back after the white
    // fill.
    const Color remembered = canvas.brush.color();
    canvas.brush.setColor(White);
    canvas.fillRect(interior);
    canvas.brush.setColor(remembered);
    Image1->refresh();
}

void TImageForm::mmiPasteClick()
{
    pbPasteBox->setEnabled(true);
    // The marquee is drawn into the picture's own pixels, so it is taken out before the box
    // appears.
    if (CurrentTool == tool::Select)
        EraseMarquee();
    // Buffer and place are set before PlacePasteBox, which works out the box from both.
    PasteBuffer = clipboard::takePicture();
    PasteActive = true;
    PastePlace = QPoint(0, 0);
    PlacePasteBox();
    pbPasteBox->show();
    pbPasteBox->update();
}

void TImageForm::ClipboardChanged()
{
    mmiPaste->setEnabled(clipboard::holdsPicture());
}

void TImageForm::PlacePasteBox()
{
    // Both corners are mapped and the size is their difference, so the box's edges follow the
    // picture's pixels. In a view at twice the size, a 10 x 8 buffer at (3, 4) spans (6, 8) to
    // (26, 24), a box of 20 x 16.
    const QPoint topLeft = Image1->toView(PastePlace);
    const QPoint bottomRight = Image1->toView(PastePlace + QPoint(PasteBuffer.width(), PasteBuffer.height()));
    pbPasteBox->setGeometry(
        QRect(Image1->pos() + topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())));
}

void TImageForm::pbPasteBoxPaint(QPainter &painter)
{
    if (!PasteActive)
        return;
    // During a drag only the frame is drawn; the repaint on release brings the picture back.
    if (!PasteDragging) {
        if (Image1->stretch()) {
            // Only the part inside the frame shows.
            const QRect shown = pbPasteBox->rect() & Panel1->rect().translated(-pbPasteBox->pos());
            const QPoint boxInView = pbPasteBox->pos() - Image1->pos();
            // Takes each box pixel back through the view to a buffer pixel. At twice the size,
            // with the box at (6, 8) in the view and PastePlace at (3, 4), box pixel (4, 2) is
            // view (10, 10), picture (5, 5) and buffer (2, 1).
            painter.drawImage(shown.topLeft(), paste::scaledView(PasteBuffer, shown, [&](QPoint boxPixel) {
                                  return Image1->toPicture(boxInView + boxPixel) - PastePlace;
                              }));
        } else {
            painter.drawImage(0, 0, PasteBuffer);
        }
    }
    // Black dots in not-xor invert what lies under them.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawPoints(QPolygon(paste::frameDots(pbPasteBox->size())));
}

void TImageForm::pbPasteBoxMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, QPoint pos)
{
    if (button != Qt::LeftButton) {
        PasteDragging = false;
        return;
    }
    PasteDragging = true;
    screen::setCursor(Qt::SizeAllCursor);
    PasteGrabPoint = pos;
}

void TImageForm::pbPasteBoxMouseMove(Qt::KeyboardModifiers, QPoint pos)
{
    // `pos` is relative to the box, which moves along, so its distance from the grab point is what
    // the box still has to go. Once the box has caught up, the two are equal and nothing is done.
    if (!PasteDragging || pos == PasteGrabPoint)
        return;
    const QPoint boxInView = pbPasteBox->pos() - Image1->pos() + (pos - PasteGrabPoint);
    // Goes through picture coordinates, so the box moves in whole picture pixels.
    PastePlace = Image1->toPicture(boxInView);
    PlacePasteBox();
}

void TImageForm::pbPasteBoxMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)
{
    if (PasteDragging) {
        PasteDragging = false;
        screen::clearCursor();
    }
    pbPasteBox->repaint();
}

void TImageForm::DropPasteBox()
{
    // Copied pixel for pixel, so the view's scale does not affect the result.
    Image1->canvas().copyRect(QRect(PastePlace, PasteBuffer.size()), PasteBuffer, PasteBuffer.rect());
    Image1->refresh();
    pbPasteBox->hide();
    pbPasteBox->setEnabled(false);
    // From here on painting and view resizes ignore the box.
    PasteActive = false;
}
