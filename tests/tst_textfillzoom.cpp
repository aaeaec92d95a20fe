/*
 * Drives the image form with simulated clicks and drags to test text placement, flood fill, the
 * zoomed view and image clear. Apart from the input box test, each test first builds an
 * AppHarness, queues dialog answers before the event that opens the dialog, and then checks
 * pixels, form state, cursor override and the dialogs shown. Exact text images are compared with a
 * second Canvas drawn by textOnWhite, while fills are mostly judged by counting pixels of one
 * colour. paint() alters the picture behind the form's back, so a scene can be prepared without
 * using the tools under test.
 */
#include "app/ImageWin.h"
#include "platform/QtDialogs.h"
#include "platform/ScreenCursor.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Controls.h"
#include "tests/support/OpenPicture.h"
#include "tests/support/PictureMouse.h"
#include "tests/support/Pictures.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

constexpr Color Grey = 0x808080;

Color pixelAt(int x, int y)
{
    // QRgb is converted to Color because the two order their bytes differently: Qt's red is
    // 0x0000FF as a Color.
    return fromQRgb(canvas().image().pixel(x, y));
}

// Pixels of one colour within `area` (the whole picture when empty).
int countOf(Color color, QRect area = {})
{
    const QImage &image = canvas().image();
    // Only a null rectangle, with width and height both zero, stands for the whole picture. Other
    // areas are not clipped, so they must lie inside it.
    if (area.isNull())
        area = image.rect();
    int count = 0;
    // bottom() and right() are the last row and column inside the rectangle, hence <=. {8, 0, 1,
    // 128} is column 8 in rows 0 to 127.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += fromQRgb(image.pixel(x, y)) == color;
    return count;
}

// Sets up pixels of the picture directly, leaving the canvas state alone.
void paint(const QRect &area, Color color)
{
    // The temporary painter is gone at the end of this statement, so it no longer holds the image
    // when the picture is refreshed. The form's Modified flag stays down, which the unchanged row
    // of the image clear test depends on.
    QPainter(&canvas().image()).fillRect(area, QColor::fromRgb(toQRgb(color)));
    picture()->refresh();
}

// No override gives nullopt, which keeps that state apart from an explicit arrow override, the one
// set while text is armed.
std::optional<Qt::CursorShape> cursorOverride()
{
    if (const QCursor *cursor = QGuiApplication::overrideCursor())
        return cursor->shape();
    return std::nullopt;
}

// The text as the canvas draws it at `at` on a white picture of the same
// size with the current brush.
QImage textOnWhite(QPoint at, const QString &text)
{
    Canvas expected(Canvas::whiteImage(canvas().width(), canvas().height()));
    // The brush is read at the time of the call, so call this after the placement. Font and colour
    // come from the font dialog rather than from the canvas, because a placement is expected to
    // take them from there.
    expected.brush = canvas().brush;
    expected.font = ImageForm->FontDialog1.font;
    expected.fontColor = fromQRgb(ImageForm->FontDialog1.color.rgb());
    expected.textOut(at, text);
    return expected.image();
}

void openWhitePicture(AppHarness &app, QSize size)
{
    openPicture(app, filledPicture(size, Qt::white), QStringLiteral("picture.bmp"));
    // On failure QCOMPARE leaves only this helper. The test is marked as failed, but its remaining
    // lines still run.
    QCOMPARE(canvas().image().size(), size);
}

enum class BoxAnswer { Enter, Escape, Close };

}

// Lets the enum travel through QTest::addColumn and QFETCH. The macro specialises a Qt template,
// so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(BoxAnswer)

class TestTextFillZoom : public QObject
{
    Q_OBJECT

private slots:
    // text placement
    void armingTwiceArmsOnceAndOnePlacementEndsIt();
    void textStandsAtTheReleasePoint_data();
    void textStandsAtTheReleasePoint();
    void textBoxFollowsTheCanvasBrush_data();
    void textBoxFollowsTheCanvasBrush();
    void textTakesTheFontColourWithWhiteInk();
    void fontDialogFontStaysOnTheCanvasUntilANewPicture();
    void statusPanelKeepsItsTextWhileArmed();
    void cancelledTextDrawsNothingButCountsAsAChange();
    void inputBoxTakesOneLine_data();
    void inputBoxTakesOneLine();

