#include "app/ImageWin.h"
#include "app/NewBmpDlg.h"
#include "editor/ToolCodes.h"
#include "platform/FontDialog.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Controls.h"
#include "tests/support/PictureMouse.h"
#include "tests/support/Pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QFontDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The start-up picture's size.
const QSize PictureSize(256, 128);

// What a tool draws from p1 to p2, on a white picture with a 1-pixel pen and no fill.
QImage expectedFigure(const QString &tool, QPoint p1, QPoint p2, PenStyle style = PenStyle::Solid)
{
    Canvas reference(filledPicture(PictureSize, Qt::white));
    reference.brush.setStyle(BrushStyle::Clear);
    reference.pen.style = style;
    if (tool == "LineButton") {
        reference.moveTo(p1);
        reference.lineTo(p2);
    } else if (tool == "RectangleButton" || tool == "EditSelect") {
        reference.rectangle(p1, p2);
    } else if (tool == "EllipseButton") {
        reference.ellipse(p1, p2);
    } else {
        reference.roundRect(p1, p2, std::abs(p1.x() - p2.x()) / 2, std::abs(p1.y() - p2.y()) / 2);
    }
    return reference.image();
}

QToolButton *toolButton(const QString &name)
{
    return ImageForm->findChild<QToolButton *>(name);
}

const QStringList shapeTools{"LineButton", "RectangleButton", "EllipseButton", "RoundRectButton"};

}

class TestDrawing : public QObject
{
    Q_OBJECT

private slots:
    void startUpDrawsWithTheCanvasDefaults();
    void toolClickSetsItsPenAndBrush_data();
    void toolClickSetsItsPenAndBrush();
    void dragShowsRubberBandThenFinalFigure_data();
    void dragShowsRubberBandThenFinalFigure();
    void flatDragLeavesNothing();
    void everyButtonDraws_data();
    void everyButtonDraws();
    void freehandDrawsSegments();
    void marqueeStaysAndIsReplaced();
    void modifiedOnEveryPress_data();
    void modifiedOnEveryPress();
    void dragOutsideThePicture();
    void newPictureHasCanvasDefaults_data();
    void newPictureHasCanvasDefaults();
    void whiteInkRubberBandIsInvisible();
    void brushButtons();
    void buttonGroupsClickRules();
    void penWidthField();
    void fontApplyThenCancelKeepsAppliedFont();
    void fontDialogOffersEffectsAndApply();
    void fontDialogKeysCloseTheWholeDialog_data();
    void fontDialogKeysCloseTheWholeDialog();
};

void TestDrawing::startUpDrawsWithTheCanvasDefaults()
{
    AppHarness harness;
    // No button clicked yet: the line tool draws with the fresh canvas's pen.
    drag({QPoint(10, 10), QPoint(30, 20)});
    QCOMPARE(canvas().image(), expectedFigure("LineButton", QPoint(10, 10), QPoint(30, 20)));

    // Nor has a tool button set the clear brush: a shape comes out filled white. Only a
    // click chooses a shape tool, so the tool is set here the way no button can.
    canvas().image().fill(Qt::black);
    ImageForm->CurrentTool = tool::Rectangle;
    drag({QPoint(10, 10), QPoint(30, 20)});
    QCOMPARE(canvas().pixel(10, 10), Black);
    QCOMPARE(canvas().pixel(11, 11), White);
    QCOMPARE(canvas().pixel(28, 18), White);
    QCOMPARE(canvas().pixel(29, 19), Black);
    QCOMPARE(canvas().pixel(30, 20), Black);
}

void TestDrawing::toolClickSetsItsPenAndBrush_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<PenStyle>("style");
    QTest::addColumn<Color>("color");
    QTest::addColumn<int>("width");
    // With white ink: the shape and freehand tools take it, the marquee is always black.
    for (const QString &tool : shapeTools + QStringList{"PenButton"})
        QTest::newRow(qPrintable(tool)) << tool << PenStyle::Solid << White << 5;
    QTest::newRow("EditSelect") << "EditSelect" << PenStyle::Dot << Black << 1;
}

