/*
 * Runs the program's send commands against a pseudo-terminal and checks the exact bytes that reach
 * the far end, the dialogs shown and the entry added to the transaction log. A typical test builds
 * a Bench, opens a picture, converts it into a payload file, opens the port, types into fields and
 * clicks a send button. A write command is a short header followed by the first line of that
 * payload file. The forms are reached through globals such as ImageForm and EepromLog, so the
 * tests create their Bench before touching them.
 */
#include "app/ImageWin.h"
#include "app/NewBmpDlg.h"
#include "link/LogEntry.h"
#include "link/ViewLog.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Controls.h"
#include "tests/support/Files.h"
#include "tests/support/OpenPicture.h"
#include "tests/support/PseudoTerminal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <functional>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The layout decides how the header counts the size. For a 128x64 picture Vertical sends 80 08,
// 128 columns by 64 / 8 bands, while Horizontal sends 10 40, 128 / 8 bytes by 64 rows.
enum class Layout { Vertical, Horizontal };

// The 23 blanks belong to the line, and the log comparisons are exact, so they count.
const QString TitleLine = QString(23, u' ') + QStringLiteral("Eeprom Transaction Log");
// Looked up in the harness folder. Tests of commands that must not log check that this file has
// not appeared there.
const QString LogName = QStringLiteral("eeprom.log");
// Software flow control: a terminal line that honours these characters stops its output on XOFF
// and resumes on XON.
const char Xoff = 0x13;
const char Xon = 0x11;

// Opens a picture of the given size with a pattern that gives varied bytes.
void openPatternPicture(AppHarness &harness, QSize size, const QString &name = QStringLiteral("logo.bmp"))
{
    QImage picture(size, QImage::Format_RGB32);
    // Black falls on x = 0, 5, 10 in row 0 and on x = 1, 6, 11 in row 1, so the pattern moves one
    // pixel to the right per row.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, (x * 7 + y * 3) % 5 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    const QString path = openPicture(harness, picture, name);
    // The program must have taken the picture as its current one. A failed check marks the test as
    // failed but returns from this helper, not from the test that called it.
    QCOMPARE(ImageForm->CurrentFileName, path);
}

// The enabled LCD button is taken as the sign that the conversion went through.
void convert(Layout layout)
{
    click(layout == Layout::Vertical ? ImageForm->ConvertBtn : ImageForm->Button1);
    QVERIFY(ImageForm->btnWrLCD->isEnabled());
}

QByteArray payloadLine()
{
    // The commands carry the first line of the payload file without its CR LF, so the expected
    // bytes are cut at the same place.
    QByteArray line = readFile(ImageForm->PayloadFileName);
    line.truncate(line.indexOf("\r\n"));
    return line;
}

// A final line end yields an empty last string, so five finished lines split into six elements.
QStringList logLines()
{
    return EepromLog->memLog->toPlainText().split(u'\n');
}

// The program's serial line ends at a pseudo-terminal; the test is the far end.
struct Bench
{
    // Declared before the harness and therefore destroyed after it: the far end still exists while
    // the harness is taken down.
    PseudoTerminal line;
    AppHarness harness;

    // The port name must be set before the click, because the click opens the port by that name.
    void openPort()
    {
        QVERIFY(line.isOpen());
        ImageForm->ComPort1.setPort(line.portName());
        click(ImageForm->btnComOpen);
        QVERIFY(ImageForm->ComPort1.connected());
    }

    // What arrives at the far end, and nothing after it.
    QByteArray arrived(qsizetype count)
    {
        // Waits for the expected count first, then adds what still comes in before 50 ms of quiet.
        // A command that is too long thus fails the comparison instead of leaving its tail for the
        // next read.
        QByteArray bytes = line.read(count, 1s);
        bytes += line.readUntilQuiet(50ms);
        return bytes;
    }

    // shown() picks the dialogs of one kind and gives their bare text, whereas the asked list has
    // the kind in front, as in "message: Com Port not open!".
    QStringList errors() { return harness.dialogs().shown(QStringLiteral("error")); }
    QStringList messages() { return harness.dialogs().shown(QStringLiteral("message")); }
};

}

// Lets the columns of the test tables hold these types. The macro specialises a Qt template, so it
// stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Layout)
Q_DECLARE_METATYPE(std::function<void()>)

