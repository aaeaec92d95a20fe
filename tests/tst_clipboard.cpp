/*
 * Drives the real image window with synthesized mouse, key and menu input, then compares the
 * clipboard, the picture and the floating paste box with images built by hand. The usual path is:
 * put a picture on the clipboard, trigger Paste, drag the box that floats over the picture, then
 * press on the picture outside the box to draw it in. The helpers reach the window through the
 * global ImageForm, so a test that uses them builds an AppHarness first and keeps it alive. The
 * clipboard is shared by the whole application and is cleared before each test, and start-up
 * content must be offered before the harness exists.
 */
#include "app/ImageWin.h"
#include "editor/PasteBox.h"
#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/ClipboardWatch.h"
#include "platform/ScreenCursor.h"
#include "tests/support/AppHarness.h"
#include "tests/support/ErrorText.h"
#include "tests/support/Pictures.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

namespace {

TImageForm &form()
{
    return *ImageForm;
}

QImage &picture()
{
    // This is the live image, not a snapshot. A test that needs the state before an action takes a
    // copy() first, or both sides of its comparison would change together.
    return form().Image1->canvas().image();
}

// Every pixel of the picture different from its neighbours.
void paintPattern()
{
    QImage &image = picture();
    // On the 256 x 128 picture x stays below 256 and y * 2 reaches 254, so no channel overflows
    // and each pixel has its own colour: (11, 12) becomes (11, 24, 77). The constant blue also
    // keeps the pattern free of pure white and pure black.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x, y * 2, 77));
    // The pixels were written straight into the image, so the control has to be told to show them.
    form().Image1->refresh();
}

// Another program puts something on the clipboard.
void offerPicture(const QImage &image)
{
    QGuiApplication::clipboard()->setImage(image);
}

// The mouse goes to the window, which hands each event to the widget under
// the pointer as the system does: the paste box where it lies above the
// picture, the picture through a disabled or hidden box. Positions are in
// `widget`'s coordinates as it stands at the first event.
class Mouse
{
public:
    // The origin is taken once, in window coordinates, and does not follow a box that moves during
    // the drag. After a finished drag a new Mouse is needed to address the box by its own
    // coordinates again.
    explicit Mouse(QWidget *widget) : m_origin(widget->mapTo(ImageForm, QPoint(0, 0))) {}

    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(ImageForm->windowHandle(), button, {}, m_origin + at);
    }
    void move(QPoint to) { QTest::mouseMove(ImageForm->windowHandle(), m_origin + to); }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(ImageForm->windowHandle(), button, {}, m_origin + at);
    }
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
    {
        // One jump from start to end is enough, with no points between. With equal ends the move
        // covers no distance.
        press(from, button);
        move(to);
        release(to, button);
    }

private:
    QPoint m_origin;
};

void dragOnPicture(QPoint from, QPoint to)
{
    Mouse(form().Image1).drag(from, to);
}

// A press and release on the picture that draws nothing with the line tool.
void clickPicture(QPoint at)
{
    // With a box floating, this press is what drops it. The point must lie outside the box, which
    // would otherwise receive the press itself.
    Mouse(form().Image1).drag(at, at);
}

void dragPasteBox(QPoint by)
{
    // The grab point must lie inside the box, so the box needs at least 4 columns and 3 rows. It
    // cancels out of the movement: the box shifts by exactly `by`.
    const QPoint grab(3, 2);
    Mouse(form().pbPasteBox).drag(grab, grab + by);
}

void selectRectangle(QPoint from, QPoint to)
{
    // The tool is chosen first because the same drag draws a shape under another tool. The two
    // points are corners of the marquee, which stays in the picture after the release.
    form().EditSelect->click();
    dragOnPicture(from, to);
}

struct EditItems
{
    bool cut = false;
    bool copy = false;
};

EditItems openEditMenu()
{
    // Opening the menu emits aboutToShow, so states worked out at that moment are in place before
    // they are read. popup() returns at once, where exec() would wait for a choice.
    form().mmiEdit->popup(QPoint(0, 0));
    const EditItems items{form().mmiCut->isEnabled(), form().mmiCopy->isEnabled()};
    // An open popup would take the mouse input that follows.
    form().mmiEdit->hide();
    return items;
}

void pressKey(QWidget *focus, Qt::Key key)
{
    // Keyboard focus and window shortcuts work only in the active window, so activation comes
    // before setFocus and the key.
    QApplication::setActiveWindow(ImageForm);
    focus->setFocus();
    QTest::keyClick(focus, key, Qt::ControlModifier);
}