void TestDrawing::toolClickSetsItsPenAndBrush()
{
    QFETCH(QString, tool);
    QFETCH(PenStyle, style);
    QFETCH(Color, color);
    QFETCH(int, width);
    AppHarness harness;
    click(ImageForm->DashPen);
    click(ImageForm->SolidBrush);
    typeOver(ImageForm->PenSize, "5");
    {
        // The box is unticked without its handler: the tool click reads the ink from it.
        const QSignalBlocker quiet(ImageForm->cbInk);
        ImageForm->cbInk->setChecked(false);
    }
    QCOMPARE(ImageForm->InkColor, Black);
    canvas().pen.mode = PenMode::NotXor;

    click(toolButton(tool));
    QCOMPARE(ImageForm->InkColor, White);
    QCOMPARE(canvas().pen.style, style);
    QCOMPARE(canvas().pen.color, color);
    QCOMPARE(canvas().pen.width, width);
    QCOMPARE(canvas().pen.mode, PenMode::NotXor);
    QCOMPARE(canvas().brush.style(), BrushStyle::Clear);
    QCOMPARE(canvas().brush.color(), White);
    // The option buttons keep showing the earlier choices.
    QVERIFY(ImageForm->DashPen->isChecked());
    QVERIFY(ImageForm->SolidBrush->isChecked());
}

void TestDrawing::dragShowsRubberBandThenFinalFigure_data()
{
    QTest::addColumn<QString>("tool");
    for (const QString &tool : shapeTools)
        QTest::newRow(qPrintable(tool)) << tool;
}

void TestDrawing::dragShowsRubberBandThenFinalFigure()
{
    QFETCH(QString, tool);
    AppHarness harness;
    click(toolButton(tool));

    press(QPoint(60, 50));
    QCOMPARE(canvas().image(), filledPicture(PictureSize, Qt::white));
    moveTo(QPoint(20, 10));
    QCOMPARE(canvas().image(), expectedFigure(tool, QPoint(60, 50), QPoint(20, 10)));
    moveTo(QPoint(90, 70));
    QCOMPARE(canvas().image(), expectedFigure(tool, QPoint(60, 50), QPoint(90, 70)));
    QCOMPARE(canvas().pen.mode, PenMode::NotXor);
    // The final figure covers every pixel of the last rubber band.
    release(QPoint(90, 70));
    QCOMPARE(canvas().image(), expectedFigure(tool, QPoint(60, 50), QPoint(90, 70)));
    QCOMPARE(canvas().pen.mode, PenMode::Copy);
    QVERIFY(!ImageForm->IsDrawing);
    QCOMPARE(ImageForm->StatusPanel->text(), QStringLiteral("X: 90, Y: 70"));
}

void TestDrawing::flatDragLeavesNothing()
{
    AppHarness harness;
    for (const QString &tool : shapeTools.mid(1) + QStringList{"EditSelect"}) {
        click(toolButton(tool));
        press(QPoint(10, 10));
        moveTo(QPoint(40, 10));
        QCOMPARE(canvas().image(), filledPicture(PictureSize, Qt::white));
        moveTo(QPoint(10, 50));
        QCOMPARE(canvas().image(), filledPicture(PictureSize, Qt::white));
        release(QPoint(10, 50));
        QCOMPARE(canvas().image(), filledPicture(PictureSize, Qt::white));
    }
}

void TestDrawing::everyButtonDraws_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestDrawing::everyButtonDraws()
{
    QFETCH(Qt::MouseButton, button);
    AppHarness harness;
    click(ImageForm->RectangleButton);
    drag({QPoint(5, 5), QPoint(30, 30), QPoint(40, 20)}, button);
    QCOMPARE(canvas().image(), expectedFigure("RectangleButton", QPoint(5, 5), QPoint(40, 20)));
    QVERIFY(ImageForm->Modified);
    QVERIFY(!ImageForm->IsDrawing);
}