class TestSend : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests. A slot ending in _data is called first and fills
    // the table, and its partner then runs once per row.
    void commandsArriveWhole_data();
    void commandsArriveWhole();
    void eepToLcdWithoutConversion();
    void emptyPayloadSendsHeaderAlone();
    void barePayloadNameFollowsWorkingDirectory();
    void newPictureSizeBeforeNextConversion();
    void refusals_data();
    void refusals();

    // From here on the subject is the log entry that an EEPROM write adds, or must not add.
    void twoEepWritesAddFourLines();
    void logEntryAddresses_data();
    void logEntryAddresses();
    void entryAfterTypedTextStartsOnNewLine();
    void failedLogSaveKeepsEntry();
    void writeCutByTimeoutIsReported();
};

void TestSend::commandsArriveWhole_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<bool>("eepWrite");
    // These edits run on the open form just before the click; header is what they should make of
    // the command up to the payload.
    QTest::addColumn<std::function<void()>>("fields");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("length"); // 0: not pinned here

    const QSize lcd(128, 64);
    const std::function<void()> defaults = [] {};
    // The table is filled before a Bench exists, so a row stores a member pointer and looks up
    // ImageForm when it is run. The inner lambda copies its values because it outlives this call.
    const auto typed = [](QLineEdit *TImageForm::*field, const QString &text) {
        return std::function<void()>([=] { typeOver(ImageForm->*field, text); });
    };
    // After the start character comes the command digit, 0 here; the last digits before ] are the
    // size. 13 header characters plus 1024 bytes at two characters each make 2061.
    QTest::newRow("write lcd vertical") << lcd << Layout::Vertical << false << defaults
                                        << QByteArray("@04000008008]") << 2061;
    // The tick changes the command digit from 0 to 1 and leaves the rest of the header alone.
    QTest::newRow("clear first") << lcd << Layout::Vertical << false
                                 << std::function<void()>([] { click(ImageForm->cbCLR); })
                                 << QByteArray("@14000008008]") << 2061;
    QTest::newRow("write lcd horizontal") << lcd << Layout::Horizontal << false << defaults
                                          << QByteArray("@04000001040]") << 0;
    // Command 2 has a four-digit address and a four-digit byte count where command 0 has position
    // and size: 0000 and 0400, which is 128 * 64 / 8 = 1024.
    QTest::newRow("eep write at 0") << lcd << Layout::Vertical << true << defaults << QByteArray("@24000000400]")
                                    << 2061;
    // A leading $ marks hexadecimal, so this goes out as 0400. The next row types 400 without it,
    // which is read as decimal and goes out as 0190.
    QTest::newRow("eep write at $400") << lcd << Layout::Vertical << true
                                       << typed(&TImageForm::edEepAddr, QStringLiteral("$400"))
                                       << QByteArray("@24004000400]") << 2061;
    QTest::newRow("eep write at 400") << lcd << Layout::Vertical << true
                                      << typed(&TImageForm::edEepAddr, QStringLiteral("400"))
                                      << QByteArray("@24001900400]") << 2061;
    // Two digits are a minimum, not a limit: 256 goes out as 100 and makes the header 14
    // characters long. The payload is 256 * 128 / 8 = 4096 bytes, or 8192 characters.
    QTest::newRow("three-digit width") << QSize(256, 128) << Layout::Vertical << false << defaults
                                       << QByteArray("@040000010010]") << 14 + 8192;
    // A negative value goes out as its 32-bit pattern, eight digits instead of two, so the header
    // grows from 13 to 19 characters.
    QTest::newRow("x of -1") << lcd << Layout::Vertical << false << typed(&TImageForm::edLcdX, QStringLiteral("-1"))
                             << QByteArray("@040FFFFFFFF008008]") << 19 + 2048;
    // The header counts 10 / 8 = 1 band, while the payload covers the ten rows in two bands: 10
    // columns * 2 bands = 20 bytes, or 40 characters.
    QTest::newRow("10x10 write lcd") << QSize(10, 10) << Layout::Vertical << false << defaults
                                     << QByteArray("@04000000A01]") << 13 + 40;
    // The byte count is 10 * 10 / 8 = 12, sent as 000C; the payload keeps its 40 characters.
    QTest::newRow("10x10 eep write") << QSize(10, 10) << Layout::Vertical << true << defaults
                                     << QByteArray("@2400000000C]") << 13 + 40;
    // Blanks around the start character are dropped and an empty delimiter adds nothing, which
    // leaves 12 header characters.
    QTest::newRow("padded start, empty delimiter") << lcd << Layout::Vertical << false
                                                   << std::function<void()>([] {
                                                          typeOver(ImageForm->edStartChr, QStringLiteral("  @ "));
                                                          typeOver(ImageForm->edTxDelim, QString());
                                                      })
                                                   << QByteArray("@04000008008") << 12 + 2048;
    // Without a start character the command begins at its digit 2.
    QTest::newRow("empty start") << lcd << Layout::Vertical << true
                                 << typed(&TImageForm::edStartChr, QString()) << QByteArray("24000000400]")
                                 << 12 + 2048;
}

