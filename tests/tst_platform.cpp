/*
 * Checks the helpers under the application that need no window: reading integers, formatting hex,
 * completing error messages, reading and writing sections of a profile file, and replacing a file
 * by a complete new one. The text helpers run from tables of input and expected result. The file
 * tests each work in a temporary directory of their own and compare raw bytes, so that line ends
 * and foreign encodings count. FileSizeLimit makes a write fail part of the way through.
 */
#include "platform/Application.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/ProfileFile.h"
#include "platform/SafeSave.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void parseInteger_data();
    void parseInteger();
    void hexText_data();
    void hexText();
    void errorBoxText_data();
    void errorBoxText();
    void profileRead_data();
    void profileRead();
    void profileWriteKeepsOtherLines();
    void profileWriteFailureLeavesFile();
    void saveFileReplacesOnlyWhenComplete();
};

void TestPlatform::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << "64" << true << 64;
    QTest::newRow("leading blanks") << "   12" << true << 12;
    // Blanks are skipped in front of the number but not after it, nor between sign and digits as
    // in the last row.
    QTest::newRow("trailing blank") << "12 " << false << 0;
    QTest::newRow("minus") << "-1" << true << -1;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("dollar hex") << "$400" << true << 0x400;
    QTest::newRow("x hex") << "x1f" << true << 0x1f;
    QTest::newRow("X hex") << "X1F" << true << 0x1f;
    QTest::newRow("0x hex") << "0x10" << true << 16;
    QTest::newRow("0X hex") << "0XfF" << true << 255;
    QTest::newRow("negative hex") << "-$10" << true << -16;
    // Hex input is taken as a 32-bit pattern, so eight F digits set every bit and give -1. A ninth
    // digit, as in the next row, no longer fits and is refused.
    QTest::newRow("hex all bits") << "$FFFFFFFF" << true << -1;
    QTest::newRow("hex over 32 bits") << "$100000000" << false << 0;
    QTest::newRow("int max") << "2147483647" << true << 2147483647;
    // The LL suffix and the cast are there because 2147483648 alone does not fit an int before the
    // minus is applied.
    QTest::newRow("int min") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("decimal overflow") << "2147483648" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blanks only") << "  " << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("prefix only") << "$" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("hex digit in decimal") << "1a" << false << 0;
    QTest::newRow("blank after sign") << "- 1" << false << 0;
}

void TestPlatform::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    try {
        // The leading :: is needed because the slot has the same name as the function under test
        // and hides it.
        const int parsed = ::parseInteger(text);
        // Getting here means the text was accepted, which is a failure for the invalid rows; those
        // must throw an Error that quotes the text unchanged, blanks included. The value column is
        // not looked at for them.
        QVERIFY2(valid, qPrintable(QStringLiteral("accepted as %1").arg(parsed)));
        QCOMPARE(parsed, value);
    } catch (const Error &e) {
        QVERIFY2(!valid, qPrintable(e.message()));
        QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

void TestPlatform::hexText_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("byte") << qint64(0xA) << 2 << "0A";
    QTest::newRow("widens") << qint64(0x100) << 2 << "100";
    QTest::newRow("address") << qint64(0x400) << 4 << "0400";
    QTest::newRow("never cut") << qint64(0x12345) << 4 << "12345";
    QTest::newRow("zero") << qint64(0) << 4 << "0000";
    // The width is a minimum that pads with zeros. A negative value is shown as its 32-bit two's
    // complement, so -1 gives eight digits whatever the width, and not the sixteen of a qint64.
    QTest::newRow("negative") << qint64(-1) << 2 << "FFFFFFFF";
    QTest::newRow("negative wide") << qint64(-16) << 4 << "FFFFFFF0";
}

void TestPlatform::hexText()
{
    QFETCH(qint64, value);
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(::hexText(value, width), text);
}

// A full stop is added after a final letter or digit. Messages ending in a full stop, an
// exclamation mark or a closing bracket stay as they are, and an empty one stays empty.
void TestPlatform::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("file name") << "Unable to write to /tmp/vedivido.ini" << "Unable to write to /tmp/vedivido.ini.";
    QTest::newRow("full stop kept") << "Done." << "Done.";
    QTest::newRow("exclamation") << "Com Port not open!" << "Com Port not open!";
    QTest::newRow("closing paren") << "Unable to open com port (error code: 2)" << "Unable to open com port (error code: 2)";
    QTest::newRow("digit") << "I/O error 32" << "I/O error 32.";
    QTest::newRow("quote") << "'x' is not a valid integer value" << "'x' is not a valid integer value.";
    QTest::newRow("empty") << "" << "";
}

void TestPlatform::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(app::errorBoxText(message), shown);
}