// The frame as the screen shows it, picture and paste box together.
QImage shownFrame()
{
    // QImage comparison also compares formats, so the grab is brought to the format of the
    // expected images.
    return form().Panel1->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The box's dotted frame drawn over `image` with the box's top-left pixel at
// `boxAt`: each dot inverts the pixel beneath it.
QImage withFrame(QImage image, QPoint boxAt, QSize box)
{
    // The image is passed by value, so the caller's copy stays as it was. The mask flips the three
    // colour channels and leaves alpha: (1, 2, 3) becomes (254, 253, 252). A dot listed twice
    // would cancel itself.
    for (const QPoint dot : paste::frameDots(box)) {
        const QPoint at = boxAt + dot;
        // A box hanging over the edge has dots outside the image, for instance when `boxAt` is
        // negative. They are skipped.
        if (image.rect().contains(at))
            image.setPixel(at, image.pixel(at) ^ 0x00FFFFFF);
    }
    return image;
}

}

// Qt Test runs the private slots: a function ending in _data supplies the rows for its namesake,
// and init runs before each row, so rows share no clipboard content.
class ClipboardTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void watchNotifiesAtJoinAndOnEveryChangeUntilLeft();
    void pictureOnClipboard_data();
    void pictureOnClipboard();
    void boxFrameIsDottedLikeTheMarquee_data();
    void boxFrameIsDottedLikeTheMarquee();

    void pasteFollowsClipboard_data();
    void pasteFollowsClipboard();
    void cutAndCopyNeedSelection_data();
    void cutAndCopyNeedSelection();
    void copyAndCutTakeInterior_data();
    void copyAndCutTakeInterior();
    void cutFillsWhiteThroughTheBrush_data();
    void cutFillsWhiteThroughTheBrush();
    void copyPastThePictureEdgeIsWhiteBeyond();
    void emptyInteriorDoesNothing();
    void copyWhileBoxFloatsTakesPictureBeneath();
    void editKeysInFieldActOnPicture();
    void disabledEditKeysDoNothing();

    void pasteErasesMarqueeAndFloatsAtTopLeft();
    void pressWithoutMoveDropsAtOrigin();
    void droppedWhereDragged_data();
    void droppedWhereDragged();
    void secondPasteReplacesFirst();
    void rightButtonNeitherDragsNorDrops();
    void textModeKeepsBoxFloating();
    void boxShowsBufferAndFrame();
    void draggedBoxShowsOnlyFrame();
    void pasteWithoutPictureFails();
    void enlargedViewShowsAndDropsAtScale_data();
    void enlargedViewShowsAndDropsAtScale();
    void zoomWhileFloatingKeepsPlace();
};

void ClipboardTest::init()
{
    // Clipboard content would otherwise survive from the previous row and decide whether Paste
    // starts enabled.
    QGuiApplication::clipboard()->clear();
}