void TestSend::commandsArriveWhole()
{
    QFETCH(QSize, size);
    QFETCH(Layout, layout);
    QFETCH(bool, eepWrite);
    QFETCH(std::function<void()>, fields);
    QFETCH(QByteArray, header);
    QFETCH(int, length);

    Bench bench;
    openPatternPicture(bench.harness, size);
    convert(layout);
    bench.openPort();
    fields();
    click(eepWrite ? ImageForm->btnEepSave : ImageForm->btnWrLCD);

    // The payload is read back from disk, so the comparison covers what the conversion really
    // wrote.
    const QByteArray expected = header + payloadLine();
    if (length)
        QCOMPARE(expected.size(), length);
    QCOMPARE(bench.arrived(expected.size()), expected);
    QCOMPARE(bench.errors(), QStringList{});
    QCOMPARE(ImageForm->edOutBuff->text(), QString::number(expected.size()));
    // The port's output size follows the command, rounded down to an even number: 2061 gives 2060,
    // while 8206 stays.
    QCOMPARE(ImageForm->ComPort1.outputSize(), expected.size() & ~1);
    // The send reopens the port on its way, so it must be shown to end up open.
    QVERIFY(ImageForm->ComPort1.connected());
}

void TestSend::eepToLcdWithoutConversion()
{
    Bench bench;
    bench.openPort();
    // x = 128 and y = 8 become the 80 and 08 at the end of the header, after the address 0000.
    // Zero in either field would be refused.
    typeOver(ImageForm->edLcdX, QStringLiteral("128"));
    typeOver(ImageForm->edLcdY, QStringLiteral("8"));
    const QString log = EepromLog->memLog->toPlainText();
    click(ImageForm->btnEepReead);
    QCOMPARE(bench.arrived(13), QByteArray("@34000008008]"));
    QCOMPARE(ImageForm->edOutBuff->text(), QStringLiteral("13"));
    QCOMPARE(bench.harness.dialogs().asked, QStringList{});
    // Only EepWrite touches the log.
    QCOMPARE(EepromLog->memLog->toPlainText(), log);
    QVERIFY(!QFileInfo::exists(bench.harness.path(LogName)));
}

void TestSend::emptyPayloadSendsHeaderAlone()
{
    Bench bench;
    openPatternPicture(bench.harness, QSize(128, 64));
    convert(Layout::Vertical);
    // Emptied after the conversion, so there is nothing to append. The EEPROM command still
    // announces 0400 bytes, because that count comes from the conversion and not from the file.
    writeFile(ImageForm->PayloadFileName, {});
    bench.openPort();
    click(ImageForm->btnWrLCD);
    QCOMPARE(bench.arrived(13), QByteArray("@04000008008]"));
    click(ImageForm->btnEepSave);
    QCOMPARE(bench.arrived(13), QByteArray("@24000000400]"));
    QCOMPARE(ImageForm->edOutBuff->text(), QStringLiteral("13"));
}

// A new picture that was never on disk names its files without a folder.
void TestSend::barePayloadNameFollowsWorkingDirectory()
{
    Bench bench;
    newPicture(16, 8, QStringLiteral("fresh"));
    convert(Layout::Vertical);
    QCOMPARE(ImageForm->PayloadFileName, QStringLiteral("fresh.eep"));
    bench.openPort();

    QTemporaryDir elsewhere;
    // The second line must not be sent: 13 header characters plus ABCD make the 17 expected below.
    writeFile(elsewhere.filePath("fresh.eep"), "ABCD\r\nEF\r\n");
    // The relative name is resolved at the click, so changing the working directory changes which
    // file is sent.
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    click(ImageForm->btnWrLCD);
    QCOMPARE(bench.arrived(17), QByteArray("@04000001001]ABCD"));

    QTemporaryDir empty;
    // With no fresh.eep in the current folder the command is refused, and not even a header goes
    // out.
    QVERIFY(QDir::setCurrent(empty.path()));
    click(ImageForm->btnEepSave);
    QCOMPARE(bench.messages(), QStringList{QStringLiteral("File Does not exist!")});
    QCOMPARE(bench.line.readUntilQuiet(), QByteArray());
}

