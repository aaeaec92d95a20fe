/*
 * Checks how typed fields and picture sizes become command strings, and how log lines are built,
 * read from disk and saved. Most tests come in pairs: a _data slot fills a table, and the slot of
 * the same name runs once for each row and compares with that row's expected values. The command
 * test chains textField, parseInteger, the size helpers and one of the builders, so a change in
 * any of them can show up there. The file tests share no state, as each works in a temporary
 * directory of its own.
 */
#include "link/CommandBuilder.h"
#include "link/LogEntry.h"
#include "link/LogText.h"
#include "platform/NumberText.h"
#include "tests/support/ErrorText.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Selects the builder that commands() calls for a row. In the expected strings the digit after the
// start text tells them apart: 0 or 1 for WriteLcd, 2 for EepWrite, 3 for EepToLcd.
enum class Command { WriteLcd, EepWrite, EepToLcd };

}

class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    // QTest pairs slots by name, so a test and its _data slot must be renamed together, or the
    // test has no columns to fetch.
    void fieldForms_data();
    void fieldForms();
    void textFields_data();
    void textFields();
    void commands_data();
    void commands();

    void detailLine_data();
    void detailLine();
    void timeStampLine_data();
    void timeStampLine();

    void addingRule_data();
    void addingRule();
    void readingLineEnds_data();
    void readingLineEnds();
    void readingFailures();
    void savingWritesCrLf();
    void savingOverDirectoryFails();
    void failedWriteKeepsPreviousFile();
};

void TestCommands::fieldForms_data()
{
    // byteField pads to two digits and wordField to four, but neither cuts: 0x100 gives 100 as a
    // byte and 0100 as a word. Negative values come out as 32-bit two's complement, so -1 is eight
    // F digits in both forms.
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("byte");
    QTest::addColumn<QString>("word");
    QTest::newRow("zero") << 0 << "00" << "0000";
    QTest::newRow("one digit") << 0xA << "0A" << "000A";
    QTest::newRow("three digits widen") << 0x100 << "100" << "0100";
    QTest::newRow("five digits widen") << 0x12345 << "12345" << "12345";
    QTest::newRow("uppercase") << 0xBEEF << "BEEF" << "BEEF";
    QTest::newRow("minus one") << -1 << "FFFFFFFF" << "FFFFFFFF";
    QTest::newRow("negative") << -256 << "FFFFFF00" << "FFFFFF00";
}

void TestCommands::fieldForms()
{
    QFETCH(int, value);
    QTEST(byteField(value), "byte");
    QTEST(wordField(value), "word");
}

void TestCommands::textFields_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::newRow("default") << "@" << "@";
    QTest::newRow("blanks round") << "  @ " << "@";
    // \x01 is stripped like a blank although Qt does not count it as white space, so
    // QString::trimmed() alone would leave it in place.
    QTest::newRow("controls round") << "\t\x01@]\r\n" << "@]";
    QTest::newRow("inner blank kept") << " ## ab " << "## ab";
    QTest::newRow("all blank") << "   " << "";
    QTest::newRow("empty") << "" << "";
}

void TestCommands::textFields()
{
    QFETCH(QString, typed);
    QTEST(textField(typed), "sent");
}