void ClipboardTest::watchNotifiesAtJoinAndOnEveryChangeUntilLeft()
{
    ClipboardWatch watch;
    QSignalSpy changes(&watch, &ClipboardWatch::changed);
    watch.join();
    QCOMPARE(changes.count(), 1);
    // Joining twice must neither notify again nor subscribe twice. A doubled subscription would
    // make the three changes below count as six.
    watch.join();
    QCOMPARE(changes.count(), 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    offerPicture(filledPicture(2, 2, qRgb(0, 0, 0)));
    QGuiApplication::clipboard()->clear();
    // One notification from joining plus one each for the text, the picture and the clearing makes
    // 4.
    QCOMPARE(changes.count(), 4);
    watch.leave();
    QGuiApplication::clipboard()->setText(QStringLiteral("more"));
    QCOMPARE(changes.count(), 4);
    QVERIFY(!watch.joined());
}

void ClipboardTest::pictureOnClipboard_data()
{
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("picture");
    QTest::newRow("empty") << false << false;
    QTest::newRow("text only") << true << false;
    QTest::newRow("picture") << false << true;
}

void ClipboardTest::pictureOnClipboard()
{
    QFETCH(bool, text);
    QFETCH(bool, picture);
    if (text)
        QGuiApplication::clipboard()->setText(QStringLiteral("words"));
    if (picture) {
        // The picture is offered with an alpha format on purpose, so the check below proves that
        // taking it converts to RGB32.
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(qRgb(10, 20, 30));
        offerPicture(image);
    }
    QCOMPARE(clipboard::holdsPicture(), picture);
    if (picture) {
        const QImage taken = clipboard::takePicture();
        QCOMPARE(taken.format(), QImage::Format_RGB32);
        QCOMPARE(taken, filledPicture(3, 2, qRgb(10, 20, 30)));
    } else {
        // Taking a picture when there is none raises an error instead of returning a null image.
        QCOMPARE(errorOf([] { clipboard::takePicture(); }), QStringLiteral("Unsupported clipboard format"));
    }
}

void ClipboardTest::boxFrameIsDottedLikeTheMarquee_data()
{
    QTest::addColumn<QSize>("box");
    QTest::newRow("9 x 7") << QSize(9, 7);
    QTest::newRow("40 x 3") << QSize(40, 3);
    QTest::newRow("1 x 1") << QSize(1, 1);
    QTest::newRow("2 x 12") << QSize(2, 12);
}

// The marquee inverts white to black: its pixels are the black ones.
void ClipboardTest::boxFrameIsDottedLikeTheMarquee()
{
    QFETCH(QSize, box);
    AppHarness harness;
    const QPoint corner(10, 10);
    // The marquee's size is the difference between the end points, so the 9 x 7 row drags from
    // (10, 10) to (19, 17).
    selectRectangle(corner, corner + QPoint(box.width(), box.height()));
    QList<QPoint> marquee;
    // The scan runs row by row and left to right, and list comparison respects order, so frameDots
    // has to list its dots in that order too. Subtracting the corner makes them relative to the
    // box.
    for (int y = 0; y < picture().height(); ++y)
        for (int x = 0; x < picture().width(); ++x)
            if (picture().pixel(x, y) == qRgb(0, 0, 0))
                marquee.append(QPoint(x, y) - corner);
    // Two empty lists would compare equal, so a marquee that was never drawn must fail here.
    QVERIFY(!marquee.isEmpty());
    QCOMPARE(paste::frameDots(box), marquee);
}

void ClipboardTest::pasteFollowsClipboard_data()
{
    QTest::addColumn<bool>("pictureAtStart");
    QTest::newRow("picture at start-up") << true;
    QTest::newRow("nothing at start-up") << false;
}

void ClipboardTest::pasteFollowsClipboard()
{
    QFETCH(bool, pictureAtStart);
    // Offered before the harness is built, so the window has to look at the clipboard at start-up
    // and cannot rely on a later change.
    if (pictureAtStart)
        offerPicture(filledPicture(4, 4, qRgb(1, 2, 3)));
    AppHarness harness;
    QCOMPARE(form().mmiPaste->isEnabled(), pictureAtStart);
    QGuiApplication::clipboard()->setText(QStringLiteral("only text"));
    QVERIFY(!form().mmiPaste->isEnabled());
    offerPicture(filledPicture(4, 4, qRgb(1, 2, 3)));
    QVERIFY(form().mmiPaste->isEnabled());
    QGuiApplication::clipboard()->clear();
    QVERIFY(!form().mmiPaste->isEnabled());
    // Our own Copy comes back as a change too.
    selectRectangle({10, 10}, {20, 20});
    pressKey(form().Image1, Qt::Key_C);
    QVERIFY(form().mmiPaste->isEnabled());

    // Once the form is torn down it no longer follows the clipboard: clearing would have disabled
    // Paste before, but now the item keeps the enabled state that Copy gave it. The paste buffer
    // is released as well.
    form().FormDestroy();
    QGuiApplication::clipboard()->clear();
    QVERIFY(form().mmiPaste->isEnabled());
    QVERIFY(form().PasteBuffer.isNull());
}

void ClipboardTest::cutAndCopyNeedSelection_data()
{
    QTest::addColumn<QString>("toolBefore");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("selectAfter");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("select") << "EditSelect" << QPoint(10, 10) << QPoint(20, 15) << false << true;
    // A selection needs both width and height. From (10, 10) to (40, 10) the height is 0, so
    // nothing is selected although the mouse moved 30 pixels.
    QTest::newRow("select straight across") << "EditSelect" << QPoint(10, 10) << QPoint(40, 10) << false << false;
    QTest::newRow("select straight down") << "EditSelect" << QPoint(10, 10) << QPoint(10, 40) << false << false;
    QTest::newRow("select click") << "EditSelect" << QPoint(10, 10) << QPoint(10, 10) << false << false;
    QTest::newRow("line") << "LineButton" << QPoint(10, 10) << QPoint(20, 15) << false << false;
    QTest::newRow("rectangle") << "RectangleButton" << QPoint(10, 10) << QPoint(20, 15) << false << false;
    QTest::newRow("freehand") << "PenButton" << QPoint(10, 10) << QPoint(20, 15) << false << false;
    // The points of a drag outlive the tool that made it. Switching to the select tool afterwards
    // turns a line's or an ellipse's end points into a selection.
    QTest::newRow("select after line") << "LineButton" << QPoint(10, 10) << QPoint(20, 15) << true << true;
    QTest::newRow("select after ellipse") << "EllipseButton" << QPoint(10, 10) << QPoint(20, 15) << true << true;
    // Dragged from the lower right to the upper left, this must give the same interior as the rows
    // above, so the corners have to be put in order before copying.
    QTest::newRow("select after rounded") << "RoundRectButton" << QPoint(20, 15) << QPoint(10, 10) << true << true;
}

void ClipboardTest::cutAndCopyNeedSelection()
{
    QFETCH(QString, toolBefore);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, selectAfter);
    QFETCH(bool, enabled);
    AppHarness harness;
    // The row's string is looked up as an object name, so it must match the button's name in the
    // form.
    form().findChild<QToolButton *>(toolBefore)->click();
    dragOnPicture(from, to);
    if (selectAfter)
        form().EditSelect->click();
    const EditItems items = openEditMenu();
    QCOMPARE(items.cut, enabled);
    QCOMPARE(items.copy, enabled);
    if (!selectAfter)
        return;
    // No marquee is shown, yet Copy takes the interior of that drag's rectangle.
    const QImage before = picture().copy();
    // A drag from (10, 10) to (20, 15) spans columns 10 to 19 and rows 10 to 14. Without the
    // one-pixel border that leaves 8 x 3 pixels starting at (11, 11).
    form().mmiCopy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), before.copy(11, 11, 8, 3));
    QCOMPARE(picture(), before);
}