void TestDrawing::freehandDrawsSegments()
{
    AppHarness harness;
    click(ImageForm->PenButton);
    QCOMPARE(int(ImageForm->CurrentTool), 5);
    drag({QPoint(5, 5), QPoint(12, 5), QPoint(12, 9), QPoint(30, 30)});
    // The release adds nothing: the last move point is the end of the last segment.
    Canvas reference(filledPicture(PictureSize, Qt::white));
    reference.moveTo(QPoint(5, 5));
    reference.lineTo(QPoint(12, 5));
    reference.lineTo(QPoint(12, 9));
    reference.lineTo(QPoint(30, 30));
    QCOMPARE(canvas().image(), reference.image());
    QCOMPARE(canvas().pixel(30, 30), White);
    QCOMPARE(canvas().pen.mode, PenMode::Copy);
}

void TestDrawing::marqueeStaysAndIsReplaced()
{
    AppHarness harness;
    typeOver(ImageForm->PenSize, "7");
    click(ImageForm->EditSelect);
    QCOMPARE(int(ImageForm->CurrentTool), 4);
    QCOMPARE(ImageForm->PenSize->text(), QStringLiteral("1"));
    QCOMPARE(canvas().pen.width, 1);

    drag({QPoint(10, 10), QPoint(25, 25), QPoint(40, 30)});
    QVERIFY(ImageForm->MarqueeShown);
    QCOMPARE(canvas().image(), expectedFigure("EditSelect", QPoint(10, 10), QPoint(40, 30), PenStyle::Dot));

    // Clicking the select button again keeps the marquee.
    click(ImageForm->EditSelect);
    QVERIFY(ImageForm->MarqueeShown);

    drag({QPoint(100, 100), QPoint(60, 50)});
    QCOMPARE(canvas().image(), expectedFigure("EditSelect", QPoint(100, 100), QPoint(60, 50), PenStyle::Dot));
    QCOMPARE(ImageForm->StartPoint, QPoint(100, 100));
    QCOMPARE(ImageForm->CurrentPoint, QPoint(60, 50));

    // A black marquee inverts whatever lies under it, even with white ink.
    ImageForm->cbInk->setChecked(false);
    click(ImageForm->EditSelect);
    QCOMPARE(canvas().pen.color, Black);

    click(ImageForm->LineButton);
    QVERIFY(!ImageForm->MarqueeShown);
    QCOMPARE(canvas().image(), filledPicture(PictureSize, Qt::white));
    // With no marquee shown, another tool change draws nothing.
    click(ImageForm->RectangleButton);
    QCOMPARE(canvas().image(), filledPicture(PictureSize, Qt::white));
}

void TestDrawing::modifiedOnEveryPress_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("line click") << "line";
    QTest::newRow("select click") << "select";
    QTest::newRow("fill button down") << "fill";
    QTest::newRow("text mode") << "text";
}

void TestDrawing::modifiedOnEveryPress()
{
    QFETCH(QString, situation);
    AppHarness harness;
    if (situation == "select")
        click(ImageForm->EditSelect);
    if (situation == "fill")
        click(ImageForm->FloodFill);
    if (situation == "text")
        click(ImageForm->TextButton);
    QVERIFY(!ImageForm->Modified);
    const QString status = ImageForm->StatusPanel->text();

    press(QPoint(5, 6), Qt::RightButton);
    QVERIFY(ImageForm->Modified);
    QCOMPARE(ImageForm->ClickPoint, QPoint(5, 6));
    QCOMPARE(ImageForm->IsDrawing, situation != "text");
    moveTo(QPoint(9, 9));
    // In text mode a move leaves the status panel alone.
    QCOMPARE(ImageForm->StatusPanel->text(), situation == "text" ? status : QStringLiteral("X: 9, Y: 9"));
    ImageForm->Modified = false;
    moveTo(QPoint(5, 6));
    release(QPoint(5, 6), Qt::RightButton);
    QVERIFY(!ImageForm->Modified);
    QCOMPARE(canvas().image(), filledPicture(PictureSize, Qt::white));
}

