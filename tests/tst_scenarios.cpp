// Roads through the program that cross from one area to another: the
// picture document, the drawing editor, the conversion and the serial link
// working on the same picture in the real windows.
#include "app/ImageWin.h"
#include "app/NewBmpDlg.h"
#include "link/LogEntry.h"
#include "link/ViewLog.h"
#include "platform/BmpFile.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Controls.h"
#include "tests/support/Files.h"
#include "tests/support/OpenPicture.h"
#include "tests/support/PictureMouse.h"
#include "tests/support/Pictures.h"
#include "tests/support/PseudoTerminal.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QTest>

#include <functional>

using namespace std::chrono_literals;

namespace {

const QString ChangedQuestion = QStringLiteral("confirm: File has changed, save?");

// The vertical byte table of a picture, worked out here pixel by pixel:
// pages of 8 rows, one byte per column, the top row in bit 0, black is a set
// bit.
QByteArray verticalPayload(const QImage &picture)
{
    QByteArray hex;
    for (int page = 0; page < (picture.height() + 7) / 8; ++page) {
        for (int x = 0; x < picture.width(); ++x) {
            int byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int y = page * 8 + bit;
                if (y < picture.height() && qGray(picture.pixel(x, y)) < 128)
                    byte |= 1 << bit;
            }
            hex += QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
        }
    }
    return hex + "\r\n";
}

QImage shownPicture()
{
    return canvas().image();
}

// Puts a black square on the clipboard and pastes it into the floating box.
void pasteBlackSquare(int side)
{
    QGuiApplication::clipboard()->setImage(blackPicture(side, side));
    QTRY_VERIFY(ImageForm->mmiPaste->isEnabled());
    ImageForm->mmiPaste->trigger();
    QVERIFY(ImageForm->PasteActive);
    QVERIFY(ImageForm->pbPasteBox->isVisible());
}

// Clicks the main window's buttons of these names, in order.
std::function<void()> clicking(const QStringList &buttons)
{
    return [buttons] {
        for (const QString &name : buttons) {
            auto *button = ImageForm->findChild<QAbstractButton *>(name);
            if (!button)
                qFatal("no button %s", qPrintable(name));
            click(button);
        }
    };
}

int blackPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 128;
    return count;
}

} // namespace

Q_DECLARE_METATYPE(std::function<void()>)

class TestScenarios : public QObject
{
    Q_OBJECT

private slots:
    void typicalRoadWithDrawing();
    void replacingThePictureInTheEnlargedView_data();
    void replacingThePictureInTheEnlargedView();
    void floatingBoxIsNotInThePictureUntilDropped_data();
    void floatingBoxIsNotInThePictureUntilDropped();
    void onlyPressesOnThePictureCountAsChanges_data();
    void onlyPressesOnThePictureCountAsChanges();
};