void ClipboardTest::copyAndCutTakeInterior_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("down right") << QPoint(10, 10) << QPoint(20, 15);
    QTest::newRow("up left") << QPoint(20, 15) << QPoint(10, 10);
}

void ClipboardTest::copyAndCutTakeInterior()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    AppHarness harness;
    paintPattern();
    const QImage pattern = picture().copy();
    selectRectangle(from, to);
    const QImage withMarquee = picture().copy();
    // The marquee is drawn into the picture's own pixels. This makes sure it is there, so that the
    // next comparison really shows the copy to be free of it.
    QVERIFY(withMarquee != pattern);

    openEditMenu();
    form().mmiCopy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), pattern.copy(11, 11, 8, 3));
    QCOMPARE(picture(), withMarquee);

    // Replaces what Copy left, so the same content found after Cut can only have come from Cut.
    offerPicture(filledPicture(1, 1, qRgb(9, 9, 9)));
    openEditMenu();
    form().mmiCut->trigger();
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), pattern.copy(11, 11, 8, 3));
    // Only the interior turns white. The marquee around it stays, so the expected image starts
    // from the one that contains it.
    QImage expected = withMarquee;
    for (int y = 11; y <= 13; ++y)
        for (int x = 11; x <= 18; ++x)
            expected.setPixel(x, y, qRgb(255, 255, 255));
    QCOMPARE(picture(), expected);
    QVERIFY(form().MarqueeShown);
    // The points keep the order of the drag: in the "up left" row StartPoint remains (20, 15), the
    // lower right corner.
    QCOMPARE(form().StartPoint, from);
    QCOMPARE(form().CurrentPoint, to);
}

void ClipboardTest::cutFillsWhiteThroughTheBrush_data()
{
    QTest::addColumn<QString>("brushButton");
    QTest::addColumn<int>("hatchEvery");
    QTest::addColumn<BrushStyle>("styleAfter");
    QTest::addColumn<Color>("colourAfter");
    QTest::newRow("select tool's clear brush") << QString() << 1 << BrushStyle::Solid << White;
    // A hatch paints only its lines. Within columns 11 to 28 those are 16 and 24, the multiples of
    // 8, and the columns between keep the pattern. A step of 1 in the row above means the whole
    // interior.
    QTest::newRow("vertical hatch") << QStringLiteral("VerticalBrush") << 8 << BrushStyle::Vertical << Black;
}

// The selection's interior is columns 11 to 28 and rows 11 to 13.
void ClipboardTest::cutFillsWhiteThroughTheBrush()
{
    QFETCH(QString, brushButton);
    QFETCH(int, hatchEvery);
    QFETCH(BrushStyle, styleAfter);
    QFETCH(Color, colourAfter);
    AppHarness harness;
    paintPattern();
    selectRectangle({10, 10}, {30, 15});
    QCOMPARE(form().Image1->canvas().brush.style(), BrushStyle::Clear);
    if (!brushButton.isEmpty())
        form().findChild<QToolButton *>(brushButton)->click();
    // Taken after the selection and the brush choice, so it includes the marquee and differs from
    // the result only by the fill.
    QImage expected = picture().copy();
    for (int y = 11; y <= 13; ++y)
        for (int x = 11; x <= 28; ++x)
            if (x % hatchEvery == 0)
                expected.setPixel(x, y, qRgb(255, 255, 255));
    openEditMenu();
    form().mmiCut->trigger();
    QCOMPARE(picture(), expected);
    // Cut can leave the canvas brush changed: the clear brush ends up solid white, while a hatch
    // keeps its style and ends up black.
    QCOMPARE(form().Image1->canvas().brush.style(), styleAfter);
    QCOMPARE(form().Image1->canvas().brush.color(), colourAfter);
}

