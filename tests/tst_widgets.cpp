/*
 * Drives the spin arrows, the picture control and the lamp with synthetic input and compares the
 * signals, texts and pixels that come out. Most tests are table driven: a data function fills
 * rows, and the test of the same name fetches one row, builds a new control, acts on it and
 * compares. Two helpers carry the shared work, one pairing the arrows with a line edit, the other
 * turning mouse signals into strings that can be compared as a list. No state passes from one test
 * to the next, so rows and tests can be added or reordered freely.
 */
#include "platform/ComLed.h"
#include "platform/PictureControl.h"
#include "platform/UpDown.h"
#include "tests/support/Pictures.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

// The custom controls of the main window, driven through Qt's real event
// delivery (QWindow events, so double clicks and the implicit grab are Qt's own).
class TestWidgets : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs each private slot as a test and finds its rows by appending _data to the name, so
    // the two functions of a pair must be renamed together.
    void upDownArrows_data();
    void upDownArrows();
    void upDownFollowsTypedText_data();
    void upDownFollowsTypedText();
    void upDownArrowKeysInBuddy();
    void toPicture_data();
    void toPicture();
    void toViewIsFirstViewPixelOfPicturePixel_data();
    void toViewIsFirstViewPixelOfPicturePixel();
    void mouseEventOrder_data();
    void mouseEventOrder();
    void installPictureGivesFreshCanvas();
    void canvasWithoutPictureIsWhiteOfControlSize();
    void stretchedPaintRepeatsWholePixels();
    void lampLitState_data();
    void lampLitState();
};

namespace {

struct UpDownWithBuddy
{
    // Must stay the first member: the two initialisers below take its address as parent, and as
    // parent it deletes both children when the struct goes away.
    QWidget window;
    QLineEdit *buddy = new QLineEdit(&window);
    UpDown *upDown = new UpDown(&window);

    // The range goes in before the position, so the start value is judged against the real limits,
    // and the buddy is attached last. Tests rely on the buddy showing the start position as soon
    // as this returns.
    UpDownWithBuddy(int min, int max, int position)
    {
        buddy->setGeometry(0, 0, 25, 21);
        upDown->setGeometry(25, 0, 16, 21);
        upDown->setMin(min);
        upDown->setMax(max);
        upDown->setPosition(position);
        upDown->setBuddy(buddy);
    }

    void press(QChar arrow)
    {
        // The control is 16 x 21, so y 3 lies in the upper half and y 17 in the lower one. Any
        // character other than 'u' counts as a press on the down arrow.
        QTest::mouseClick(upDown, Qt::LeftButton, {}, arrow == u'u' ? QPoint(8, 3) : QPoint(8, 17));
    }
};

// Records the control's signals as text, in the order they came.
struct EventLog
{
    QStringList entries;

    // The lambdas capture this and have no context object, so the connections last as long as the
    // control. The log must stay at its address and outlive the last signal; a copy would not
    // receive entries.
    explicit EventLog(PictureControl &control)
    {
        QObject::connect(&control, &PictureControl::mousePressed,
                         [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) { add("press", b, p); });
        // Moves are logged with NoButton even during a drag, so their entries carry no button
        // letter, as in "move 20,20".
        QObject::connect(&control, &PictureControl::mouseMoved,
                         [this](Qt::KeyboardModifiers, QPoint p) { add("move", Qt::NoButton, p); });
        QObject::connect(&control, &PictureControl::mouseReleased,
                         [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) { add("release", b, p); });
        QObject::connect(&control, &PictureControl::clicked, [this] { entries << QStringLiteral("click"); });
    }

    void add(const char *what, Qt::MouseButton button, QPoint p)
    {
        const char *name = button == Qt::LeftButton ? " L" : button == Qt::RightButton ? " R" : "";
        // The button name brings its own leading space, so a left press at 10,10 reads "press L
        // 10,10" and an entry without a button gets no double space.
        entries << QStringLiteral("%1%2 %3,%4").arg(QLatin1String(what), QLatin1String(name)).arg(p.x()).arg(p.y());
    }
};

}