    // flood fill
    void fillsAClosedOutline();
    void oneMissingPixelLetsTheFillOut();
    void lineWithDiagonalStepsHoldsTheFill();
    void inkDecidesWhatBoundsTheFill_data();
    void inkDecidesWhatBoundsTheFill();
    void hatchTakesTheCanvasBrushColour_data();
    void hatchTakesTheCanvasBrushColour();
    void secondFillStopsAtHatchLines();
    void onlyALeftClickOnThePictureFills_data();
    void onlyALeftClickOnThePictureFills();
    void doubleClickFillsOnce();
    void fillRunsBetweenPressAndReleaseOfADrag();
    void oneClickFillsThenAsksForText();

    // zoomed view and image clear
    void zoomSwitchesFrameStretchAndCaption();
    void normalViewFitsTheFrameToThePicture_data();
    void normalViewFitsTheFrameToThePicture();
    void enlargedViewRepeatsWholeRowsAndColumns();
    void dragInTheEnlargedViewDrawsUnderThePointer();
    void clearGivesAWhitePictureAndAFreshCanvas_data();
    void clearGivesAWhitePictureAndAFreshCanvas();
};

// ---- text placement ----

void TestTextFillZoom::armingTwiceArmsOnceAndOnePlacementEndsIt()
{
    AppHarness app;
    QCOMPARE(cursorOverride(), std::nullopt);
    click(ImageForm->TextButton);
    // Qt stacks override cursors. If the second click pushed another one, a single placement would
    // leave an arrow behind and the nullopt check after the release would fail.
    click(ImageForm->TextButton);
    QVERIFY(ImageForm->TextMode);
    QCOMPARE(cursorOverride(), Qt::ArrowCursor);

    press({20, 20});
    QCOMPARE(cursorOverride(), Qt::IBeamCursor);
    // The release opens the input box and takes the answer during that call, so the answer must be
    // queued before it.
    app.dialogs().inputReplies << QStringLiteral("Hi");
    release({20, 20});
    QCOMPARE(app.dialogs().shown(QStringLiteral("input")), QStringList{QStringLiteral("Enter Text|")});
    QVERIFY(!ImageForm->TextMode);
    QCOMPARE(cursorOverride(), std::nullopt);
    QVERIFY(countOf(Black) > 0);

    // Disarmed: the next click is the line tool's, which draws nothing.
    const QImage before = canvas().image().copy();
    clickAt({60, 60});
    QCOMPARE(app.dialogs().shown(QStringLiteral("input")).size(), 1);
    QCOMPARE(canvas().image(), before);
}

void TestTextFillZoom::textStandsAtTheReleasePoint_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestTextFillZoom::textStandsAtTheReleasePoint()
{
    QFETCH(Qt::MouseButton, button);
    AppHarness app;
    click(ImageForm->TextButton);
    app.dialogs().inputReplies << QStringLiteral("Wg");
    press({10, 10}, button);
    moveTo({30, 25});
    release({50, 40}, button);
    // The press, the move and the release lie at three different points. Comparing the whole image
    // shows that the text starts at the last one and that the drag left no figure of the current
    // tool.
    QCOMPARE(canvas().image(), textOnWhite({50, 40}, QStringLiteral("Wg")));
    QVERIFY(countOf(Black) > 0);
    QVERIFY(!ImageForm->TextMode);
}

void TestTextFillZoom::textBoxFollowsTheCanvasBrush_data()
{
    // `before` holds the object names of the buttons to click first, separated by commas. In
    // `box`, Grey means that no box is painted, because the test makes the whole picture grey
    // beforehand.
    QTest::addColumn<QString>("before");
    QTest::addColumn<Color>("box");
    QTest::newRow("start-up") << QString() << White;
    QTest::newRow("ClearBrush") << QStringLiteral("ClearBrush") << White;
    QTest::newRow("SolidBrush") << QStringLiteral("SolidBrush") << Black;
    QTest::newRow("tool button") << QStringLiteral("RectangleButton") << Grey;
    QTest::newRow("hatch button") << QStringLiteral("CrossBrush") << Grey;
    QTest::newRow("image clear after a tool button") << QStringLiteral("RectangleButton,btnClear") << White;
}