// A selection dragged past the picture's corner: the interior is columns
// 251 to 260 and rows 121 to 130 of a 256 x 128 picture.
void ClipboardTest::copyPastThePictureEdgeIsWhiteBeyond()
{
    AppHarness harness;
    paintPattern();
    const QImage pattern = picture().copy();
    selectRectangle({250, 120}, {262, 132});
    openEditMenu();
    form().mmiCopy->trigger();
    QImage expected = filledPicture(10, 10, qRgb(255, 255, 255));
    // Only columns 251 to 255 and rows 121 to 127 exist in the picture, which is 5 x 7 of the 10 x
    // 10 copied. The rest keeps the white it was filled with.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            expected.setPixel(x, y, pattern.pixel(251 + x, 121 + y));
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), expected);
}

void ClipboardTest::emptyInteriorDoesNothing()
{
    AppHarness harness;
    paintPattern();
    const QImage kept = filledPicture(2, 2, qRgb(5, 6, 7));
    offerPicture(kept);
    // Two columns wide, 10 and 11, and both belong to the border, so the interior has no width.
    // The selection itself is not empty, which is why Cut and Copy are still enabled.
    selectRectangle({10, 10}, {12, 30});
    const QImage withMarquee = picture().copy();
    const EditItems items = openEditMenu();
    QVERIFY(items.cut && items.copy);
    form().mmiCut->trigger();
    form().mmiCopy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), kept);
    QCOMPARE(picture(), withMarquee);
}

void ClipboardTest::copyWhileBoxFloatsTakesPictureBeneath()
{
    AppHarness harness;
    paintPattern();
    const QImage pattern = picture().copy();
    selectRectangle({10, 10}, {20, 15});
    // A red box of 40 x 40 at the top left covers the selection completely, so a copy taken from
    // the screen would come out red.
    offerPicture(filledPicture(40, 40, qRgb(255, 0, 0)));
    form().mmiPaste->trigger();
    QVERIFY(form().PasteActive);
    // Paste has erased the marquee by now, but the drag's points remain and Copy still works from
    // them.
    pressKey(form().Image1, Qt::Key_C);
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), pattern.copy(11, 11, 8, 3));
}

void ClipboardTest::editKeysInFieldActOnPicture()
{
    AppHarness harness;
    paintPattern();
    const QImage pattern = picture().copy();
    selectRectangle({10, 10}, {20, 15});
    QLineEdit *field = form().edLineHdr;
    // Gives the field text it could copy or cut by itself, so the checks show that the window's
    // commands take the keys first.
    field->selectAll();
    const QString text = field->text();

    pressKey(field, Qt::Key_C);
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), pattern.copy(11, 11, 8, 3));
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasText());

    pressKey(field, Qt::Key_X);
    // (15, 12) lies in the interior, columns 11 to 18 and rows 11 to 13, and was (15, 24, 77)
    // before the cut.
    QCOMPARE(picture().pixel(15, 12), qRgb(255, 255, 255));
    QCOMPARE(field->text(), text);

    pressKey(field, Qt::Key_V);
    QVERIFY(form().PasteActive);
    // Cut must fill the clipboard before it whitens the picture, or the pasted buffer would be
    // white here.
    QCOMPARE(form().PasteBuffer, pattern.copy(11, 11, 8, 3));
    QCOMPARE(field->text(), text);
}

void ClipboardTest::disabledEditKeysDoNothing()
{
    AppHarness harness;
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted words"));
    QLineEdit *field = form().edLineHdr;
    const QString text = field->text();
    // No selection tool was chosen, so this drag leaves nothing to cut or copy, and text on the
    // clipboard leaves nothing to paste. All three commands are disabled.
    dragOnPicture({10, 10}, {20, 15});
    const QImage drawn = picture().copy();

    // With its text selected the field could act on each key. A disabled command must still keep
    // the key from reaching it.
    field->selectAll();
    pressKey(field, Qt::Key_X);
    pressKey(field, Qt::Key_C);
    pressKey(field, Qt::Key_V);
    QCOMPARE(field->text(), text);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pasted words"));
    QVERIFY(!form().PasteActive);
    QCOMPARE(picture(), drawn);
}

void ClipboardTest::pasteErasesMarqueeAndFloatsAtTopLeft()
{
    AppHarness harness;
    QCOMPARE(form().pbPasteBox->isEnabled(), false);
    // Taken before the marquee is drawn, so equality after the paste means the marquee was removed
    // without a trace.
    const QImage white = picture().copy();
    selectRectangle({10, 10}, {20, 15});
    offerPicture(filledPicture(7, 5, qRgb(0, 0, 255)));
    form().mmiPaste->trigger();
    QCOMPARE(picture(), white);
    QVERIFY(!form().MarqueeShown);
    // Only the drawing of the marquee goes. Its points stay, and a later Copy depends on them.
    QCOMPARE(form().StartPoint, QPoint(10, 10));
    QCOMPARE(form().CurrentPoint, QPoint(20, 15));
    QVERIFY(form().PasteActive);
    QVERIFY(form().pbPasteBox->isEnabled());
    QVERIFY(form().pbPasteBox->isVisible());
    QCOMPARE(form().pbPasteBox->geometry(), QRect(form().Image1->pos(), QSize(7, 5)));
}