// The changes column counts only presses that moved the position. From 2 with maximum 3, "uuu"
// steps to 3 once and the other two presses do nothing, giving one change.
void TestWidgets::upDownArrows_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("presses");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("changes");
    QTest::newRow("up twice") << 1 << 100 << 1 << "uu" << 3 << 2;
    QTest::newRow("up then down") << 1 << 100 << 50 << "ud" << 50 << 2;
    QTest::newRow("stops at max, no wrap") << 1 << 3 << 2 << "uuu" << 3 << 1;
    QTest::newRow("stops at min, no wrap") << 1 << 100 << 1 << "dd" << 1 << 0;
    QTest::newRow("back from max") << 1 << 100 << 100 << "ud" << 99 << 1;
}

void TestWidgets::upDownArrows()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, start);
    QFETCH(QString, presses);
    QFETCH(int, position);
    QFETCH(int, changes);

    UpDownWithBuddy control(min, max, start);
    QCOMPARE(control.buddy->text(), QString::number(start));
    // The spies are created after the fixture is complete, so the initial filling of the buddy is
    // not counted.
    QSignalSpy changed(control.upDown, &UpDown::changed);
    QSignalSpy buddyChanged(control.buddy, &QLineEdit::textChanged);

    for (const QChar arrow : presses)
        control.press(arrow);

    QCOMPARE(control.upDown->position(), position);
    QCOMPARE(control.buddy->text(), QString::number(position));
    QCOMPARE(changed.count(), changes);
    QCOMPARE(buddyChanged.count(), changes);
    // A row without changes leaves the spy empty, and last() must not be called on an empty list.
    if (changes > 0)
        QCOMPARE(changed.last().at(0).toInt(), position);
}

// The position follows the text only while it is a number within 1 to 100; otherwise the last good
// value stays. Typing "101" sets 1, then 10, and then rejects 101, so the position is 10 and the
// next up press gives 11.
void TestWidgets::upDownFollowsTypedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("afterUp");
    QTest::newRow("valid number") << "25" << 25 << "26";
    QTest::newRow("maximum") << "100" << 100 << "100";
    QTest::newRow("minimum") << "1" << 1 << "2";
    QTest::newRow("below range") << "0" << 7 << "8";
    QTest::newRow("above range") << "101" << 10 << "11";
    QTest::newRow("not a number") << "ab" << 7 << "8";
    QTest::newRow("empty") << "" << 7 << "8";
}

void TestWidgets::upDownFollowsTypedText()
{
    QFETCH(QString, typed);
    QFETCH(int, position);
    QFETCH(QString, afterUp);

    UpDownWithBuddy control(1, 100, 7);
    // Clearing the field passes through empty text, which must leave the position at 7. The rows
    // "0", "ab" and empty depend on that.
    control.buddy->selectAll();
    QTest::keyClick(control.buddy, Qt::Key_Backspace);
    // Typed one key at a time: "101" passes through 1 and 10 on the way.
    QTest::keyClicks(control.buddy, typed);
    // Out of range or non-numeric text stays as typed; it is the arrow press below that replaces
    // it with the stepped position.
    QCOMPARE(control.buddy->text(), typed);
    QCOMPARE(control.upDown->position(), position);

    control.press(u'u');
    QCOMPARE(control.buddy->text(), afterUp);
}

void TestWidgets::upDownArrowKeysInBuddy()
{
    UpDownWithBuddy control(1, 100, 99);
    QSignalSpy changed(control.upDown, &UpDown::changed);
    QTest::keyClick(control.buddy, Qt::Key_Up);
    QTest::keyClick(control.buddy, Qt::Key_Up);
    QCOMPARE(control.buddy->text(), QStringLiteral("100"));
    QTest::keyClick(control.buddy, Qt::Key_Down);
    QCOMPARE(control.buddy->text(), QStringLiteral("99"));
    // Three keys but two changes: 99 goes to 100, the second up is stopped at the maximum, and
    // down returns to 99.
    QCOMPARE(changed.count(), 2);
}