// A space has no ink of its own: all it leaves is its box, if any.
void TestTextFillZoom::textBoxFollowsTheCanvasBrush()
{
    QFETCH(QString, before);
    QFETCH(Color, box);
    AppHarness app;
    for (const QString &name : before.split(u',', Qt::SkipEmptyParts))
        click(ImageForm->findChild<QAbstractButton *>(name));
    // Painted after the clicks, since btnClear among them would turn the picture white again.
    paint(canvas().image().rect(), Grey);

    click(ImageForm->TextButton);
    app.dialogs().inputReplies << QStringLiteral("  ");
    clickAt({20, 30});
    // Measured after the placement, when the canvas has taken over the dialog's font, so that the
    // extent belongs to the text just drawn.
    const QSize extent = canvas().textExtent(QStringLiteral("  "));
    QVERIFY(extent.width() > 0 && extent.height() > 0);
    const QRect boxArea(QPoint(20, 30), extent);
    QCOMPARE(countOf(box, boxArea), extent.width() * extent.height());
    // A box of another colour must replace exactly its own area of grey. With no box every pixel
    // stays grey, so a stray mark anywhere in the picture fails the count.
    const int boxPixels = box == Grey ? 0 : extent.width() * extent.height();
    QCOMPARE(countOf(Grey), canvas().width() * canvas().height() - boxPixels);
}

void TestTextFillZoom::textTakesTheFontColourWithWhiteInk()
{
    AppHarness app;
    click(ImageForm->cbInk);
    click(ImageForm->LineButton);
    QCOMPARE(ImageForm->InkColor, White);
    // The text box is then white on white, which leaves the glyphs as the only visible change.
    // Letters drawn in the white ink would leave no black pixel at all.
    click(ImageForm->ClearBrush);
    click(ImageForm->TextButton);
    app.dialogs().inputReplies << QStringLiteral("X");
    clickAt({40, 40});
    QCOMPARE(canvas().image(), textOnWhite({40, 40}, QStringLiteral("X")));
    QVERIFY(countOf(Black) > 0);
}

void TestTextFillZoom::fontDialogFontStaysOnTheCanvasUntilANewPicture()
{
    AppHarness app;
    QFont big(QStringLiteral("DejaVu Sans"));
    big.setPointSize(20);
    big.setBold(true);
    const FontSelection chosen{big, QColor(Qt::red)};
    app.dialogs().fontAnswers << ScriptedDialogs::FontAnswer{{}, chosen};
    click(ImageForm->btnFont);
    // Choosing a font only changes the dialog's selection; the canvas takes it over when text is
    // placed.
    QCOMPARE(canvas().font, Canvas::defaultFont());

    click(ImageForm->TextButton);
    app.dialogs().inputReplies << QStringLiteral("Big");
    clickAt({5, 5});
    QCOMPARE(canvas().font, big);
    // A Color keeps red in its lowest byte, so Qt::red becomes 0x0000FF.
    QCOMPARE(canvas().fontColor, Color(0x0000FF));
    QCOMPARE(canvas().image(), textOnWhite({5, 5}, QStringLiteral("Big")));
    QVERIFY(countOf(0x0000FF) > 0);

    click(ImageForm->btnClear);
    QCOMPARE(canvas().font, Canvas::defaultFont());
}

void TestTextFillZoom::statusPanelKeepsItsTextWhileArmed()
{
    AppHarness app;
    hover({5, 7});
    QCOMPARE(ImageForm->StatusPanel->text(), QStringLiteral("X: 5, Y: 7"));
    click(ImageForm->TextButton);
    hover({30, 40});
    press({30, 40});
    moveTo({60, 70});
    // Neither hovering nor dragging while armed may touch the panel, so it still shows the
    // position from before the button was clicked.
    QCOMPARE(ImageForm->StatusPanel->text(), QStringLiteral("X: 5, Y: 7"));
    // No answer is queued, so the input box is cancelled. That ends the text mode too, and the
    // next hover updates the panel again.
    release({60, 70});
    hover({8, 9});
    QCOMPARE(ImageForm->StatusPanel->text(), QStringLiteral("X: 8, Y: 9"));
}