void ClipboardTest::pressWithoutMoveDropsAtOrigin()
{
    AppHarness harness;
    const QImage buffer = filledPicture(5, 4, qRgb(0, 0, 0));
    offerPicture(buffer);
    form().mmiPaste->trigger();
    // The press only triggers the drop. The box lands where it floats, at (0, 0), and not at the
    // point pressed.
    clickPicture({100, 100});
    QImage expected = filledPicture(256, 128, qRgb(255, 255, 255));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            expected.setPixel(x, y, qRgb(0, 0, 0));
    QCOMPARE(picture(), expected);
    QVERIFY(!form().PasteActive);
    QVERIFY(!form().pbPasteBox->isVisible());
    QVERIFY(!form().pbPasteBox->isEnabled());
    QVERIFY(form().Modified);
    // The same press started the line tool's drag.
    QCOMPARE(form().StartPoint, QPoint(100, 100));
}

void ClipboardTest::droppedWhereDragged_data()
{
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QRect>("landed");
    QTest::newRow("inside") << QPoint(30, 20) << QRect(30, 20, 10, 6);
    // Of the 10 x 6 box, 7 columns and 3 rows fall off the picture, leaving 3 x 3 at the corner.
    // In the next row 256 - 250 = 6 columns and 128 - 125 = 3 rows remain.
    QTest::newRow("past the top-left") << QPoint(-7, -3) << QRect(0, 0, 3, 3);
    QTest::newRow("past the bottom-right") << QPoint(250, 125) << QRect(250, 125, 6, 3);
    QTest::newRow("wholly outside") << QPoint(300, 10) << QRect();
}

void ClipboardTest::droppedWhereDragged()
{
    QFETCH(QPoint, by);
    QFETCH(QRect, landed);
    AppHarness harness;
    offerPicture(filledPicture(10, 6, qRgb(0, 128, 0)));
    form().mmiPaste->trigger();
    const QImage white = picture().copy();
    dragPasteBox(by);
    // The box itself is not held within the picture. Clipping happens only when it is drawn in,
    // and dragging leaves the picture unchanged.
    QCOMPARE(form().pbPasteBox->pos(), form().Image1->pos() + by);
    QCOMPARE(picture(), white);
    clickPicture({128, 64});
    QImage expected = white;
    // A default QRect has bottom and right at -1, so for the box wholly outside neither loop runs
    // and the picture is expected to stay white.
    for (int y = landed.top(); y <= landed.bottom(); ++y)
        for (int x = landed.left(); x <= landed.right(); ++x)
            expected.setPixel(x, y, qRgb(0, 128, 0));
    QCOMPARE(picture(), expected);
}

void ClipboardTest::secondPasteReplacesFirst()
{
    AppHarness harness;
    offerPicture(filledPicture(10, 10, qRgb(255, 0, 0)));
    form().mmiPaste->trigger();
    dragPasteBox({50, 50});
    offerPicture(filledPicture(3, 2, qRgb(0, 0, 255)));
    // The first box was never dropped. A new paste discards it, so no red may reach the picture,
    // and the position dragged to is forgotten.
    form().mmiPaste->trigger();
    QCOMPARE(form().pbPasteBox->geometry(), QRect(form().Image1->pos(), QSize(3, 2)));
    clickPicture({128, 64});
    QImage expected = filledPicture(256, 128, qRgb(255, 255, 255));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            expected.setPixel(x, y, qRgb(0, 0, 255));
    QCOMPARE(picture(), expected);
}

void ClipboardTest::rightButtonNeitherDragsNorDrops()
{
    AppHarness harness;
    const QImage white = picture().copy();
    offerPicture(filledPicture(20, 20, qRgb(0, 0, 0)));
    form().mmiPaste->trigger();
    const QRect place = form().pbPasteBox->geometry();
    Mouse box(form().pbPasteBox);
    box.press({5, 5}, Qt::RightButton);
    QVERIFY(!form().PasteDragging);
    // overrideCursor() is null while no override is set.
    QVERIFY(!QGuiApplication::overrideCursor());
    box.move({25, 25});
    box.release({25, 25}, Qt::RightButton);
    QCOMPARE(form().pbPasteBox->geometry(), place);
    QVERIFY(form().PasteActive);
    QCOMPARE(picture(), white);

    // The left button drags, with the four-way cursor until the release.
    box.press({5, 5});
    QVERIFY(form().PasteDragging);
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
    box.move({15, 8});
    // The box follows the pointer by the distance from the press: (15, 8) - (5, 5) = (10, 3).
    QCOMPARE(form().pbPasteBox->pos(), place.topLeft() + QPoint(10, 3));
    box.release({15, 8});
    QVERIFY(!form().PasteDragging);
    QVERIFY(!QGuiApplication::overrideCursor());

    // Another button pressed during a drag ends it and leaves the cursor
    // alone: the four-way arrow outlives the drag's release.
    Mouse moved(form().pbPasteBox);
    moved.press({5, 5});
    moved.press({5, 5}, Qt::RightButton);
    QVERIFY(!form().PasteDragging);
    const QPoint stopped = form().pbPasteBox->pos();
    moved.move({20, 20});
    QCOMPARE(form().pbPasteBox->pos(), stopped);
    moved.release({20, 20}, Qt::RightButton);
    moved.release({20, 20});
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
    QVERIFY(form().PasteActive);
    // The override cursor belongs to the application, not to the window, and would carry over into
    // the tests that follow.
    screen::clearCursor();
}