void TestDrawing::dragOutsideThePicture()
{
    AppHarness harness;
    // A move without a drag only updates the panel.
    moveTo(QPoint(212, 107));
    QCOMPARE(ImageForm->StatusPanel->text(), QStringLiteral("X: 212, Y: 107"));
    QCOMPARE(canvas().image(), filledPicture(PictureSize, Qt::white));

    click(ImageForm->RectangleButton);
    press(QPoint(250, 120));
    moveTo(QPoint(300, 400));
    moveTo(QPoint(-20, -5));
    QCOMPARE(ImageForm->StatusPanel->text(), QStringLiteral("X: -20, Y: -5"));
    release(QPoint(-20, -5));
    QVERIFY(!ImageForm->IsDrawing);
    QCOMPARE(canvas().image(), expectedFigure("RectangleButton", QPoint(250, 120), QPoint(-20, -5)));
}

void TestDrawing::newPictureHasCanvasDefaults_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("image clear") << "clear";
    QTest::newRow("open") << "open";
    QTest::newRow("new") << "new";
}

void TestDrawing::newPictureHasCanvasDefaults()
{
    QFETCH(QString, how);
    AppHarness harness;
    const QString file = harness.path("grey.bmp");
    QVERIFY(filledPicture(PictureSize, qRgb(0x80, 0x80, 0x80)).save(file, "BMP"));

    // Choices the new canvas must not take over, and a marquee it must not get.
    click(ImageForm->EditSelect);
    drag({QPoint(10, 10), QPoint(40, 40)});
    QVERIFY(ImageForm->MarqueeShown);
    click(ImageForm->DashPen);
    click(ImageForm->CrossBrush);
    ImageForm->cbInk->setChecked(false);
    typeOver(ImageForm->PenSize, "5");
    QCOMPARE(canvas().pen.width, 5);

    if (how == "clear") {
        click(ImageForm->btnClear);
    } else if (how == "new") {
        harness.dialogs().confirmReplies << Reply::No;
        click(ImageForm->btnBMPNew);
        NewBmp->BitBtn1->click();
        QVERIFY(!NewBmp->isVisible());
    } else {
        harness.dialogs().openPictureReplies << file;
        harness.dialogs().confirmReplies << Reply::No;
        click(ImageForm->btnOpen);
        QCOMPARE(canvas().pixel(0, 0), Color(0x808080));
    }
    QVERIFY(!ImageForm->MarqueeShown);
    QCOMPARE(canvas().pen.color, Black);
    QCOMPARE(canvas().pen.style, PenStyle::Solid);
    QCOMPARE(canvas().pen.width, 1);
    QCOMPARE(canvas().pen.mode, PenMode::Copy);
    QCOMPARE(canvas().brush.style(), BrushStyle::Solid);
    QCOMPARE(canvas().brush.color(), White);
    QCOMPARE(canvas().font, Canvas::defaultFont());
    // The controls still show the old choices.
    QVERIFY(ImageForm->DashPen->isChecked());
    QVERIFY(ImageForm->CrossBrush->isChecked());
    QCOMPARE(ImageForm->lblInk->text(), QStringLiteral("WHITE"));
    QCOMPARE(ImageForm->InkColor, White);
    QCOMPARE(ImageForm->PenSize->text(), QStringLiteral("5"));

    // The select tool is still current: its next press inverts no old marquee into the new picture.
    const QImage fresh = canvas().image();
    press(QPoint(100, 100));
    QCOMPARE(canvas().image(), fresh);
    release(QPoint(100, 100));

    // A tool chosen before the new picture draws with the defaults: filled white, black outline.
    click(ImageForm->RectangleButton);
    click(ImageForm->btnClear);
    canvas().image().fill(Qt::black);
    drag({QPoint(10, 10), QPoint(30, 20)});
    QCOMPARE(canvas().pixel(10, 10), Black);
    QCOMPARE(canvas().pixel(11, 11), White);
    QCOMPARE(canvas().pixel(28, 18), White);
    QCOMPARE(canvas().pixel(29, 19), Black);
    QCOMPARE(canvas().pixel(30, 20), Black);

    // The width field at 5 again from a number that is none.
    typeOver(ImageForm->PenSize, "x");
    QCOMPARE(canvas().pen.width, 5);
}