void TestTextFillZoom::cancelledTextDrawsNothingButCountsAsAChange()
{
    AppHarness app;
    QVERIFY(!ImageForm->Modified);
    click(ImageForm->TextButton);
    clickAt({20, 20}); // no reply scripted: the box is cancelled
    QCOMPARE(app.dialogs().shown(QStringLiteral("input")).size(), 1);
    QCOMPARE(countOf(White), canvas().width() * canvas().height());
    // Going through a placement marks the picture as changed even though every pixel is still
    // white.
    QVERIFY(ImageForm->Modified);
    QVERIFY(!ImageForm->TextMode);
    QCOMPARE(cursorOverride(), std::nullopt);
}

void TestTextFillZoom::inputBoxTakesOneLine_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<QString>("result");
    QTest::newRow("Enter is OK") << QStringLiteral("Hello") << BoxAnswer::Enter << QStringLiteral("Hello");
    // Typing goes on past the limit of 255 given to inputBox; the surplus characters are dropped
    // and the rest is returned.
    QTest::newRow("at most 255 characters") << QString(300, u'x') << BoxAnswer::Enter << QString(255, u'x');
    QTest::newRow("Escape") << QStringLiteral("Hello") << BoxAnswer::Escape << QString();
    QTest::newRow("closed") << QStringLiteral("Hello") << BoxAnswer::Close << QString();
}

// The real box, answered from inside its own event loop.
void TestTextFillZoom::inputBoxTakesOneLine()
{
    QFETCH(QString, typed);
    QFETCH(BoxAnswer, answer);
    QFETCH(QString, result);

    // Stands for the cursor of a placement in progress: the box has to lift it while open and put
    // it back on closing.
    screen::setCursor(Qt::IBeamCursor);
    QString caption;
    // Starts with a value the check below rejects, so the test cannot pass if the lambda never
    // reaches the field.
    std::optional<Qt::CursorShape> cursorWhileOpen = Qt::IBeamCursor;
    bool startedEmpty = false;
    // inputBox blocks in its own event loop, so the answer has to be scheduled beforehand. The
    // timer fires inside that loop, while the locals captured by reference are still alive.
    QTimer::singleShot(0, this, [&] {
        QWidget *box = QApplication::activeModalWidget();
        auto *field = box ? box->findChild<QLineEdit *>() : nullptr;
        // A box without a line edit is closed, as inputBox would otherwise wait forever. The
        // caption then stays empty and the comparison fails.
        if (!field) {
            if (box)
                box->close();
            return;
        }
        caption = box->windowTitle();
        cursorWhileOpen = cursorOverride();
        startedEmpty = field->text().isEmpty();
        QTest::keyClicks(field, typed);
        switch (answer) {
        case BoxAnswer::Enter:
            QTest::keyClick(field, Qt::Key_Return);
            break;
        case BoxAnswer::Escape:
            QTest::keyClick(field, Qt::Key_Escape);
            break;
        case BoxAnswer::Close:
            box->close();
            break;
        }
    });
    const QString text = QtDialogs().inputBox(QStringLiteral("Enter Text"), QString(), 255);
    QCOMPARE(caption, QStringLiteral("Enter Text"));
    QVERIFY(startedEmpty);
    QCOMPARE(cursorWhileOpen, std::nullopt);
    QCOMPARE(text, result);
    QCOMPARE(cursorOverride(), Qt::IBeamCursor);
    // The override is application-wide, so it is removed here; otherwise later tests that expect
    // none at the start would fail.
    screen::clearCursor();
}

// ---- flood fill ----

void TestTextFillZoom::fillsAClosedOutline()
{
    AppHarness app;
    click(ImageForm->RectangleButton);
    drag({{10, 10}, {30, 20}});
    click(ImageForm->FloodFill);
    clickAt({15, 15});
    // The end point of the drag is left out: (10,10) to (30,20) covers columns 10 to 29 and rows
    // 10 to 19, 200 pixels with the outline.
    const QRect box(10, 10, 20, 10);
    QCOMPARE(countOf(Black, box), box.width() * box.height());
    // The same number over the whole picture shows that nothing leaked through the outline.
    QCOMPARE(countOf(Black), box.width() * box.height());
}