void TestPlatform::profileRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("double quotes") << QByteArray("[Setup]\r\nedLineHdr=\"Data: \"\r\n") << "edLineHdr" << "Data: ";
    QTest::newRow("single quotes") << QByteArray("[Setup]\r\nk=' a '\r\n") << "k" << " a ";
    QTest::newRow("mismatched quotes kept") << QByteArray("[Setup]\r\nk=\"a'\r\n") << "k" << "\"a'";
    // One matching pair of outer quotes is removed and no more, so ""a"" gives "a" with its
    // quotes. Blanks inside the removed pair are kept, as the row with single quotes shows.
    QTest::newRow("inner quotes kept") << QByteArray("[Setup]\r\nk=\"\"a\"\"\r\n") << "k" << "\"a\"";
    QTest::newRow("blanks around =") << QByteArray("[Setup]\r\n  k  =  v  \r\n") << "k" << "v";
    QTest::newRow("case of section and key") << QByteArray("[setup]\nEDEXT=hex\n") << "edExt" << "hex";
    QTest::newRow("first of two") << QByteArray("[Setup]\nk=1\nk=2\n") << "k" << "1";
    // A key missing from the section reads as an empty string, even though another section has it.
    QTest::newRow("other section") << QByteArray("[Other]\nk=1\n[Setup]\nj=2\n") << "k" << "";
    QTest::newRow("lone CR lines") << QByteArray("[Setup]\rk=v\r") << "k" << "v";
    QTest::newRow("value with =") << QByteArray("[Setup]\nk=a=b\n") << "k" << "a=b";
    // Of the 3000 characters the first 2047 are returned.
    QTest::newRow("cut at 2047") << QByteArray("[Setup]\nk=" + QByteArray(3000, 'x') + "\n") << "k"
                                 << QString(2047, u'x');
    QTest::newRow("empty section") << QByteArray("[Setup]\r\n") << "k" << "";
    QTest::newRow("UTF-8") << QByteArray("[Setup]\nk=\xC3\xA4\n") << "k" << QStringLiteral("\u00E4");
    // Not valid in the locale's encoding: read byte for byte, nothing lost.
    QTest::newRow("other 8-bit encoding") << QByteArray("[Setup]\nk=\xE4\xFF\n") << "k"
                                          << QStringLiteral("\u00E4\u00FF");
}

void TestPlatform::profileRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file);
    // Closing flushes the bytes to disk before ProfileFile opens the same path.
    f.close();
    const ProfileFile profile(path);
    QCOMPARE(ProfileFile::valueOf(profile.readSection(QStringLiteral("Setup")), key), value);
}

void TestPlatform::profileWriteKeepsOtherLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Hand-made lines, one of them in another 8-bit encoding than the locale's.
    f.write("; mine\n[Other]\nx=\xE4\n\n[SETUP]\nhand=made\nB=old\n\n[Last]\ny=2\n");
    f.close();
    // Section and key names match without regard to case but keep their spelling in the file. So b
    // replaces the value of B where it stands, while a, which is new, goes after the section's
    // last key and before the blank line.
    QVERIFY(ProfileFile(path).writeSection(QStringLiteral("Setup"), {{"a", "\"1\""}, {"b", "2"}}));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Lines that were not asked for survive, down to the single byte E4, but their line ends all
    // become CR LF.
    QCOMPARE(f.readAll(), QByteArray("; mine\r\n[Other]\r\nx=\xE4\r\n\r\n[SETUP]\r\nhand=made\r\nB=2\r\na=\"1\"\r\n\r\n"
                                     "[Last]\r\ny=2\r\n"));
    f.close();

    const QString fresh = dir.filePath(QStringLiteral("new.ini"));
    // A missing file is created with just this section, and an empty value is still written as
    // "b=".
    QVERIFY(ProfileFile(fresh).writeSection(QStringLiteral("Setup"), {{"a", "1"}, {"b", ""}}));
    QFile n(fresh);
    QVERIFY(n.open(QIODevice::ReadOnly));
    QCOMPARE(n.readAll(), QByteArray("[Setup]\r\na=1\r\nb=\r\n"));
}

void TestPlatform::profileWriteFailureLeavesFile()
{
    QTemporaryDir dir;
    // A directory standing where the file's folder should be: nothing can be written.
    const QString underFile = dir.filePath(QStringLiteral("plain"));
    // An empty regular file is created here, so a path that goes on below it cannot be opened.
    QFile plain(underFile);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(!ProfileFile(underFile + QStringLiteral("/t.ini")).writeSection(QStringLiteral("Setup"), {{"a", "1"}}));
    // A directory in the file's place.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("t.ini")));
    QVERIFY(!ProfileFile(dir.filePath(QStringLiteral("t.ini"))).writeSection(QStringLiteral("Setup"), {{"a", "1"}}));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("t.ini"))).isDir());
}

void TestPlatform::saveFileReplacesOnlyWhenComplete()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.txt"));
    writeFile(path, "old");
    const QByteArray text(100, 'x');
    // Reports success only if the device took all 100 bytes; saveFile learns of a failure through
    // this result.
    const auto writeText = [&](QIODevice &file) { return file.write(text) == text.size(); };
    {
        // The disk fills up half-way: the old file must survive whole.
        FileSizeLimit limit(10);
        QCOMPARE(saveFile(path, writeText), SaveResult::WriteFailed);
    }
    QCOMPARE(readFile(path), QByteArray("old"));
    // Hidden files are listed too, so a temporary file left behind under a dotted name would be
    // noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.txt")});

    // The callback's false is enough to give up the new content, even with no error from the disk.
    QCOMPARE(saveFile(path, [](QIODevice &) { return false; }), SaveResult::WriteFailed);
    QCOMPARE(readFile(path), QByteArray("old"));

    QCOMPARE(saveFile(path, writeText), SaveResult::Saved);
    QCOMPARE(readFile(path), text);

    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // A directory in the way is reported as CannotCreate, apart from WriteFailed, so a caller can
    // tell the two cases apart.
    QCOMPARE(saveFile(dir.filePath(QStringLiteral("folder")), writeText), SaveResult::CannotCreate);
    // A device is written in place, and a full one says so.
    QCOMPARE(saveFile(QStringLiteral("/dev/full"), writeText), SaveResult::WriteFailed);
    // On Linux /dev/full opens normally and fails each write for lack of space. It must still be a
    // device afterwards, not a regular file put in its place.
    QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