// Open, draw, save a copy, select, convert, write to the EEPROM over a line,
// close: each area sees what the one before it left.
void TestScenarios::typicalRoadWithDrawing()
{
    PseudoTerminal line;
    QVERIFY(line.isOpen());
    AppHarness app;
    const QString road = openPicture(app, filledPicture(24, 16, Qt::white), QStringLiteral("road.bmp"));
    QCOMPARE(ImageForm->CurrentFileName, road);
    QVERIFY(!ImageForm->Modified);

    drag({{2, 5}, {12, 5}, {20, 5}});
    QVERIFY(ImageForm->Modified);
    QCOMPARE(shownPicture().pixel(10, 5), qRgb(0, 0, 0));

    // A saved copy does not rename the picture the outputs are named after.
    app.dialogs().savePictureReplies << app.path(QStringLiteral("copy"));
    click(ImageForm->btnBMPSave);
    QVERIFY(!ImageForm->Modified);
    const QImage savedCopy = bmp::read(app.path(QStringLiteral("copy.bmp")));
    QCOMPARE(savedCopy, shownPicture());
    QCOMPARE(ImageForm->CurrentFileName, road);

    // The marquee is drawn into the picture, so the conversion takes it along.
    click(ImageForm->EditSelect);
    drag({{1, 8}, {6, 10}, {12, 14}});
    QVERIFY(ImageForm->MarqueeShown);
    QVERIFY(ImageForm->Modified);
    QVERIFY(blackPixels(shownPicture()) > blackPixels(savedCopy));

    click(ImageForm->ConvertBtn);
    const QString base = app.path(QStringLiteral("road"));
    QCOMPARE(ImageForm->PayloadFileName, base + ".eep");
    QCOMPARE(readFile(base + ".eep"), verticalPayload(shownPicture()));
    QVERIFY(readFile(base + ".bas").startsWith((';' + road + " (24 x 16)\r\n").toLocal8Bit()));
    QVERIFY(!QFile::exists(app.path(QStringLiteral("copy.eep"))));
    QVERIFY(ImageForm->btnEepSave->isEnabled());

    ImageForm->ComPort1.setPort(line.portName());
    click(ImageForm->btnComOpen);
    QVERIFY(ImageForm->ComPort1.connected());
    typeOver(ImageForm->edEepAddr, QStringLiteral("$100"));
    const QString before = logTimeStampLine(QDateTime::currentDateTime());
    click(ImageForm->btnEepSave);
    const QString after = logTimeStampLine(QDateTime::currentDateTime());

    QByteArray payload = verticalPayload(shownPicture());
    payload.chop(2);
    const QByteArray command = "@24001000030]" + payload;
    QCOMPARE(line.read(command.size(), 1s) + line.readUntilQuiet(50ms), command);
    const QStringList log = EepromLog->memLog->toPlainText().split(u'\n');
    QCOMPARE(log.size(), 4);
    QVERIFY2(log[1] == before || log[1] == after, qPrintable(log[1]));
    QCOMPARE(log[2], QStringLiteral("File: %1 Res:24x16 Bytes: 48 Addr: 0100 to 012F").arg(road));
    QCOMPARE(readFile(app.path(QStringLiteral("eeprom.log"))), (log.join("\r\n")).toLocal8Bit());

    // The selection after the save is an unsaved change: closing asks.
    app.dialogs().confirmReplies << Reply::No;
    click(ImageForm->btnExit);
    QCOMPARE(app.dialogs().asked.filter(QStringLiteral("confirm:")), QStringList{ChangedQuestion});
    QVERIFY(!ImageForm->isVisible());
    QVERIFY(QFile::exists(app.path(QStringLiteral("vedivido.ini"))));
    QCOMPARE(bmp::read(app.path(QStringLiteral("copy.bmp"))), savedCopy);
    QCOMPARE(app.dialogs().shown(QStringLiteral("error")), QStringList{});
}

void TestScenarios::replacingThePictureInTheEnlargedView_data()
{
    QTest::addColumn<bool>("viaNew");
    QTest::newRow("open") << false;
    QTest::newRow("new") << true;
}

// Open and New fit the frame to the new picture and leave the view switch
// alone; the picture then shows, and is drawn on, pixel for pixel.
void TestScenarios::replacingThePictureInTheEnlargedView()
{
    QFETCH(bool, viaNew);
    AppHarness app;
    click(ImageForm->btnZoom);
    QCOMPARE(ImageForm->Panel1->size(), QSize(420, 240));

    if (viaNew) {
        newPicture(128, 64, QStringLiteral("fresh"));
        QCOMPARE(ImageForm->CurrentFileName, QStringLiteral("fresh.bmp"));
        QCOMPARE(ImageForm->BmpWidth, 128);
        QCOMPARE(ImageForm->BmpHeight, 64);
    } else {
        openPicture(app, filledPicture(128, 64, Qt::white), QStringLiteral("small.bmp"));
    }
    QCOMPARE(ImageForm->Panel1->size(), QSize(132, 68));
    QCOMPARE(picture()->geometry(), QRect(2, 2, 128, 64));
    QVERIFY(picture()->stretch());
    QCOMPARE(ImageForm->btnZoom->text(), QStringLiteral("Normal"));

    drag({{10, 30}, {30, 30}, {50, 30}});
    const QImage shown = picture()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), QSize(128, 64));
    for (const QPoint at : {QPoint(10, 30), QPoint(49, 30)}) {
        QCOMPARE(shownPicture().pixel(at), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(at), qRgb(0, 0, 0));
    }
    QCOMPARE(shownPicture().pixel(50, 30), qRgb(255, 255, 255));
    QCOMPARE(shown, shownPicture());

    click(ImageForm->btnZoom);
    QCOMPARE(ImageForm->Panel1->size(), QSize(132, 68));
    QVERIFY(!picture()->stretch());
    QCOMPARE(ImageForm->btnZoom->text(), QStringLiteral("&ZoomView"));
    QCOMPARE(app.dialogs().shown(QStringLiteral("error")), QStringList{});
}