void TestDrawing::whiteInkRubberBandIsInvisible()
{
    AppHarness harness;
    click(ImageForm->cbInk);
    QVERIFY(!ImageForm->cbInk->isChecked());
    QCOMPARE(ImageForm->lblInk->text(), QStringLiteral("WHITE"));
    QCOMPARE(ImageForm->InkColor, White);
    QCOMPARE(canvas().pen.color, White);
    QCOMPARE(canvas().brush.color(), White);

    click(ImageForm->RectangleButton);
    canvas().image().fill(Qt::black);
    press(QPoint(10, 10));
    moveTo(QPoint(30, 20));
    moveTo(QPoint(40, 30));
    QCOMPARE(canvas().image(), filledPicture(PictureSize, Qt::black));
    release(QPoint(40, 30));
    QImage expected = expectedFigure("RectangleButton", QPoint(10, 10), QPoint(40, 30));
    expected.invertPixels();
    QCOMPARE(canvas().image(), expected);

    click(ImageForm->cbInk);
    QCOMPARE(ImageForm->lblInk->text(), QStringLiteral("BLACK"));
    QCOMPARE(canvas().pen.color, Black);
}

void TestDrawing::brushButtons()
{
    AppHarness harness;
    ImageForm->cbInk->setChecked(false);
    click(ImageForm->RectangleButton);
    QCOMPARE(canvas().pen.color, White);

    // Any brush button turns the pen black, whatever the ink.
    click(ImageForm->SolidBrush);
    QCOMPARE(canvas().pen.color, Black);
    QCOMPARE(ImageForm->InkColor, White);
    drag({QPoint(10, 10), QPoint(20, 20)});
    QCOMPARE(canvas().pixel(15, 15), Black);
    QCOMPARE(canvas().pixel(10, 10), Black);

    // The clear button leaves an opaque white brush; a tool click makes shapes hollow again.
    canvas().image().fill(Qt::black);
    click(ImageForm->ClearBrush);
    QCOMPARE(canvas().brush.style(), BrushStyle::Solid);
    QCOMPARE(canvas().brush.color(), White);
    drag({QPoint(10, 10), QPoint(20, 20)});
    QCOMPARE(canvas().pixel(15, 15), White);
    click(ImageForm->RectangleButton);
    drag({QPoint(40, 40), QPoint(50, 50)});
    QCOMPARE(canvas().pixel(45, 45), Black);
    QCOMPARE(canvas().pixel(40, 40), White);

    // A hatch paints its black lines over what lies beneath.
    canvas().image().fill(Qt::white);
    click(ImageForm->HorizontalBrush);
    QCOMPARE(canvas().brush.style(), BrushStyle::Horizontal);
    QCOMPARE(canvas().brush.color(), Black);
    drag({QPoint(4, 4), QPoint(20, 20)});
    QCOMPARE(canvas().pixel(10, 8), Black);
    QCOMPARE(canvas().pixel(10, 9), White);
    QCOMPARE(canvas().pixel(10, 16), Black);

    // Pen buttons take the ink colour; the clear pen leaves only the fill.
    click(ImageForm->ClearPen);
    QCOMPARE(canvas().pen.color, White);
    click(ImageForm->SolidBrush);
    canvas().image().fill(Qt::white);
    click(ImageForm->ClearPen);
    drag({QPoint(4, 4), QPoint(8, 8)});
    Canvas reference(filledPicture(PictureSize, Qt::white));
    reference.pen.style = PenStyle::Clear;
    reference.brush.setColor(Black);
    reference.rectangle(QPoint(4, 4), QPoint(8, 8));
    QCOMPARE(canvas().image(), reference.image());
}