// Every field as the user types it; the command read through the same
// number and text rules the send buttons use.
void TestCommands::commands_data()
{
    // A row fills all columns even where its command ignores some: EepWrite uses no x, y or clear
    // flag, and EepToLcd uses no picture size.
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("buffer");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("clearFirst");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<QString>("expected");

    // Fixes start, delimiter and buffer size at @, ] and 64, which is sent as hex 40. Rows that
    // vary these three spell out all columns below.
    const auto row = [](const char *name, Command command, const QString &x, const QString &y,
                        const QString &address, bool clear, int w, int h, bool horiz, const QString &expected) {
        QTest::newRow(name) << command << "@" << "]" << "64" << x << y << address << clear << w << h << horiz
                            << expected;
    };
    // Reads as @, 0, buffer 40, x 00, y 00, width 80, height 08, ]. The height is counted in
    // eights: 64 / 8 = 8.
    row("write lcd vertical", Command::WriteLcd, "00", "00", "0000", false, 128, 64, false, "@04000008008]");
    row("write lcd clear first", Command::WriteLcd, "00", "00", "0000", true, 128, 64, false, "@14000008008]");
    // Horizontal divides the other side: 128 / 8 = 16 is sent as 10, and 64 stays whole as 40.
    row("write lcd horizontal", Command::WriteLcd, "00", "00", "0000", false, 128, 64, true, "@04000001040]");
    // After the digit 2 come buffer 40, address 0000 and byte count 0400: 128 * 64 = 8192 pixels,
    // eight to a byte, make 1024.
    row("eep write at 0", Command::EepWrite, "00", "00", "0000", false, 128, 64, false, "@24000000400]");
    // A leading $ marks hex, so $400 is sent as 0400, while plain 400 is decimal and is sent as
    // 0190. A leading zero does not change the base.
    row("eep write hex address", Command::EepWrite, "00", "00", "$400", false, 128, 64, false, "@24004000400]");
    row("eep write decimal address", Command::EepWrite, "00", "00", "400", false, 128, 64, false, "@24001900400]");
    row("eep write padded decimal", Command::EepWrite, "00", "00", "0400", false, 128, 64, false,
        "@24001900400]");
    // x and y are sent undivided here, 128 as 80 and 8 as 08.
    row("eep to lcd", Command::EepToLcd, "128", "8", "0000", false, 0, 0, false, "@34000008008]");
    // Fields have a least width, not a fixed one, so 256 takes three digits and the command grows
    // by one character.
    row("three-digit width", Command::WriteLcd, "00", "00", "0000", false, 256, 128, false, "@040000010010]");
    row("negative x", Command::WriteLcd, "-1", "00", "0000", false, 128, 64, false, "@040FFFFFFFF008008]");
    // Sizes that are no multiple of eight round down: 10 / 8 gives 1, and 100 pixels give 12
    // bytes, sent as 000C.
    row("10x10 write lcd", Command::WriteLcd, "00", "00", "0000", false, 10, 10, false, "@04000000A01]");
    row("10x10 eep write", Command::EepWrite, "00", "00", "0000", false, 10, 10, false, "@2400000000C]");
    row("10x10 horizontal", Command::WriteLcd, "00", "00", "0000", false, 10, 10, true, "@0400000010A]");

    QTest::newRow("padded start") << Command::WriteLcd << "  @ " << "]" << "64" << "00" << "00" << "0000" << false
                                  << 128 << 64 << false << "@04000008008]";
    // A blank start trims to nothing, which leaves the bare digits as the whole command.
    QTest::newRow("empty start and delimiter")
        << Command::EepWrite << " " << "" << "64" << "00" << "00" << "0000" << false << 128 << 64 << false
        << "24000000400";
    // x10 is hex as well, so the address is sent as 0010.
    QTest::newRow("long start and delimiter") << Command::EepToLcd << "<<" << "]]" << "$20" << "1" << "2" << "x10"
                                              << false << 0 << 0 << false << "<<32000100102]]";
}

void TestCommands::commands()
{
    QFETCH(Command, command);
    QFETCH(QString, start);
    QFETCH(QString, delimiter);
    QFETCH(QString, buffer);
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QString, address);
    QFETCH(bool, clearFirst);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, horizontal);
    QFETCH(QString, expected);

    CommandFrame frame;
    frame.start = textField(start);
    frame.delimiter = textField(delimiter);
    frame.bufferSize = parseInteger(buffer);

    QString built;
    switch (command) {
    case Command::WriteLcd:
        built = writeLcdHeader(frame, clearFirst, parseInteger(x), parseInteger(y),
                               commandPictureSize(width, height, horizontal));
        break;
    case Command::EepWrite:
        // The byte count comes from the pixel product alone, so the orientation has no part in it.
        built = eepWriteHeader(frame, parseInteger(address), eepromByteCount(width * height));
        break;
    case Command::EepToLcd:
        built = eepToLcdCommand(frame, parseInteger(address), parseInteger(x), parseInteger(y));
        break;
    }
    QCOMPARE(built, expected);
}

void TestCommands::detailLine_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    // The end address is inclusive, start + bytes - 1, so 1024 bytes from 0 end at 03FF.
    QTest::newRow("default address") << "/img/logo.bmp" << 128 << 64 << 1024 << "0000"
                                     << "File: /img/logo.bmp Res:128x64 Bytes: 1024 Addr: 0000 to 03FF";
    QTest::newRow("hex address") << "/img/logo.bmp" << 128 << 64 << 1024 << "$400"
                                 << "File: /img/logo.bmp Res:128x64 Bytes: 1024 Addr: 0400 to 07FF";
    // 2 * 3 = 6 pixels fill no byte, so the end is 0 + 0 - 1 = -1, printed as FFFFFFFF.
    QTest::newRow("no whole byte") << "/img/dot.bmp" << 2 << 3 << 0 << "0"
                                   << "File: /img/dot.bmp Res:2x3 Bytes: 0 Addr: 0000 to FFFFFFFF";
    QTest::newRow("bare name") << "name.bmp" << 16 << 8 << 16 << "0"
                               << "File: name.bmp Res:16x8 Bytes: 16 Addr: 0000 to 000F";
    QTest::newRow("end widens") << "a.bmp" << 8 << 8 << 8 << "$FFFC"
                                << "File: a.bmp Res:8x8 Bytes: 8 Addr: FFFC to 10003";
    // Chained QString::arg() calls would take the %1 and %2 in the name for placeholders; the name
    // has to come through as it is.
    QTest::newRow("percent in name") << "%1 %2.bmp" << 8 << 8 << 8 << "0"
                                     << "File: %1 %2.bmp Res:8x8 Bytes: 8 Addr: 0000 to 0007";
}

