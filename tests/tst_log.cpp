/*
 * Drives the log window as a user would and checks what it shows and what reaches eeprom.log. Each
 * test creates an AppHarness before it touches ImageForm or EepromLog; where a log must exist at
 * the start, a callback writes it into the harness's directory. The tests then open the window
 * with btnViewLog, edit, leave with btnLogExit, and compare the file's bytes, the text left in the
 * window and the dialogs recorded by the harness.
 */
#include "app/ImageWin.h"
#include "link/ViewLog.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Controls.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Files.h"

#include <QDir>
#include <QTest>

namespace {

const QString TitleLine = QString(23, u' ') + QStringLiteral("Eeprom Transaction Log");
const QString LogName = QStringLiteral("eeprom.log");

// Sends real key events, so the text takes the same way in as typing does. After a log ending in a
// line end the cursor lands on the empty last line: "old\r\n" plus "edited" is saved as
// "old\r\nedited".
void typeAtEnd(const QString &text)
{
    QPlainTextEdit *memo = EepromLog->memLog;
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, text);
}

}

class TestLog : public QObject
{
    Q_OBJECT

private slots:
    void viewLogShowsWithoutBlocking();
    void logDirIsWorkingDirectory();
    void exitSavesWhileTicked_data();
    void exitSavesWhileTicked();
    void closeBoxHidesWithoutSaving();
    void loneLineFeedsSavedBackWithCrLf();
    void textSavedBackAsLoaded_data();
    void textSavedBackAsLoaded();
    void shiftEnterEndsALine();
    void tabOrder();
    void clearLog_data();
    void clearLog();
    void saveOverDirectoryKeepsWindowAndText();
    void failedWriteKeepsOldFile();
};

void TestLog::viewLogShowsWithoutBlocking()
{
    AppHarness harness;
    QVERIFY(!EepromLog->isVisible());
    // A window run as a blocking dialog would keep click from returning, so reaching the next
    // check is part of the test.
    click(ImageForm->btnViewLog);
    QVERIFY(EepromLog->isVisible());
    QVERIFY(!EepromLog->isModal());
    QCOMPARE(EepromLog->windowTitle(), QStringLiteral("EepromLog"));

    // Shown already: brought to the front again.
    ImageForm->activateWindow();
    // The main window must really be active first, or the later wait could succeed without the
    // second click having raised the log.
    QVERIFY(QTest::qWaitForWindowActive(ImageForm));
    click(ImageForm->btnViewLog);
    QVERIFY(QTest::qWaitForWindowActive(EepromLog));
    QVERIFY(harness.dialogs().asked.isEmpty());
}

void TestLog::logDirIsWorkingDirectory()
{
    AppHarness harness;
    QCOMPARE(LogDir, harness.dir());
}

void TestLog::exitSavesWhileTicked_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("ticked") << true << QByteArray("old\r\nedited");
    QTest::newRow("unticked") << false << QByteArray("old\r\n");
}

// The box starts ticked, so the false row clicks it once to clear it. Either way the window hides
// and keeps the edited text; only the file differs.
void TestLog::exitSavesWhileTicked()
{
    QFETCH(bool, ticked);
    AppHarness harness([](const QString &dir) { writeFile(dir + LogName, "old\r\n"); });
    click(ImageForm->btnViewLog);
    QVERIFY(EepromLog->cbMemSaveExit->isChecked());
    if (!ticked)
        click(EepromLog->cbMemSaveExit);
    typeAtEnd(QStringLiteral("edited"));

    click(EepromLog->btnLogExit);
    QVERIFY(!EepromLog->isVisible());
    QTEST(readFile(harness.path(LogName)), "file");

    // The text stays for the next View&Log.
    click(ImageForm->btnViewLog);
    QCOMPARE(EepromLog->memLog->toPlainText(), QStringLiteral("old\nedited"));
}

// Closing the window is not the same as btnLogExit: the edit stays in the memo but the file keeps
// its old bytes.
void TestLog::closeBoxHidesWithoutSaving()
{
    AppHarness harness([](const QString &dir) { writeFile(dir + LogName, "old\r\n"); });
    click(ImageForm->btnViewLog);
    typeAtEnd(QStringLiteral("edited"));
    QVERIFY(EepromLog->close());
    QVERIFY(!EepromLog->isVisible());
    QCOMPARE(readFile(harness.path(LogName)), QByteArray("old\r\n"));
    QCOMPARE(EepromLog->memLog->toPlainText(), QStringLiteral("old\nedited"));
}

void TestLog::loneLineFeedsSavedBackWithCrLf()
{
    AppHarness harness([](const QString &dir) { writeFile(dir + LogName, "title\nfirst\nsecond\n"); });
    click(ImageForm->btnViewLog);
    // Three lines make four blocks, because the last line feed opens an empty one.
    QCOMPARE(EepromLog->memLog->document()->blockCount(), 4);
    click(EepromLog->btnLogExit);
    QCOMPARE(readFile(harness.path(LogName)), QByteArray("title\r\nfirst\r\nsecond\r\n"));
}