void ClipboardTest::textModeKeepsBoxFloating()
{
    AppHarness harness;
    const QImage white = picture().copy();
    offerPicture(filledPicture(20, 20, qRgb(0, 0, 0)));
    form().mmiPaste->trigger();
    form().TextButton->click();
    clickPicture({100, 60});
    QVERIFY(form().PasteActive);
    QVERIFY(form().pbPasteBox->isVisible());
    QCOMPARE(picture(), white);
    // Text mode holds the box back for one click only: the same click again drops it at the top
    // left, where pixel (0, 0) turns black.
    clickPicture({100, 60});
    QVERIFY(!form().PasteActive);
    QCOMPARE(picture().pixel(0, 0), qRgb(0, 0, 0));
}

void ClipboardTest::boxShowsBufferAndFrame()
{
    AppHarness harness;
    paintPattern();
    // Taken from another part of the pattern than the place the box is dragged to, so buffer and
    // background cannot be confused: the buffer's first pixel is (100, 100, 77), the one beneath
    // it (20, 60, 77).
    const QImage buffer = picture().copy(100, 50, 9, 7);
    offerPicture(buffer);
    form().mmiPaste->trigger();
    dragPasteBox({20, 30});
    const QPoint boxAt = form().pbPasteBox->pos();
    const QImage shown = shownFrame().copy(QRect(boxAt, buffer.size()));
    QCOMPARE(shown, withFrame(buffer, {0, 0}, buffer.size()));
}

void ClipboardTest::draggedBoxShowsOnlyFrame()
{
    AppHarness harness;
    paintPattern();
    offerPicture(filledPicture(9, 7, qRgb(0, 0, 0)));
    form().mmiPaste->trigger();
    Mouse box(form().pbPasteBox);
    box.press({4, 4});
    // The button stays down while the frame is grabbed, since the box shows its content again
    // after the release.
    box.move({24, 34});
    const QPoint boxAt = form().pbPasteBox->pos();
    const QImage shown = shownFrame().copy(QRect(boxAt, QSize(9, 7)));
    // The box's position is relative to the panel, so the picture's own position is subtracted to
    // get picture pixels. That holds only at normal size, where one pixel is shown as one.
    const QImage beneath = picture().copy(QRect(boxAt - form().Image1->pos(), QSize(9, 7)));
    QCOMPARE(shown, withFrame(beneath, {0, 0}, {9, 7}));
    box.release({24, 34});
    // (4, 3) is the middle of the 9 x 7 box, away from the frame, so it shows the buffer's black.
    QCOMPARE(shownFrame().pixel(boxAt + QPoint(4, 3)), qRgb(0, 0, 0));
}

void ClipboardTest::pasteWithoutPictureFails()
{
    AppHarness harness;
    // A complete paste and drop first, so that the buffer and the box's geometry hold values a
    // failed paste could spoil.
    offerPicture(filledPicture(6, 6, qRgb(0, 0, 0)));
    form().mmiPaste->trigger();
    dragPasteBox({40, 20});
    clickPicture({200, 100});
    const QImage before = picture().copy();
    const QRect place = form().pbPasteBox->geometry();
    QGuiApplication::clipboard()->setText(QStringLiteral("no picture"));
    // Text alone disables the Paste item and triggering it would do nothing, so the handler is
    // called directly. The guard turns the error into a dialog and a false result.
    QVERIFY(!app::runGuarded([] { form().mmiPasteClick(); }));
    QCOMPARE(harness.dialogs().shown(QStringLiteral("error")), QStringList{"Unsupported clipboard format."});
    // The failed paste still leaves the box enabled, although it is hidden and not active.
    // Geometry and buffer keep the values of the first paste.
    QVERIFY(form().pbPasteBox->isEnabled());
    QVERIFY(!form().PasteActive);
    QVERIFY(!form().pbPasteBox->isVisible());
    QCOMPARE(form().pbPasteBox->geometry(), place);
    QCOMPARE(form().PasteBuffer, filledPicture(6, 6, qRgb(0, 0, 0)));
    QCOMPARE(picture(), before);
}