// The dialog sets the size the commands send; payload, byte count and the
// picture named in the log stay those of the last conversion.
void TestSend::newPictureSizeBeforeNextConversion()
{
    Bench bench;
    openPatternPicture(bench.harness, QSize(128, 64));
    convert(Layout::Vertical);
    // newPicture() does not convert, so this line stays the payload for both commands below.
    const QByteArray payload = payloadLine();
    newPicture(16, 8, QStringLiteral("fresh"));
    bench.openPort();

    click(ImageForm->btnWrLCD);
    QCOMPARE(bench.arrived(13 + payload.size()), "@04000001001]" + payload);
    click(ImageForm->btnEepSave);
    QCOMPARE(bench.arrived(13 + payload.size()), "@24000000400]" + payload);
    // Index 2 is the detail line of the first entry, after the title and the time stamp. The end
    // address is 0000 + 1024 - 1 = 03FF.
    QCOMPARE(logLines().value(2), QStringLiteral("File: %1 Res:16x8 Bytes: 1024 Addr: 0000 to 03FF")
                                      .arg(bench.harness.path("logo.bmp")));
}

// Many rows set up several obstacles at once to pin the order of the checks: the one named in
// asked has to win. For the two write commands unreadable numbers come first, then the closed
// port, then the missing payload file.
void TestSend::refusals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<bool>("payloadMissing");
    QTest::addColumn<QStringList>("fields"); // object name, text, ...
    QTest::addColumn<QString>("asked");

    const QString closed = QStringLiteral("message: Com Port not open!");
    const QString noFile = QStringLiteral("message: File Does not exist!");
    const QString noPosition = QStringLiteral("message: Lcd X and Y values must be set first!");
    const auto invalid = [](const char *text) {
        return QStringLiteral("error: '%1' is not a valid integer value.").arg(QLatin1String(text));
    };
    // Nonzero values get past the position check, so that the later checks have their turn.
    const QStringList xy{"edLcdX", "1", "edLcdY", "1"};

    QTest::newRow("write lcd: closed port before missing payload")
        << "btnWrLCD" << false << true << QStringList{} << closed;
    QTest::newRow("eep write: closed port before missing payload")
        << "btnEepSave" << false << true << QStringList{} << closed;
    QTest::newRow("write lcd: missing payload") << "btnWrLCD" << true << true << QStringList{} << noFile;
    QTest::newRow("eep write: missing payload") << "btnEepSave" << true << true << QStringList{} << noFile;
    QTest::newRow("eep to lcd: x at 0 before closed port")
        << "btnEepReead" << false << false << QStringList{} << noPosition;
    QTest::newRow("eep to lcd: y at 0") << "btnEepReead" << true << false << QStringList{"edLcdX", "5", "edLcdY", "0"}
                                        << noPosition;
    // x is tested for zero before y is read; otherwise y? would be reported as a bad number.
    QTest::newRow("eep to lcd: x at 0 before bad y")
        << "btnEepReead" << true << false << QStringList{"edLcdX", "0", "edLcdY", "y?"} << noPosition;
    QTest::newRow("eep to lcd: closed port") << "btnEepReead" << false << false << xy << closed;
    QTest::newRow("write lcd: bad buffer before bad x, closed port")
        << "btnWrLCD" << false << true << QStringList{"edMCUBuff", "b?", "edLcdX", "x?"} << invalid("b?");
    QTest::newRow("write lcd: bad x before bad y")
        << "btnWrLCD" << false << false << QStringList{"edLcdX", "x?", "edLcdY", "y?"} << invalid("x?");
    QTest::newRow("eep write: bad address before bad buffer, closed port")
        << "btnEepSave" << false << true << QStringList{"edEepAddr", "a?", "edMCUBuff", "b?"} << invalid("a?");
    QTest::newRow("eep to lcd: bad x before bad y")
        << "btnEepReead" << true << false << QStringList{"edLcdX", "x?", "edLcdY", "y?"} << invalid("x?");
    QTest::newRow("eep to lcd: bad address before bad buffer, closed port")
        << "btnEepReead" << false << false << xy + QStringList{"edEepAddr", "a?", "edMCUBuff", "b?"}
        << invalid("a?");
    // Letters after the digits make the number invalid; hexadecimal needs the leading $.
    QTest::newRow("eep to lcd: bad buffer") << "btnEepReead" << true << false
                                            << xy + QStringList{"edMCUBuff", "64h"} << invalid("64h");
}

