/*
 * Exercises TextFileWriter and TextFileReader on real files in a temporary directory that is
 * replaced before each run. The writer tests share one path: construct on a target, write text or
 * bytes, commit, then compare the target's raw bytes; until the commit the target must read as
 * before. Refusals and I/O failures are caught by running a lambda through errorOf and comparing
 * the message text exactly. The reader tests lay down raw bytes first and then take them line by
 * line, or the first line only. Some cases rely on POSIX modes, descriptor limits and a device
 * file.
 */
#include "platform/TextFile.h"
#include "tests/support/ErrorText.h"
#include "tests/support/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

class TextFileTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test calls init() before each test function and again for each data row, so files
        // made by one run cannot reach the next. The assignment destroys the previous
        // QTemporaryDir, which by default removes its directory and contents.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void writesTextAndLineEnds()
    {
        const QString path = m_dir->filePath(QStringLiteral("out.bas"));
        TextFileWriter writer(path);
        writer.writeLine(QStringLiteral(";C:\\lcd\\ä.bmp"));
        writer.write(QStringLiteral("Data: $FF"));
        // The text and byte overloads alternate within one line. Their output must join in call
        // order, with CR LF only where writeLine or writeLineEnd puts it.
        writer.write(QByteArrayView(",$00;"));
        writer.writeLineEnd();
        writer.commit();
        // The single character ä must come out as the two UTF-8 bytes C3 A4.
        QCOMPARE(readFile(path), QByteArray(";C:\\lcd\\\xC3\xA4.bmp\r\nData: $FF,$00;\r\n"));
    }

    void writesLargeTextWhole()
    {
        const QString path = m_dir->filePath(QStringLiteral("big.eep"));
        QByteArray expected;
        TextFileWriter writer(path);
        for (int i = 0; i < 5000; ++i) {
            // Piece i is its hex number repeated 1 to 50 times: 0 gives "0", 4999 gives "1387"
            // fifty times, 200 bytes. The changing lengths and contents make a lost, doubled or
            // misplaced piece show up in the comparison.
            const QByteArray piece = QByteArray::number(i, 16).repeated(i % 50 + 1);
            writer.write(QByteArrayView(piece));
            expected += piece;
        }
        // One single write of 204800 bytes has to land behind all the small ones.
        const QByteArray block(200 * 1024, 'F');
        writer.write(QByteArrayView(block));
        expected += block;
        writer.commit();
        QCOMPARE(readFile(path), expected);
    }

    // The target keeps its previous content until the commit, and a writer
    // given up without one leaves no trace.
    void replacesTargetOnlyOnCommit()
    {
        const QString path = m_dir->filePath(QStringLiteral("out.eep"));
        writeFile(path, "previous\r\n");
        {
            TextFileWriter writer(path);
            // This much text must still not show in the target. The writer is then destroyed at
            // the closing brace without a commit.
            writer.writeLine(QString(100000, u'A'));
            QCOMPARE(readFile(path), QByteArray("previous\r\n"));
        }
        QCOMPARE(readFile(path), QByteArray("previous\r\n"));
        // Hidden entries are listed too, so that a leftover work file with a leading dot would be
        // noticed.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.eep")});

        TextFileWriter writer(path);
        writer.writeLine(QStringLiteral("new"));
        writer.commit();
        QCOMPARE(readFile(path), QByteArray("new\r\n"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.eep")});
    }

    void keepsPermissionsOfReplacedFile()
    {
        const QString path = m_dir->filePath(QStringLiteral("out.bas"));
        writeFile(path, "old");
        // 0640 differs from the modes new files commonly get, such as 0644 or 0600, so finding it
        // afterwards means it was carried over from the old file.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        TextFileWriter writer(path);
        writer.write(QStringLiteral("new"));
        writer.commit();
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, 0640u);
    }

    void writesThroughSymbolicLink()
    {
        const QString real = m_dir->filePath(QStringLiteral("real.bas"));
        const QString link = m_dir->filePath(QStringLiteral("link.bas"));
        writeFile(real, "old");
        QVERIFY(QFile::link(real, link));
        TextFileWriter writer(link);
        writer.write(QStringLiteral("new"));
        writer.commit();
        // Replacing the link itself by a new file would leave "old" here and fail the link check
        // below.
        QCOMPARE(readFile(real), QByteArray("new"));
        QVERIFY(QFileInfo(link).isSymLink());
    }

    void refusesCreation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // The names are relative to the temporary directory. The test body creates "plain" as a
        // file and "folder" as a directory; "nowhere" is never created.
        QTest::newRow("missing folder") << QStringLiteral("nowhere/out.bas") << QStringLiteral("Invalid filename");
        QTest::newRow("folder is a file") << QStringLiteral("plain/out.bas") << QStringLiteral("Invalid filename");
        QTest::newRow("directory in its place") << QStringLiteral("folder") << QStringLiteral("File access denied");
    }

    void refusesCreation()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        writeFile(m_dir->filePath(QStringLiteral("plain")), "x");
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
        QCOMPARE(errorOf([&] { TextFileWriter writer(m_dir->filePath(name)); }), message);
        // QDir::Files leaves out the directory, so "plain" alone may be listed: a refused writer
        // leaves no file behind.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plain")});
    }

    // The same file, however it is spelled, cannot be open twice for writing.
    void refusesSecondWriterOfSameFile_data()
    {
        QTest::addColumn<QString>("second");
        QTest::newRow("same name") << QStringLiteral("out.eep");
        QTest::newRow("through dot folder") << QStringLiteral("./sub/../out.eep");
        QTest::newRow("through link") << QStringLiteral("link.eep");
    }

    void refusesSecondWriterOfSameFile()
    {
        QFETCH(QString, second);
        const QString path = m_dir->filePath(QStringLiteral("out.eep"));
        writeFile(path, "old");
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
        QVERIFY(QFile::link(path, m_dir->filePath(QStringLiteral("link.eep"))));
        {
            TextFileWriter first(path);
            QCOMPARE(errorOf([&] { TextFileWriter again(m_dir->filePath(second)); }), QStringLiteral("I/O error 32"));
            first.write(QStringLiteral("first"));
            first.commit();
            // The commit already frees the name, although `first` is still alive. This writer is
            // dropped without a commit, so the target keeps "first".
            TextFileWriter afterCommit(m_dir->filePath(second));
        }
        QCOMPARE(readFile(path), QByteArray("first"));
        TextFileWriter afterDiscard(m_dir->filePath(second));
    }

    void refusesNewFileOpenTwice()
    {
        const QString path = m_dir->filePath(QStringLiteral("new.eep"));
        // No file is put at this path beforehand: the clash must be noticed for a new target as
        // well as for an existing one.
        TextFileWriter first(path);
        QCOMPARE(errorOf([&] { TextFileWriter again(path); }), QStringLiteral("I/O error 32"));
    }

    void reportsFullDevice()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        const QString link = m_dir->filePath(QStringLiteral("full.eep"));
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), link));
        // Opening, writing and committing all run inside the lambda, so the test does not fix
        // which of them reports the error. Writes to /dev/full fail with ENOSPC.
        QCOMPARE(errorOf([&] {
                     TextFileWriter writer(link);
                     writer.writeLine(QStringLiteral("FF"));
                     writer.commit();
                 }),
                 QStringLiteral("I/O error %1").arg(ENOSPC));
        QVERIFY(QFileInfo(link).isSymLink());
        // The link leads to a device, which QDir lists only with QDir::System.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::System | QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("full.eep")});
    }

    void reportsTooManyOpenFiles()
    {
        const QString existing = m_dir->filePath(QStringLiteral("in.txt"));
        writeFile(existing, "x");
        // dup() returns the lowest free descriptor. With 0 to 2 in use it gives 3, and a soft
        // limit of 3 then makes the next open fail, since descriptors must stay below the limit.
        const int nextFree = ::dup(0);
        QVERIFY(nextFree >= 0);
        ::close(nextFree);
        rlimit saved {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
        rlimit tight = saved;
        tight.rlim_cur = static_cast<rlim_t>(nextFree);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
        // Both messages are collected before the limit is restored and compared only afterwards: a
        // failing QCOMPARE leaves the function at once and would keep the limit lowered for later
        // tests.
        const QString message = errorOf([&] { TextFileWriter writer(m_dir->filePath(QStringLiteral("out.bas"))); });
        const QString readMessage = errorOf([&] { TextFileReader reader(existing); });
        ::setrlimit(RLIMIT_NOFILE, &saved);
        QCOMPARE(message, QStringLiteral("Too many open files"));
        QCOMPARE(readMessage, QStringLiteral("Too many open files"));
    }

    void readsLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("FF00]\r\nsecond\r\n") << QStringList{"FF00]", "second"};
        // A lone LF and a lone CR each end a line, and the last line counts even without an end.
        QTest::newRow("LF and CR") << QByteArray("a\nb\rc") << QStringList{"a", "b", "c"};
        // Three line ends give three lines: the final CR LF does not open a fourth, empty one.
        QTest::newRow("empty lines") << QByteArray("\r\n\r\nx\r\n") << QStringList{"", "", "x"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("long line") << QByteArray(150000, '7') + "\r\nend" << QStringList{QString(150000, u'7'), "end"};
        QTest::newRow("local encoding") << QByteArray("\xC3\xA4") << QStringList{QStringLiteral("ä")};
    }

    void readsLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QString path = m_dir->filePath(QStringLiteral("in.txt"));
        writeFile(path, bytes);
        TextFileReader reader(path);
        QStringList read;
        while (!reader.atEnd())
            read << reader.readLine();
        QCOMPARE(read, lines);
        QCOMPARE(reader.readLine(), QString());
        // For the empty file, value(0) gives an empty string, so readFirstLine must return empty
        // text there instead of failing.
        QCOMPARE(readFirstLine(path), lines.value(0));
    }

    void readsCommittedFileOnly()
    {
        const QString path = m_dir->filePath(QStringLiteral("out.eep"));
        writeFile(path, "old\r\n");
        TextFileWriter writer(path);
        writer.writeLine(QStringLiteral("new"));
        // An open writer must neither block a reader of the same path nor let it see uncommitted
        // text.
        QCOMPARE(readFirstLine(path), QStringLiteral("old"));
    }

    void refusesReading_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << QStringLiteral("none.eep") << QStringLiteral("File not found");
        QTest::newRow("missing folder") << QStringLiteral("nowhere/x.eep") << QStringLiteral("Invalid filename");
        QTest::newRow("folder is a file") << QStringLiteral("plain/x.eep") << QStringLiteral("Invalid filename");
        QTest::newRow("directory") << QStringLiteral("folder") << QStringLiteral("File access denied");
    }

    void refusesReading()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        writeFile(m_dir->filePath(QStringLiteral("plain")), "x");
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
        QCOMPARE(errorOf([&] { readFirstLine(m_dir->filePath(name)); }), message);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TextFileTest)
#include "tst_textfile.moc"