void TestDrawing::buttonGroupsClickRules()
{
    AppHarness harness;
    QVERIFY(ImageForm->LineButton->isChecked());
    // The down tool button comes up, and its tool stays and draws.
    click(ImageForm->LineButton);
    QVERIFY(!ImageForm->LineButton->isChecked());
    QCOMPARE(int(ImageForm->CurrentTool), 0);
    drag({QPoint(1, 1), QPoint(5, 1)});
    QCOMPARE(canvas().pixel(4, 1), Black);

    click(ImageForm->EllipseButton);
    QVERIFY(ImageForm->EllipseButton->isChecked());
    QCOMPARE(int(ImageForm->CurrentTool), 2);
    // The fill button goes down in the same group but is no tool; a drag still draws ellipses.
    click(ImageForm->FloodFill);
    QVERIFY(ImageForm->FloodFill->isChecked());
    QVERIFY(!ImageForm->EllipseButton->isChecked());
    QCOMPARE(int(ImageForm->CurrentTool), 2);
    click(ImageForm->RectangleButton);
    QVERIFY(!ImageForm->FloodFill->isChecked());

    // Radio groups: the down button stays down and applies its style again.
    QVERIFY(ImageForm->SolidPen->isChecked());
    canvas().pen.style = PenStyle::Dot;
    click(ImageForm->SolidPen);
    QVERIFY(ImageForm->SolidPen->isChecked());
    QCOMPARE(canvas().pen.style, PenStyle::Solid);
    click(ImageForm->DashDotDotPen);
    QVERIFY(ImageForm->DashDotDotPen->isChecked());
    QVERIFY(!ImageForm->SolidPen->isChecked());
    QCOMPARE(canvas().pen.style, PenStyle::DashDotDot);
    QVERIFY(ImageForm->ClearBrush->isChecked());
    click(ImageForm->ClearBrush);
    QVERIFY(ImageForm->ClearBrush->isChecked());
    click(ImageForm->DiagCrossBrush);
    QVERIFY(!ImageForm->ClearBrush->isChecked());
    QCOMPARE(canvas().brush.style(), BrushStyle::DiagCross);
}

void TestDrawing::penWidthField()
{
    AppHarness harness;
    typeOver(ImageForm->PenSize, "2");
    QCOMPARE(canvas().pen.width, 2);
    typeOver(ImageForm->PenSize, "25");
    QCOMPARE(canvas().pen.width, 25);
    // Each text in one change, as a paste gives it (typed, "101" passes through "10").
    for (const char *invalid : {"0", "101", "", "x"}) {
        ImageForm->PenSize->setText(QString::fromLatin1(invalid));
        QCOMPARE(canvas().pen.width, 25);
    }

    // The arrows step within 1 to 100 and write the field.
    const QPoint up(8, 3);
    const QPoint down(8, 17);
    typeOver(ImageForm->PenSize, "100");
    QTest::mouseClick(ImageForm->PenWidth, Qt::LeftButton, {}, up);
    QCOMPARE(ImageForm->PenSize->text(), QStringLiteral("100"));
    QCOMPARE(canvas().pen.width, 100);
    QTest::mouseClick(ImageForm->PenWidth, Qt::LeftButton, {}, down);
    QCOMPARE(ImageForm->PenSize->text(), QStringLiteral("99"));
    QCOMPARE(canvas().pen.width, 99);
    typeOver(ImageForm->PenSize, "1");
    QTest::mouseClick(ImageForm->PenWidth, Qt::LeftButton, {}, down);
    QCOMPARE(ImageForm->PenSize->text(), QStringLiteral("1"));
    QCOMPARE(canvas().pen.width, 1);
}