void TestSend::refusals()
{
    QFETCH(QString, button);
    QFETCH(bool, portOpen);
    QFETCH(bool, payloadMissing);
    QFETCH(QStringList, fields);
    QFETCH(QString, asked);

    Bench bench;
    openPatternPicture(bench.harness, QSize(128, 64));
    convert(Layout::Vertical);
    if (payloadMissing)
        QVERIFY(QFile::remove(ImageForm->PayloadFileName));
    if (portOpen)
        bench.openPort();
    // fields holds pairs of object name and new text, hence the step of two.
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2)
        typeOver(ImageForm->findChild<QLineEdit *>(fields[i]), fields[i + 1]);

    // Dialogs from before the click are left out, so the comparison demands exactly one new
    // dialog.
    const qsizetype askedBefore = bench.harness.dialogs().asked.size();
    const QString log = EepromLog->memLog->toPlainText();
    click(ImageForm->findChild<QPushButton *>(button));
    QCOMPARE(bench.harness.dialogs().asked.mid(askedBefore), QStringList{asked});
    // 8096 is what the field shows while nothing has been sent; a refusal must not replace it with
    // a count.
    QCOMPARE(ImageForm->edOutBuff->text(), QStringLiteral("8096"));
    QCOMPARE(ImageForm->ComPort1.connected(), portOpen);
    if (portOpen)
        QCOMPARE(bench.line.readUntilQuiet(), QByteArray());
    QCOMPARE(EepromLog->memLog->toPlainText(), log);
    QVERIFY(!QFileInfo::exists(bench.harness.path(LogName)));
}

void TestSend::twoEepWritesAddFourLines()
{
    Bench bench;
    openPatternPicture(bench.harness, QSize(128, 64));
    convert(Layout::Vertical);
    bench.openPort();
    const QString detail =
        QStringLiteral("File: %1 Res:128x64 Bytes: 1024 Addr: 0000 to 03FF").arg(bench.harness.path("logo.bmp"));

    QStringList expected{TitleLine};
    for (int write = 0; write < 2; ++write) {
        // The clock may tick during the click, so the entry may carry the time from just before or
        // just after it.
        const QString before = logTimeStampLine(QDateTime::currentDateTime());
        click(ImageForm->btnEepSave);
        const QString after = logTimeStampLine(QDateTime::currentDateTime());
        QCOMPARE(bench.arrived(2061).size(), 2061);
        // expected grows by two lines per round, so its size is the index of the new stamp: 1,
        // then 3.
        const QString stamp = logLines().value(expected.size());
        QVERIFY2(stamp == before || stamp == after, qPrintable(stamp));
        expected << stamp << detail;
    }
    // The entry ends with a line end here, which gives an empty last string in the window and a
    // closing CR LF in the file.
    QCOMPARE(logLines(), expected + QStringList{QString()});
    QCOMPARE(readFile(bench.harness.path(LogName)), (expected.join("\r\n") + "\r\n").toLocal8Bit());
    QVERIFY(!EepromLog->isVisible());
}

void TestSend::logEntryAddresses_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("detail");
    // The last address is start plus count minus one: 0400 + 1024 - 1 = 07FF hexadecimal.
    QTest::newRow("hex address") << QSize(128, 64) << "$400" << "Res:128x64 Bytes: 1024 Addr: 0400 to 07FF";
    // 2 * 3 / 8 leaves no whole byte, and 0 + 0 - 1 is printed as eight F digits.
    QTest::newRow("no whole byte") << QSize(2, 3) << "0000" << "Res:2x3 Bytes: 0 Addr: 0000 to FFFFFFFF";
}

void TestSend::logEntryAddresses()
{
    QFETCH(QSize, size);
    QFETCH(QString, address);
    QFETCH(QString, detail);
    Bench bench;
    openPatternPicture(bench.harness, size);
    convert(Layout::Vertical);
    bench.openPort();
    typeOver(ImageForm->edEepAddr, address);
    click(ImageForm->btnEepSave);
    QCOMPARE(bench.errors(), QStringList{});
    QCOMPARE(logLines().value(2), QStringLiteral("File: %1 %2").arg(bench.harness.path("logo.bmp"), detail));
}