void TestCommands::detailLine()
{
    QFETCH(QString, file);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bytes);
    QFETCH(QString, address);
    // The numbers are given by position, so swapped struct fields would still compile and only the
    // expected text would show it.
    QTEST(logDetailLine({file, width, height, bytes, parseInteger(address)}), "expected");
}

void TestCommands::timeStampLine_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("expected");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QDate day(2024, 3, 7);
    QTest::newRow("us afternoon") << us << QDateTime(day, QTime(14, 5, 9)) << "3/7/24 2:05:09 PM";
    QTest::newRow("german afternoon") << german << QDateTime(day, QTime(14, 5, 9)) << "07.03.24 14:05:09";
    // A time of 00:00:00 is left out of the stamp. Milliseconds do not count, so 999 of them still
    // print the date alone.
    QTest::newRow("midnight") << german << QDateTime(day, QTime(0, 0, 0, 999)) << "07.03.24";
    QTest::newRow("one second past") << german << QDateTime(day, QTime(0, 0, 1)) << "07.03.24 00:00:01";
}

void TestCommands::timeStampLine()
{
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, when);
    QTEST(logTimeStampLine(when, locale), "expected");
}

void TestCommands::addingRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    // After an empty text or a finished line, the new line brings its own line end. After an
    // unfinished line the line end goes in front, and none follows.
    QTest::newRow("empty") << "" << "new\n";
    QTest::newRow("ends in line end") << "title\n" << "title\nnew\n";
    QTest::newRow("typed without line end") << "title\ntyped" << "title\ntyped\nnew";
}

void TestCommands::addingRule()
{
    QFETCH(QString, text);
    // lineAddition returns just the piece to append, not the whole text.
    QTEST(text + lineAddition(text, "new"), "after");
}

void TestCommands::readingLineEnds_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("windowText");
    // What follows the last line end counts as a line even when empty, so two ends give three
    // lines. Joining them with \n then restores the final line end.
    QTest::newRow("cr lf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b", ""} << "a\nb\n";
    QTest::newRow("lone lf") << QByteArray("a\nb\n") << QStringList{"a", "b", ""} << "a\nb\n";
    QTest::newRow("lone cr") << QByteArray("a\rb\r") << QStringList{"a", "b", ""} << "a\nb\n";
    QTest::newRow("mixed, no final end") << QByteArray("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"}
                                         << "a\nb\nc\nd";
    // CR and LF make a single line end only in the order CR LF.
    QTest::newRow("lf cr is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"} << "a\n\nb";
    QTest::newRow("empty lines") << QByteArray("\r\n\r\nx") << QStringList{"", "", "x"} << "\n\nx";
    QTest::newRow("empty file") << QByteArray() << QStringList{""} << "";
}

void TestCommands::readingLineEnds()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath("eeprom.log");
    writeFile(path, file);
    QCOMPARE(readLogLines(path), lines);
    QTEST(logTextOfLines(lines), "windowText");
}

void TestCommands::readingFailures()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("eeprom.log");
    QCOMPARE(errorOf([&] { readLogLines(missing); }), "Cannot open file " + missing);

    QFile huge(dir.filePath("huge.log"));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // One byte over the limit is enough to be refused. resize() sets the length without a text of
    // that size having to be built.
    QVERIFY(huge.resize(LogCapacityBytes + 1));
    huge.close();
    QCOMPARE(errorOf([&] { readLogLines(huge.fileName()); }), QStringLiteral("Text exceeds memo capacity"));
}

void TestCommands::savingWritesCrLf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("eeprom.log");
    // The old log is longer than the new one, so bytes left over from writing in place would show.
    writeFile(path, "an older and much longer log\r\n");
    saveLogText(path, "title\nstamp\ntyped");
    QCOMPARE(readFile(path), QByteArray("title\r\nstamp\r\ntyped"));
    // No helper file may stay beside the log.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"eeprom.log"});
}

void TestCommands::savingOverDirectoryFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("eeprom.log");
    QVERIFY(QDir(dir.path()).mkdir("eeprom.log"));
    // The file inside shows that the failed save leaves the directory's contents alone.
    writeFile(path + "/inside", "kept");
    QCOMPARE(errorOf([&] { saveLogText(path, "title\n"); }), "Cannot create file " + path);
    QCOMPARE(readFile(path + "/inside"), QByteArray("kept"));
}

void TestCommands::failedWriteKeepsPreviousFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("eeprom.log");
    writeFile(path, "previous log\r\n");
    {
        // 4096 characters do not fit in 1024 bytes, so the save fails while writing. The braces
        // end the limit's lifetime before the old log is compared.
        FileSizeLimit limit(1024);
        QCOMPARE(errorOf([&] { saveLogText(path, QString(4096, u'x')); }), QStringLiteral("Stream write error"));
    }
    // The previous log must survive whole, so saving may not empty it before the new text is
    // completely written.
    QCOMPARE(readFile(path), QByteArray("previous log\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"eeprom.log"});
}

// Q_OBJECT in a .cpp file needs its moc output included after the class. The guiless main runs
// without a display.
QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