void TestTextFillZoom::oneMissingPixelLetsTheFillOut()
{
    AppHarness app;
    click(ImageForm->RectangleButton);
    drag({{10, 10}, {30, 20}});
    // Row 19 is the bottom edge of the rectangle, so this opens a gap of one pixel through which
    // the fill must reach the whole picture.
    paint({20, 19, 1, 1}, White);
    click(ImageForm->FloodFill);
    clickAt({15, 15});
    QCOMPARE(countOf(White), 0);
}

// The line tool's steps touch only corner to corner.
void TestTextFillZoom::lineWithDiagonalStepsHoldsTheFill()
{
    AppHarness app;
    click(ImageForm->LineButton);
    // Lines leave out their end point, so this one ends just outside the picture and still covers
    // the last column. It cuts the picture in two from edge to edge.
    drag({{0, 127}, {256, -1}});
    const int line = countOf(Black);
    QVERIFY(line > 0);
    click(ImageForm->FloodFill);
    clickAt({0, 0});
    // The line crosses column 128 near row 63. Row 20 lies above it on the side of the click, row
    // 100 below it. A fill that also moved diagonally would slip through the steps and reach both.
    QCOMPARE(pixelAt(128, 20), Black);
    QCOMPARE(pixelAt(128, 100), White);
    QCOMPARE(pixelAt(255, 127), White);
    // Half of the 32768 pixels lie on the far side; the line's own pixels are allowed for.
    QVERIFY(countOf(White) > 256 * 128 / 2 - line);
}

void TestTextFillZoom::inkDecidesWhatBoundsTheFill_data()
{
    QTest::addColumn<bool>("whiteInk");
    QTest::addColumn<int>("blackAfter");
    // The fill spreads until it meets pixels of the ink colour. With white ink it covers the black
    // square and stops at the white around it; with black ink the click already lands on a
    // boundary, so all 400 black pixels remain.
    QTest::newRow("white ink clears black") << true << 0;
    QTest::newRow("black ink: seed on the ink fills nothing") << false << 20 * 20;
}

void TestTextFillZoom::inkDecidesWhatBoundsTheFill()
{
    QFETCH(bool, whiteInk);
    QFETCH(int, blackAfter);
    AppHarness app;
    paint({20, 20, 20, 20}, Black);
    if (whiteInk)
        click(ImageForm->cbInk);
    click(ImageForm->SolidBrush);
    click(ImageForm->FloodFill);
    clickAt({25, 25});
    QCOMPARE(countOf(Black), blackAfter);
    QCOMPARE(countOf(White), canvas().width() * canvas().height() - blackAfter);
}

void TestTextFillZoom::hatchTakesTheCanvasBrushColour_data()
{
    QTest::addColumn<bool>("toolAfterHatch");
    QTest::addColumn<int>("blackAfter");
    // The hatch has a line in every eighth column: 256 / 8 = 32 lines of 128 pixels, 4096 black
    // pixels in all.
    QTest::newRow("after the hatch button: black lines") << false << 256 / 8 * 128;
    // A tool button sets the canvas brush back to white but the hatch stays chosen, so the lines
    // are drawn white on white and cannot be seen.
    QTest::newRow("after a tool button: white lines") << true << 0;
}

void TestTextFillZoom::hatchTakesTheCanvasBrushColour()
{
    QFETCH(bool, toolAfterHatch);
    QFETCH(int, blackAfter);
    AppHarness app;
    click(ImageForm->VerticalBrush);
    if (toolAfterHatch)
        click(ImageForm->LineButton);
    click(ImageForm->FloodFill);
    clickAt({3, 3});
    QCOMPARE(countOf(Black), blackAfter);
    // Column 8 must be black from top to bottom, which fixes where the lines fall as well as how
    // many pixels they have.
    QCOMPARE(countOf(Black, {8, 0, 1, 128}), blackAfter == 0 ? 0 : 128);
}