void TestDrawing::fontApplyThenCancelKeepsAppliedFont()
{
    AppHarness harness;
    QFont applied(QStringLiteral("DejaVu Serif"), 14);
    applied.setUnderline(true);
    applied.setStrikeOut(true);
    harness.dialogs().fontAnswers << ScriptedDialogs::FontAnswer{{FontSelection{applied, Qt::red}}, std::nullopt};
    click(ImageForm->btnFont);

    QCOMPARE(harness.dialogs().asked, QStringList{"font: MS Sans Serif"});
    QCOMPARE(ImageForm->FontDialog1.font, applied);
    QCOMPARE(ImageForm->FontDialog1.color, QColor(Qt::red));
    QCOMPARE(canvas().font, applied);
    QCOMPARE(canvas().fontColor, Color(0x0000FF));

    // OK stores the choice in the dialog only; the canvas gets it at the next Apply or text.
    QFont chosen(QStringLiteral("DejaVu Sans"), 9);
    harness.dialogs().fontAnswers << ScriptedDialogs::FontAnswer{{}, FontSelection{chosen, Qt::blue}};
    click(ImageForm->btnFont);
    QCOMPARE(ImageForm->FontDialog1.font, chosen);
    QCOMPARE(canvas().font, applied);
}

void TestDrawing::fontDialogOffersEffectsAndApply()
{
    FontDialog dialog(FontSelection{QFont(QStringLiteral("DejaVu Sans"), 12), Qt::black});
    QCOMPARE(dialog.selection().font.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(dialog.selection().color, QColor(Qt::black));

    auto *colors = dialog.findChild<QComboBox *>(QStringLiteral("colorList"));
    QVERIFY(colors);
    QCOMPARE(colors->count(), 16);
    colors->setCurrentIndex(colors->findText(QStringLiteral("Red")));
    QCheckBox *underline = nullptr;
    QCheckBox *strikeOut = nullptr;
    for (QCheckBox *box : dialog.findChildren<QCheckBox *>()) {
        const QString text = box->text().remove(u'&').toLower();
        if (text == "underline")
            underline = box;
        if (text == "strikeout")
            strikeOut = box;
    }
    QVERIFY(underline && strikeOut);
    underline->click();

    QSignalSpy applied(&dialog, &FontDialog::applyClicked);
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Apply)->click();
    QCOMPARE(applied.count(), 1);
    QVERIFY(dialog.selection().font.underline());
    QVERIFY(!dialog.selection().font.strikeOut());
    QCOMPARE(dialog.selection().color, QColor(Qt::red));
}

// The font chooser is a dialog of its own: Escape in it closes the whole
// dialog, not the chooser alone.
void TestDrawing::fontDialogKeysCloseTheWholeDialog_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("Escape is Cancel") << int(Qt::Key_Escape) << int(QDialog::Rejected);
}

void TestDrawing::fontDialogKeysCloseTheWholeDialog()
{
    QFETCH(int, key);
    QFETCH(int, result);
    FontDialog dialog(FontSelection{QFont(QStringLiteral("DejaVu Sans"), 12), Qt::black});
    auto *chooser = dialog.findChild<QFontDialog *>();
    QVERIFY(chooser);
    // The key goes to the chooser's face field, where the user types.
    QTimer::singleShot(0, chooser, [chooser, key] { QTest::keyClick(chooser->findChild<QLineEdit *>(), Qt::Key(key)); });
    // Should the key not close it, the test ends instead of hanging.
    QTimer::singleShot(2000, &dialog, [&dialog] { dialog.done(-1); });
    QCOMPARE(dialog.exec(), result);
}

QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