// Stretched rows expect floor(pos * picture / view) on each axis. For x 415 that is 415 * 256 /
// 416 = 255.4, so 255. Positions outside the control are converted by the same rule and not
// clamped.
void TestWidgets::toPicture_data()
{
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QPoint>("widgetPos");
    QTest::addColumn<QPoint>("picturePos");
    const QSize normal(256, 128), zoomed(416, 236);
    QTest::newRow("1:1 inside") << false << normal << normal << QPoint(17, 90) << QPoint(17, 90);
    QTest::newRow("1:1 outside") << false << normal << normal << QPoint(-5, 300) << QPoint(-5, 300);
    QTest::newRow("stretched origin") << true << normal << zoomed << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("stretched last pixel") << true << normal << zoomed << QPoint(415, 235) << QPoint(255, 127);
    QTest::newRow("stretched middle") << true << normal << zoomed << QPoint(208, 118) << QPoint(128, 64);
    QTest::newRow("stretched rounds down") << true << normal << zoomed << QPoint(207, 117) << QPoint(127, 63);
    // -1 * 256 / 416 is about -0.6. Truncating integer division would give 0, a pixel inside the
    // picture, so the result has to be rounded down to -1.
    QTest::newRow("stretched negative floors") << true << normal << zoomed << QPoint(-1, -1) << QPoint(-1, -1);
    QTest::newRow("stretched beyond") << true << normal << zoomed << QPoint(416, 236) << QPoint(256, 128);
    // When shrinking, the last view pixel need not reach the last picture pixel: 415 * 1000 / 416
    // = 997.6 gives 997, not 999.
    QTest::newRow("stretched shrinking") << true << QSize(1000, 500) << zoomed << QPoint(415, 235)
                                         << QPoint(997, 497);
}

void TestWidgets::toPicture()
{
    QFETCH(bool, stretch);
    QFETCH(QSize, picture);
    QFETCH(QSize, view);
    QFETCH(QPoint, widgetPos);
    QFETCH(QPoint, picturePos);

    PictureControl control;
    control.installPicture(filledPicture(picture, Qt::gray));
    control.setStretch(stretch);
    // Resizing comes last because installing a picture in an unstretched control sets the control
    // to the picture's size.
    control.resize(view);
    QCOMPARE(control.toPicture(widgetPos), picturePos);
}

void TestWidgets::toViewIsFirstViewPixelOfPicturePixel_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("view");
    QTest::newRow("enlarged") << QSize(256, 128) << QSize(416, 236);
    QTest::newRow("shrunk") << QSize(1000, 500) << QSize(416, 236);
    QTest::newRow("1:1 size") << QSize(256, 128) << QSize(256, 128);
}

// Checks that toView gives the smallest view pixel that toPicture maps back to the same picture
// pixel. With 256 shown on 416, picture x 1 must give view x 2, since 2 maps back to 1 while view
// x 1 still maps to 0.
void TestWidgets::toViewIsFirstViewPixelOfPicturePixel()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, view);

    PictureControl control;
    control.installPicture(filledPicture(picture, Qt::gray));
    control.setStretch(true);
    control.resize(view);
    // Runs from left of the picture to one past its right edge, so negative and end positions obey
    // the same rule. The loop compares x alone; y just varies along with it.
    for (int x = -3; x <= picture.width(); ++x) {
        const QPoint viewPos = control.toView(QPoint(x, x % picture.height()));
        const QPoint back = control.toPicture(viewPos);
        const QPoint before = control.toPicture(viewPos - QPoint(1, 1));
        // Shrinking skips picture pixels; those have no view pixel of their own.
        if (back.x() == x)
            QVERIFY2(before.x() < x, qPrintable(QStringLiteral("x %1").arg(x)));
        else
            QVERIFY2(view.width() < picture.width() && back.x() > x, qPrintable(QStringLiteral("x %1").arg(x)));
    }
    QCOMPARE(control.toView(QPoint(0, 0)), QPoint(0, 0));
    // The corner one past the last pixel must land exactly one past the last view pixel, so an
    // area reaching the picture's edge also reaches the view's edge.
    QCOMPARE(control.toView(QPoint(picture.width(), picture.height())), QPoint(view.width(), view.height()));
}