void TestTextFillZoom::secondFillStopsAtHatchLines()
{
    AppHarness app;
    click(ImageForm->VerticalBrush);
    click(ImageForm->FloodFill);
    clickAt({3, 3});
    click(ImageForm->SolidBrush);
    // The fill is still switched on from before, so FloodFill is not clicked again. The point lies
    // between the lines in columns 0 and 8.
    clickAt({3, 3});
    // Columns 0 to 8 are now solid, 1152 pixels. Of the 32 lines two lie in that strip, so the
    // other 30 add 3840.
    QCOMPARE(countOf(Black, {0, 0, 9, 128}), 9 * 128);
    QCOMPARE(countOf(Black), 9 * 128 + (256 / 8 - 2) * 128);
}

void TestTextFillZoom::onlyALeftClickOnThePictureFills_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<bool>("fills");
    QTest::newRow("left click") << Qt::LeftButton << QPoint(5, 5) << true;
    QTest::newRow("right click") << Qt::RightButton << QPoint(5, 5) << false;
    QTest::newRow("middle click") << Qt::MiddleButton << QPoint(5, 5) << false;
    // x = 300 is beyond the picture's 256 columns: the press and release then make no click,
    // though the line tool still gets its drag.
    QTest::newRow("left press released outside") << Qt::LeftButton << QPoint(300, 5) << false;
}

// The line tool is current: without the fill, only its line is drawn.
void TestTextFillZoom::onlyALeftClickOnThePictureFills()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, releaseAt);
    QFETCH(bool, fills);
    AppHarness app;
    click(ImageForm->FloodFill);
    press({5, 5}, button);
    release(releaseAt, button);
    // Without a fill, black may appear in row 5 only, where the horizontal line runs. The
    // comparison also holds when a click without movement draws nothing.
    if (fills)
        QCOMPARE(countOf(White), 0);
    else
        QCOMPARE(countOf(Black), countOf(Black, {0, 5, 256, 1}));
    QVERIFY(ImageForm->Modified);
}

void TestTextFillZoom::doubleClickFillsOnce()
{
    AppHarness app;
    click(ImageForm->FloodFill);
    // The pixel count could not reveal a second fill, because the picture is already black after
    // the first. Counting the clicked signals does.
    QSignalSpy clicks(picture(), &PictureControl::clicked);
    QTest::mouseClick(picture(), Qt::LeftButton, {}, {5, 5});
    QTest::mouseDClick(picture(), Qt::LeftButton, {}, {5, 5});
    release({5, 5});
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(countOf(Black), 256 * 128);
}

// The fill sees the last rubber band, the big ellipse from the press to the
// last move. The final figure, the small ellipse up to the release point,
// comes after it and so takes the fill's solid black brush.
void TestTextFillZoom::fillRunsBetweenPressAndReleaseOfADrag()
{
    AppHarness app;
    click(ImageForm->EllipseButton);
    click(ImageForm->FloodFill);
    QVERIFY(ImageForm->FloodFill->isChecked());
    press({10, 10});
    moveTo({50, 40});
    // This point is the centre of the big ellipse. A fill started here would blacken the inside
    // and leave the outside white, the reverse of what the checks expect.
    release({30, 25});
    QCOMPARE(pixelAt(0, 127), Black); // outside the big ellipse
    QCOMPARE(pixelAt(35, 30), White); // inside the big ellipse only
    // The small ellipse spans (10,10) to (30,25), so this point is near its centre, while (35,30)
    // above lies outside it.
    QCOMPARE(pixelAt(20, 17), Black); // inside both: the small one is filled
    QCOMPARE(canvas().brush.style(), BrushStyle::Solid);
    QCOMPARE(canvas().brush.color(), Black);
}