void ClipboardTest::enlargedViewShowsAndDropsAtScale_data()
{
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QPoint>("landing");
    // The view is 1.625 times as wide and 1.84375 times as high as the picture, so 33 / 1.625 =
    // 20.3 and 37 / 1.84375 = 20.07 both give 20.
    QTest::newRow("inside") << QPoint(33, 37) << QPoint(20, 20);
    // View positions round down, not towards zero: -5 / 1.625 = -3.08 gives -4, where truncation
    // would give -3.
    QTest::newRow("past the top-left") << QPoint(-5, -7) << QPoint(-4, -4);
}

void ClipboardTest::enlargedViewShowsAndDropsAtScale()
{
    QFETCH(QPoint, by);
    QFETCH(QPoint, landing);
    AppHarness harness;
    paintPattern();
    form().btnZoom->click();
    QVERIFY(form().Image1->stretch());
    const QImage buffer = filledPicture(10, 10, qRgb(0, 0, 0));
    offerPicture(buffer);
    form().mmiPaste->trigger();
    PictureControl *view = form().Image1;
    // 256 x 128 shown over 416 x 236: ten pixels take 17 columns and 19 rows.
    QCOMPARE(form().pbPasteBox->geometry(), QRect(view->pos(), QSize(17, 19)));

    dragPasteBox(by);
    QCOMPARE(form().PastePlace, landing);
    const QRect boxPlace = form().pbPasteBox->geometry();
    // The box is aligned to the view position of its landing pixel and not left at the raw
    // distance dragged, so what floats matches what will be drawn.
    QCOMPARE(boxPlace.topLeft() - view->pos(), view->toView(landing));
    // Over the picture, the floating box shows what the picture shows after
    // the drop, apart from the frame.
    const QRect visible = boxPlace & view->geometry();
    const QImage floating = shownFrame().copy(visible);
    QImage expectedPicture = picture().copy();
    clickPicture({400, 200});
    const QImage dropped = shownFrame().copy(visible);
    // When the box hangs past the top left this offset is negative, which puts the frame's outer
    // dots outside the compared image.
    QCOMPARE(floating, withFrame(dropped, boxPlace.topLeft() - visible.topLeft(), boxPlace.size()));
    // Landing at (-4, -4) leaves 6 x 6 of the 10 x 10 pixels, starting at (0, 0).
    const QRect landed = QRect(landing, buffer.size()) & expectedPicture.rect();
    for (int y = landed.top(); y <= landed.bottom(); ++y)
        for (int x = landed.left(); x <= landed.right(); ++x)
            expectedPicture.setPixel(x, y, qRgb(0, 0, 0));
    QCOMPARE(picture(), expectedPicture);
}

void ClipboardTest::zoomWhileFloatingKeepsPlace()
{
    AppHarness harness;
    offerPicture(filledPicture(10, 10, qRgb(0, 0, 0)));
    form().mmiPaste->trigger();
    dragPasteBox({30, 20});
    PictureControl *view = form().Image1;
    form().btnZoom->click();
    // Lets events posted by the zoom be handled before the geometry is read.
    QCoreApplication::processEvents();
    const QPoint topLeft = view->toView({30, 20});
    const QPoint extent = view->toView({40, 30}) - topLeft;
    QCOMPARE(form().pbPasteBox->geometry(), QRect(view->pos() + topLeft, QSize(extent.x(), extent.y())));
    // The size comes from the difference of two rounded edges, so it depends on the place: columns
    // 30 and 40 map to 48.75 and 65, shown as 49 and 65, which makes 16 where the same box at
    // column 0 takes 17.
    QCOMPARE(extent, QPoint(16, 19));
    form().btnZoom->click();
    QCoreApplication::processEvents();
    // Returning to normal size must give back exactly (30, 20) and 10 x 10, with no rounding left
    // over from the enlarged view.
    QCOMPARE(form().pbPasteBox->geometry(), QRect(view->pos() + QPoint(30, 20), QSize(10, 10)));
    clickPicture({200, 100});
    QCOMPARE(picture().pixel(30, 20), qRgb(0, 0, 0));
    QCOMPARE(picture().pixel(39, 29), qRgb(0, 0, 0));
    // The dropped box covers columns 30 to 39, so column 40 is the first one still white.
    QCOMPARE(picture().pixel(40, 29), qRgb(255, 255, 255));
}

// The tests use widgets, so the generated main needs a QApplication. The class with Q_OBJECT is
// defined in this source file, which is why its moc output is included after it.
QTEST_MAIN(ClipboardTest)
#include "tst_clipboard.moc"