// A script is a list of steps separated by spaces: p, r or d for press, release or double click,
// then L or R and x,y; m takes x,y alone. Script positions are view pixels, expected ones picture
// pixels, so at double size 101,51 becomes 50,25. A click is expected before its release.
void TestWidgets::mouseEventOrder_data()
{
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("left click inside") << false << "pL10,10 m20,20 rL20,20"
                                       << QStringList{"press L 10,10", "move 20,20", "click", "release L 20,20"};
    QTest::newRow("left release outside")
        << false << "pL10,10 m300,-4 rL300,-4"
        << QStringList{"press L 10,10", "move 300,-4", "release L 300,-4"};
    QTest::newRow("right button drags, never clicks")
        << false << "pR10,10 m-7,20 rR-7,20" << QStringList{"press R 10,10", "move -7,20", "release R -7,20"};
    QTest::newRow("hover moves") << false << "m3,4 m5,6" << QStringList{"move 3,4", "move 5,6"};
    QTest::newRow("double click has one click")
        << false << "dL5,5"
        << QStringList{"press L 5,5", "click", "release L 5,5", "press L 5,5", "release L 5,5"};
    QTest::newRow("stretched positions") << true << "pL101,51 rL101,51"
                                         << QStringList{"press L 50,25", "click", "release L 50,25"};
}

void TestWidgets::mouseEventOrder()
{
    QFETCH(bool, stretch);
    QFETCH(QString, script);
    QFETCH(QStringList, expected);

    PictureControl control;
    control.installPicture(filledPicture(256, 128, Qt::gray));
    control.setStretch(stretch);
    if (stretch)
        control.resize(512, 256);
    // The widget has no window handle until its native window exists, so it must be shown before
    // the handle is fetched and events are sent.
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QWindow *window = control.windowHandle();
    EventLog log(control);

    for (const QString &step : script.split(u' ')) {
        const bool withButton = step[0] != u'm';
        const Qt::MouseButton button = !withButton ? Qt::NoButton : step[1] == u'L' ? Qt::LeftButton : Qt::RightButton;
        // Coordinates start after the button letter, at index 2 for "pL10,10", but at index 1 for
        // "m-7,20", which has none.
        const QStringList xy = step.mid(withButton ? 2 : 1).split(u',');
        const QPoint pos(xy[0].toInt(), xy[1].toInt());
        switch (step[0].unicode()) {
        case 'p':
            QTest::mousePress(window, button, {}, pos);
            break;
        case 'r':
            QTest::mouseRelease(window, button, {}, pos);
            break;
        case 'd':
            QTest::mouseDClick(window, button, {}, pos);
            break;
        default:
            QTest::mouseMove(window, pos);
        }
    }
    // A move may be reported at the first press when the pointer was elsewhere.
    log.entries.removeIf([&](const QString &entry) {
        // Only unexpected moves are dropped. A stray press, click or release stays in the list and
        // fails the comparison.
        return entry.startsWith(QLatin1String("move")) && !expected.contains(entry);
    });
    QCOMPARE(log.entries, expected);
}