// The fill blackens the picture; the red text then stands on the fill's
// black brush. Had the text come first, the fill would have painted it over.
void TestTextFillZoom::oneClickFillsThenAsksForText()
{
    AppHarness app;
    app.dialogs().fontAnswers << ScriptedDialogs::FontAnswer{{}, FontSelection{Canvas::defaultFont(), Qt::red}};
    click(ImageForm->btnFont);
    click(ImageForm->FloodFill);
    // Fill and text are both switched on at this point, so a single click has to serve both.
    click(ImageForm->TextButton);
    app.dialogs().inputReplies << QStringLiteral("T");
    clickAt({5, 5});
    QCOMPARE(app.dialogs().shown(QStringLiteral("input")).size(), 1);
    const int red = countOf(0x0000FF);
    QVERIFY(red > 0);
    // Each pixel must be pure black or pure red. A white text box, or glyph edges blended with the
    // background, would break the sum.
    QCOMPARE(countOf(Black) + red, 256 * 128);
    QVERIFY(!ImageForm->TextMode);
}

// ---- zoomed view and image clear ----

void TestTextFillZoom::zoomSwitchesFrameStretchAndCaption()
{
    AppHarness app;
    QCOMPARE(ImageForm->Panel1->size(), QSize(260, 132));
    QCOMPARE(ImageForm->btnZoom->text(), QStringLiteral("&ZoomView"));
    click(ImageForm->btnZoom);
    // The enlarged frame is 416 x 236 plus 2 pixels on each side, just as the normal one is 256 x
    // 128 plus the same border.
    QCOMPARE(ImageForm->Panel1->size(), QSize(420, 240));
    QCOMPARE(picture()->geometry(), QRect(2, 2, 416, 236));
    QVERIFY(picture()->stretch());
    QCOMPARE(ImageForm->btnZoom->text(), QStringLiteral("Normal"));
    click(ImageForm->btnZoom);
    QCOMPARE(ImageForm->Panel1->size(), QSize(260, 132));
    QCOMPARE(picture()->geometry(), QRect(2, 2, 256, 128));
    QVERIFY(!picture()->stretch());
    QCOMPARE(ImageForm->btnZoom->text(), QStringLiteral("&ZoomView"));
    // Switching the view back and forth does not count as a change to the picture.
    QVERIFY(!ImageForm->Modified);
}

void TestTextFillZoom::normalViewFitsTheFrameToThePicture_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::newRow("smaller") << QSize(128, 64);
    QTest::newRow("larger") << QSize(300, 200);
}

void TestTextFillZoom::normalViewFitsTheFrameToThePicture()
{
    QFETCH(QSize, pictureSize);
    AppHarness app;
    openWhitePicture(app, pictureSize);
    click(ImageForm->btnZoom);
    // The enlarged frame has the same size for every picture; only the normal view follows the
    // picture, 300 x 200 giving a frame of 304 x 204.
    QCOMPARE(ImageForm->Panel1->size(), QSize(420, 240));
    click(ImageForm->btnZoom);
    QCOMPARE(ImageForm->Panel1->size(), pictureSize + QSize(4, 4));
    QCOMPARE(picture()->geometry(), QRect(QPoint(2, 2), pictureSize));
}

void TestTextFillZoom::enlargedViewRepeatsWholeRowsAndColumns()
{
    AppHarness app;
    paint({0, 0, 1, 1}, Black);
    paint({255, 127, 1, 1}, Black);
    click(ImageForm->btnZoom);
    const QImage view = picture()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(view.size(), QSize(416, 236));
    // 416 / 256 and 236 / 128: pixel 0 takes two view columns and rows, pixel 255 one column, 127 one row.
    const auto viewAt = [&](int x, int y) { return fromQRgb(view.pixel(x, y)); };
    // View column x shows picture column x * 256 / 416, rounded down: 0 and 1 give 0, 2 gives 1,
    // 414 gives 254 and 415 gives 255. For rows, 234 * 128 / 236 gives 126 and 235 gives 127.
    QCOMPARE(viewAt(0, 0), Black);
    QCOMPARE(viewAt(1, 1), Black);
    QCOMPARE(viewAt(2, 0), White);
    QCOMPARE(viewAt(0, 2), White);
    QCOMPARE(viewAt(415, 235), Black);
    QCOMPARE(viewAt(414, 235), White);
    QCOMPARE(viewAt(415, 234), White);
    // Counts colours that are neither black nor white. One such pixel would mean that the
    // enlargement blends neighbours instead of repeating them.
    int other = 0;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
            other += viewAt(x, y) != Black && viewAt(x, y) != White;
    QCOMPARE(other, 0);
}