void TestScenarios::floatingBoxIsNotInThePictureUntilDropped_data()
{
    QTest::addColumn<bool>("viaNew");
    QTest::newRow("open under the box") << false;
    QTest::newRow("new under the box") << true;
}

// The box floats above the picture: conversion and save read the picture
// beneath it; a new picture leaves it floating, and the next press drops it
// into that picture.
void TestScenarios::floatingBoxIsNotInThePictureUntilDropped()
{
    QFETCH(bool, viaNew);
    AppHarness app;
    pasteBlackSquare(8);

    click(ImageForm->ConvertBtn);
    QCOMPARE(readFile(ImageForm->PayloadFileName), verticalPayload(filledPicture(256, 128, Qt::white)));
    app.dialogs().savePictureReplies << app.path(QStringLiteral("beneath.bmp"));
    click(ImageForm->btnBMPSave);
    QCOMPARE(bmp::read(app.path(QStringLiteral("beneath.bmp"))), filledPicture(256, 128, Qt::white));

    if (viaNew)
        newPicture(32, 16, QStringLiteral("fresh"));
    else
        openPicture(app, filledPicture(32, 16, Qt::white), QStringLiteral("next.bmp"));
    QCOMPARE(shownPicture(), filledPicture(32, 16, Qt::white));
    QVERIFY(ImageForm->PasteActive);
    QVERIFY(ImageForm->pbPasteBox->isVisible());
    QVERIFY(!ImageForm->Modified);

    clickAt({20, 12});
    QVERIFY(!ImageForm->PasteActive);
    QVERIFY(ImageForm->Modified);
    QImage expected = filledPicture(32, 16, Qt::white);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            expected.setPixel(x, y, qRgb(0, 0, 0));
    QCOMPARE(shownPicture(), expected);
    click(ImageForm->ConvertBtn);
    QCOMPARE(readFile(ImageForm->PayloadFileName), verticalPayload(expected));
    QCOMPARE(app.dialogs().shown(QStringLiteral("error")), QStringList{});
}

void TestScenarios::onlyPressesOnThePictureCountAsChanges_data()
{
    QTest::addColumn<std::function<void()>>("command");
    QTest::addColumn<bool>("pressedFirst");
    QTest::addColumn<bool>("changed");
    const auto rows = [](const char *name, const std::function<void()> &command, bool fromUnchanged, bool fromChanged) {
        QTest::addRow("%s, unchanged before", name) << command << false << fromUnchanged;
        QTest::addRow("%s, changed before", name) << command << true << fromChanged;
    };
    rows("convert vert", clicking({"ConvertBtn"}), false, true);
    rows("convert horiz", clicking({"Button1"}), false, true);
    rows("zoom and back", clicking({"btnZoom", "btnZoom"}), false, true);
    rows("image clear", clicking({"btnClear"}), false, true);
    rows("tool, pen and brush buttons", clicking({"RectangleButton", "DotPen", "ClearBrush"}), false, true);
    rows("arming text", clicking({"TextButton"}), false, true);
    rows("paste", [] { pasteBlackSquare(4); }, false, true);
    rows("save", clicking({"btnBMPSave"}), false, false);
    rows("press on the picture", [] { clickAt({40, 40}); }, true, true);
    rows("right press on the picture", [] { clickAt({40, 40}, Qt::RightButton); }, true, true);
}

// `Modified`, set by nothing but a press on the picture, decides whether
// closing asks; the other areas' commands leave it as they find it.
void TestScenarios::onlyPressesOnThePictureCountAsChanges()
{
    QFETCH(std::function<void()>, command);
    QFETCH(bool, pressedFirst);
    QFETCH(bool, changed);
    AppHarness app;
    if (pressedFirst)
        clickAt({100, 100});
    QCOMPARE(ImageForm->Modified, pressedFirst);
    app.dialogs().savePictureReplies << app.path(QStringLiteral("saved.bmp"));
    command();
    QCOMPARE(ImageForm->Modified, changed);

    app.dialogs().confirmReplies << Reply::Cancel;
    click(ImageForm->btnExit);
    QCOMPARE(app.dialogs().asked.contains(ChangedQuestion), changed);
    QCOMPARE(ImageForm->isVisible(), changed);
    QCOMPARE(QFile::exists(app.path(QStringLiteral("vedivido.ini"))), !changed);
}

QTEST_MAIN(TestScenarios)
#include "tst_scenarios.moc"