// What the window holds is what a save writes: every character kept, only
// the line ends in CR LF.
void TestLog::textSavedBackAsLoaded_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");
    // The literal is split after \xA0 because the b that follows would otherwise be read as
    // another hex digit of the escape.
    const QByteArray noBreakSpace("a\xC2\xA0" "b\tc\r\n");
    QTest::newRow("no-break space and tab") << noBreakSpace << noBreakSpace;
    // A lone CR counts as a line end and is saved as CR LF, while no line end is added after the
    // last line.
    QTest::newRow("no final line end") << QByteArray("a\rb") << QByteArray("a\r\nb");
}

void TestLog::textSavedBackAsLoaded()
{
    QFETCH(QByteArray, file);
    AppHarness harness([&](const QString &dir) { writeFile(dir + LogName, file); });
    click(ImageForm->btnViewLog);
    click(EepromLog->btnLogExit);
    QCOMPARE(harness.dialogs().asked, QStringList{});
    QTEST(readFile(harness.path(LogName)), "saved");
}

// A line typed with Shift+Enter ends like any other line in the file.
void TestLog::shiftEnterEndsALine()
{
    AppHarness harness([](const QString &dir) { writeFile(dir + LogName, "old\r\n"); });
    click(ImageForm->btnViewLog);
    typeAtEnd(QStringLiteral("x"));
    // In a Qt text editor Shift+Enter puts a line separator character inside the same block
    // instead of starting a new one, so the save has to turn that character into CR LF as well.
    QTest::keyClick(EepromLog->memLog, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(EepromLog->memLog, QStringLiteral("y"));
    click(EepromLog->btnLogExit);
    QCOMPARE(readFile(harness.path(LogName)), QByteArray("old\r\nx\r\ny"));
}

void TestLog::tabOrder()
{
    AppHarness harness;
    const QList<QWidget *> expected{EepromLog->memLog, EepromLog->btnLogExit, EepromLog->btnLogClear,
                                    EepromLog->cbMemSaveExit};
    QWidget *widget = EepromLog->memLog;
    for (qsizetype i = 1; i < expected.size(); ++i) {
        // The focus chain also holds widgets that Tab does not stop at, so these are passed over
        // until the next one that takes Tab focus.
        do
            widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus));
        QCOMPARE(widget, expected[i]);
    }
}

void TestLog::clearLog_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("text");
    QTest::newRow("yes") << true << TitleLine + u'\n';
    QTest::newRow("no") << false << QStringLiteral("a\nb\n");
}

void TestLog::clearLog()
{
    QFETCH(bool, yes);
    AppHarness harness([](const QString &dir) { writeFile(dir + LogName, "a\r\nb\r\n"); });
    click(ImageForm->btnViewLog);
    // The reply must be queued before the click, as the question is put and answered while the
    // click is being handled.
    harness.dialogs().questionReplies << yes;
    click(EepromLog->btnLogClear);
    QCOMPARE(harness.dialogs().asked, QStringList{QStringLiteral("question: Delete Log|Delete the log?")});
    QTEST(EepromLog->memLog->toPlainText(), "text");
    QVERIFY(EepromLog->isVisible());
    // The file changes only at the next save.
    QCOMPARE(readFile(harness.path(LogName)), QByteArray("a\r\nb\r\n"));
}

void TestLog::saveOverDirectoryKeepsWindowAndText()
{
    AppHarness harness;
    // A directory with the log's name makes the save fail. The window then has to stay open with
    // its text, so that the edit is not lost.
    QVERIFY(QDir(harness.dir()).mkdir(LogName));
    click(ImageForm->btnViewLog);
    typeAtEnd(QStringLiteral("kept"));
    click(EepromLog->btnLogExit);
    QCOMPARE(harness.dialogs().shown(QStringLiteral("error")),
             QStringList{QStringLiteral("Cannot create file %1.").arg(harness.path(LogName))});
    QVERIFY(EepromLog->isVisible());
    QVERIFY(EepromLog->memLog->toPlainText().endsWith(QStringLiteral("kept")));
    QVERIFY(QFileInfo(harness.path(LogName)).isDir());
}

void TestLog::failedWriteKeepsOldFile()
{
    AppHarness harness([](const QString &dir) { writeFile(dir + LogName, "old\r\n"); });
    click(ImageForm->btnViewLog);
    // The 8192 characters exceed the limit of 4096 set below, so the write breaks off part of the
    // way.
    EepromLog->memLog->appendPlainText(QString(8192, u'x'));
    {
        FileSizeLimit limit(4096);
        click(EepromLog->btnLogExit);
    }
    QCOMPARE(harness.dialogs().shown(QStringLiteral("error")), QStringList{QStringLiteral("Stream write error.")});
    QVERIFY(EepromLog->isVisible());
    QCOMPARE(readFile(harness.path(LogName)), QByteArray("old\r\n"));
    // The log must be the sole file listed, so a failed save may not leave a partial file beside
    // it.
    QCOMPARE(QDir(harness.dir()).entryList(QDir::Files), QStringList{LogName});
}

QTEST_MAIN(TestLog)
#include "tst_log.moc"