void TestSend::entryAfterTypedTextStartsOnNewLine()
{
    Bench bench;
    writeFile(bench.harness.path(LogName), "title\r\n");
    // Called by hand to load the file just written, because the harness had shown the window
    // before it existed.
    ImageForm->FormShow();
    newPicture(16, 8, QStringLiteral("fresh"));
    convert(Layout::Vertical);
    bench.openPort();

    click(ImageForm->btnViewLog);
    EepromLog->memLog->setFocus();
    EepromLog->memLog->moveCursor(QTextCursor::End);
    QTest::keyClicks(EepromLog->memLog, QStringLiteral("note"));
    click(ImageForm->btnEepSave);

    // title, note, stamp and detail. The entry breaks the unfinished line first, and here neither
    // the window nor the file ends with a line end.
    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.mid(0, 2), (QStringList{"title", "note"}));
    QCOMPARE(lines[3], QStringLiteral("File: fresh.bmp Res:16x8 Bytes: 16 Addr: 0000 to 000F"));
    QCOMPARE(readFile(bench.harness.path(LogName)), lines.join("\r\n").toLocal8Bit());
}

void TestSend::failedLogSaveKeepsEntry()
{
    Bench bench;
    openPatternPicture(bench.harness, QSize(128, 64));
    convert(Layout::Vertical);
    bench.openPort();
    // A folder under the log's name makes creating the file fail, while the command itself goes
    // out whole.
    QVERIFY(QDir(bench.harness.dir()).mkdir(LogName));
    const qsizetype linesBefore = logLines().size();
    click(ImageForm->btnEepSave);
    QCOMPARE(bench.arrived(2061).size(), 2061);
    QCOMPARE(bench.errors(), QStringList{QStringLiteral("Cannot create file %1.").arg(bench.harness.path(LogName))});
    // The stamp and the detail line stay in the window although they could not be saved.
    QCOMPARE(logLines().size(), linesBefore + 2);
    QVERIFY(logLines().join(u'\n').contains(QStringLiteral("Bytes: 1024 Addr: 0000 to 03FF")));
}

// The far end holds the line with XOFF once the send has reopened the port,
// and reads nothing: the write time-out ends the send.
void TestSend::writeCutByTimeoutIsReported()
{
    Bench bench;
    openPatternPicture(bench.harness, QSize(128, 64));
    convert(Layout::Vertical);
    typeOver(ImageForm->edWTO, QStringLiteral("0")); // bound: 0 ms per character + 1000 ms
    bench.openPort();

    const QString log = EepromLog->memLog->toPlainText();
    bool held = false;
    // Connected after openPort(), so the first opening seen here is the one made by the send. held
    // keeps a later opening from sending XOFF again.
    connect(&ImageForm->ComPort1, &ComPort::connectionChanged, this, [&](bool open) {
        if (!open || held)
            return;
        held = bench.line.write(QByteArray(1, Xoff));
        std::this_thread::sleep_for(100ms); // the line discipline takes the XOFF in
    });
    QElapsedTimer clock;
    clock.start();
    click(ImageForm->btnEepSave);
    const qint64 elapsed = clock.elapsed();
    QVERIFY(held);
    // The lower bound is the 1000 ms time-out; the upper one leaves room for the 100 ms pause in
    // the handler and a slow machine.
    QVERIFY2(elapsed >= 1000 && elapsed < 3000, qPrintable(QString::number(elapsed)));
    QCOMPARE(bench.errors(), QStringList{QStringLiteral("Write timed out: 0 of 2061 characters sent.")});
    // A write that was cut off must leave no entry, neither in the window nor on disk.
    QCOMPARE(EepromLog->memLog->toPlainText(), log);
    QVERIFY(!QFileInfo::exists(bench.harness.path(LogName)));

    // Nothing of the cut command follows once the line is released.
    QVERIFY(bench.line.write(QByteArray(1, Xon)));
    QCOMPARE(bench.line.readUntilQuiet(), QByteArray());
}

// The class with Q_OBJECT is defined in this .cpp file, so its moc code has to be included at the
// end.
QTEST_MAIN(TestSend)
#include "tst_send.moc"