void TestTextFillZoom::dragInTheEnlargedViewDrawsUnderThePointer()
{
    AppHarness app;
    click(ImageForm->LineButton);
    click(ImageForm->btnZoom);
    drag({{100, 50}, {200, 50}});
    // View x * 256 / 416 and y * 128 / 236, rounded down.
    QCOMPARE(ImageForm->StatusPanel->text(), QStringLiteral("X: 123, Y: 27"));
    // View x 100 and 200 become 61 and 123, and y 50 becomes 27. The end point is left out, so the
    // line has the 62 pixels from column 61 to 122.
    QCOMPARE(countOf(Black), 123 - 61);
    QCOMPARE(countOf(Black, {61, 27, 123 - 61, 1}), 123 - 61);

    const QImage view = picture()->grab().toImage();
    // Back in the view, columns 99 and 200 show picture columns 60 and 123, just outside the line,
    // while 100 and 199 show its ends 61 and 122. The drawn line thus starts and stops exactly
    // under the pointer.
    QCOMPARE(fromQRgb(view.pixel(99, 50)), White);
    QCOMPARE(fromQRgb(view.pixel(100, 50)), Black);
    QCOMPARE(fromQRgb(view.pixel(199, 50)), Black);
    QCOMPARE(fromQRgb(view.pixel(200, 50)), White);
}

void TestTextFillZoom::clearGivesAWhitePictureAndAFreshCanvas_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("zoomed");
    QTest::newRow("unchanged picture, normal view") << false << false;
    QTest::newRow("changed picture, enlarged view") << true << true;
}

void TestTextFillZoom::clearGivesAWhitePictureAndAFreshCanvas()
{
    QFETCH(bool, modified);
    QFETCH(bool, zoomed);
    AppHarness app;
    openWhitePicture(app, {128, 64});
    const QString caption = ImageForm->windowTitle();
    if (modified) {
        click(ImageForm->RectangleButton);
        drag({{10, 10}, {30, 20}});
    } else {
        // Blackens the same area without raising Modified, so both rows have something to clear
        // and differ in the flag that the clear must leave as it was.
        paint({10, 10, 20, 10}, Black);
    }
    if (zoomed)
        click(ImageForm->btnZoom);
    // Taken after the optional zoom, because the clear must keep the frame of whichever view is
    // active.
    const QSize frame = ImageForm->Panel1->size();
    // Brush, pen style and pen width are moved away from their defaults first; otherwise the
    // checks after the clear would pass without any reset.
    click(ImageForm->SolidBrush);
    click(ImageForm->DashPen);
    ImageForm->PenSize->setText(QStringLiteral("5"));
    QCOMPARE(canvas().pen.width, 5);

    click(ImageForm->btnClear);
    QCOMPARE(canvas().image().size(), QSize(128, 64));
    QCOMPARE(countOf(White), 128 * 64);
    QCOMPARE(ImageForm->windowTitle(), caption);
    // Clearing neither raises nor lowers the flag, although it wipes the picture.
    QCOMPARE(ImageForm->Modified, modified);
    QCOMPARE(ImageForm->Panel1->size(), frame);
    QCOMPARE(picture()->stretch(), zoomed);
    QCOMPARE(ImageForm->btnZoom->text(), zoomed ? QStringLiteral("Normal") : QStringLiteral("&ZoomView"));
    QCOMPARE(canvas().pen.color, Black);
    QCOMPARE(canvas().pen.style, PenStyle::Solid);
    QCOMPARE(canvas().pen.width, 1);
    QCOMPARE(canvas().pen.mode, PenMode::Copy);
    QCOMPARE(canvas().brush.style(), BrushStyle::Solid);
    QCOMPARE(canvas().brush.color(), White);
    QCOMPARE(canvas().font, Canvas::defaultFont());
    // The controls go on showing the user's choices.
    QVERIFY(ImageForm->SolidBrush->isChecked());
    QCOMPARE(ImageForm->PenSize->text(), QStringLiteral("5"));
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestTextFillZoom)
#include "tst_textfillzoom.moc"