void TestWidgets::installPictureGivesFreshCanvas()
{
    PictureControl control;
    control.installPicture(filledPicture(256, 128, Qt::gray));
    // This reference is used only until the next install. The checks afterwards call canvas()
    // again, so they do not depend on the same object being kept.
    Canvas &canvas = control.canvas();
    canvas.pen.width = 7;
    canvas.pen.style = PenStyle::Dot;
    canvas.pen.mode = PenMode::NotXor;
    canvas.brush.setStyle(BrushStyle::Cross);
    canvas.font.setPixelSize(30);
    canvas.fontColor = White;

    control.installPicture(filledPicture(40, 30, Qt::gray));
    // Supplies the expected default font, which is compared with a newly built canvas instead of
    // fixed values.
    const Canvas fresh;
    QCOMPARE(control.canvas().pen.width, 1);
    QCOMPARE(control.canvas().pen.style, PenStyle::Solid);
    QCOMPARE(control.canvas().pen.mode, PenMode::Copy);
    QCOMPARE(control.canvas().brush.style(), BrushStyle::Solid);
    QCOMPARE(control.canvas().brush.color(), White);
    QCOMPARE(control.canvas().font, fresh.font);
    QCOMPARE(control.canvas().fontColor, Black);
    QCOMPARE(control.canvas().image().size(), QSize(40, 30));
    QCOMPARE(control.size(), QSize(40, 30));

    // Stretched, the control keeps its size and the picture fills it.
    control.setStretch(true);
    control.resize(416, 236);
    control.installPicture(filledPicture(8, 8, Qt::gray));
    QCOMPARE(control.size(), QSize(416, 236));
    QCOMPARE(control.canvas().image().size(), QSize(8, 8));
}

// Without a picture the canvas must still be usable: it takes the control's current size, which is
// why the resize comes first, and is white in both opposite corners.
void TestWidgets::canvasWithoutPictureIsWhiteOfControlSize()
{
    PictureControl control;
    control.resize(256, 128);
    QVERIFY(!control.hasPicture());
    const QImage &image = control.canvas().image();
    QCOMPARE(image.size(), QSize(256, 128));
    QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(255, 127), qRgb(255, 255, 255));
}

void TestWidgets::stretchedPaintRepeatsWholePixels()
{
    // 2 x 1 picture, black then white, stretched onto 5 x 3: columns 0-2 show
    // the first pixel (x * 2 / 5 rounded down), columns 3-4 the second.
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(1, 0, qRgb(255, 255, 255));
    PictureControl control;
    control.installPicture(picture);
    control.setStretch(true);
    control.resize(5, 3);
    // grab() renders the widget into a pixmap, so it need not be shown first.
    const QImage shown = control.grab().toImage();
    // All three rows are compared because the single picture row must fill the whole height.
    // Smooth scaling would blend the columns near the border, where x 2 gives 4 / 5 = 0 and x 3
    // gives 6 / 5 = 1.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            QCOMPARE(QColor(shown.pixel(x, y)), x < 3 ? QColor(Qt::black) : QColor(Qt::white));
}

void TestWidgets::lampLitState_data()
{
    QTest::addColumn<LampColor>("color");
    QTest::addColumn<QColor>("bright");
    QTest::newRow("red") << LampColor::Red << QColor(255, 0, 0);
    QTest::newRow("yellow") << LampColor::Yellow << QColor(255, 255, 0);
    QTest::newRow("green") << LampColor::Green << QColor(0, 255, 0);
}

void TestWidgets::lampLitState()
{
    QFETCH(LampColor, color);
    QFETCH(QColor, bright);

    ComLed lamp;
    lamp.resize(25, 25);
    lamp.setColor(color);
    QVERIFY(!lamp.isLit());
    // The unlit colour is sampled before switching on, at the same point as the later grabs, so
    // that the three samples can be compared.
    const QColor dark = lamp.grab().toImage().pixelColor(12, 16);
    lamp.setLit(true);
    QVERIFY(lamp.isLit());
    const QColor lit = lamp.grab().toImage().pixelColor(12, 16);
    QCOMPARE(lit, bright);
    // Unlit means the same hue at less than half the brightness: with a bright value of 255 the
    // dark one must be below 127. A grey or black lamp would fail the hue check, since QColor
    // reports hue -1 for colours without one.
    QVERIFY(dark.value() < bright.value() / 2);
    QCOMPARE(dark.hue(), bright.hue());
    lamp.setLit(false);
    // Switching off must restore exactly the earlier colour, so no trace of the lit state may
    // remain.
    QCOMPARE(lamp.grab().toImage().pixelColor(12, 16), dark);
}

// Generates main() with the application object that widgets need. The moc output is included after
// it because the class is defined in this source file and the generated code needs that definition
// first.
QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
