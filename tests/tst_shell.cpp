#include "app/ImageWin.h"
#include "app/about.h"
#include "link/ViewLog.h"
#include "tests/support/AppHarness.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Files.h"
#include "tests/support/Pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

// The log window's design text: the title line and its line end.
const QString TitleText = QString(23, u' ') + QStringLiteral("Eeprom Transaction Log\n");

QStringList formatFields()
{
    return {ImageForm->edLineHdr->text(), ImageForm->edLineTrlr->text(), ImageForm->edFrmt->text(),
            ImageForm->edNumSep->text(), ImageForm->edExt->text()};
}

}

class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void startState();
    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void editedFieldsAreStored();
    void failingSettingsWriteKeepsWindowOpen();
    void settingsWriteCutShortKeepsOldFile();
    void exitCommandsCloseAndWrite_data();
    void exitCommandsCloseAndWrite();
    void startDirIsWorkingDirectory();
    void logLoadedAtShow_data();
    void logLoadedAtShow();
    void unreadableLogIsReported();
    void aboutBox();
};

void TestShell::startState()
{
    AppHarness harness;
    QCOMPARE(ImageForm->windowTitle(), QStringLiteral("MORV TOOLS Ver 1.5 for BMP images"));
    const QImage &picture = ImageForm->Image1->canvas().image();
    QCOMPARE(picture.size(), QSize(256, 128));
    QCOMPARE(picture, filledPicture(256, 128, Qt::white));
    QCOMPARE(ImageForm->Image1->canvas().brush.style(), BrushStyle::Solid);
    QCOMPARE(ImageForm->Image1->canvas().brush.color(), White);
    QCOMPARE(int(ImageForm->CurrentTool), 0);
    QVERIFY(ImageForm->Memo1->toPlainText().isEmpty());
    QVERIFY(!ImageForm->Modified);
    QVERIFY(ImageForm->CurrentFileName.isEmpty());
    QCOMPARE(NormalPanelWidth, 260);
    QCOMPARE(NormalPanelHeight, 132);
    QCOMPARE(ImageForm->StatusPanel->text(), QStringLiteral("Status"));
    QCOMPARE(EepromLog->memLog->toPlainText(), TitleText);
    QVERIFY(harness.dialogs().asked.isEmpty());
}

void TestShell::settingsRoundTrip_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("after");
    const QByteArray firstRun = "[Setup]\r\nedLineHdr=\"Data: \"\r\nedLineTrlr=;\r\nedFrmt=$\r\nedNumSep=,\r\nedExt=bas\r\n";
    QTest::newRow("no settings file") << QByteArray() << QStringList{"Data: ", ";", "$", ",", "bas"} << firstRun;
    QTest::newRow("first run's file") << firstRun << QStringList{"Data: ", ";", "$", ",", "bas"} << firstRun;
    QTest::newRow("empty section")
        << QByteArray("[Setup]\r\n") << QStringList{"", "", "", "", ""}
        << QByteArray("[Setup]\r\nedLineHdr=\"\"\r\nedLineTrlr=\"\"\r\nedFrmt=\"\"\r\nedNumSep=\"\"\r\nedExt=\r\n");
    QTest::newRow("order, case and blanks")
        << QByteArray("[SETUP]\nEDEXT = hex \nedfrmt=0x\nEdNumSep= \" , \"\nedLineTrlr=\nedLineHdr='DB '\n")
        << QStringList{"DB ", "", "0x", " , ", "hex"}
        << QByteArray("[SETUP]\r\nedExt=hex\r\nedFrmt=\"0x\"\r\nedNumSep=\" , \"\r\nedLineTrlr=\"\"\r\nedLineHdr=\"DB \"\r\n");
    QTest::newRow("hand-made lines survive")
        << QByteArray("; notes\r\n[Mine]\r\nkeep=1\r\n\r\n[Setup]\r\nextra=2\r\nedExt=bas\r\n")
        << QStringList{"", "", "", "", "bas"}
        << QByteArray("; notes\r\n[Mine]\r\nkeep=1\r\n\r\n[Setup]\r\nextra=2\r\nedExt=bas\r\nedLineHdr=\"\"\r\n"
                      "edLineTrlr=\"\"\r\nedFrmt=\"\"\r\nedNumSep=\"\"\r\n");
    QTest::newRow("no Setup section")
        << QByteArray("[Other]\r\na=b\r\n") << QStringList{"", "", "", "", ""}
        << QByteArray("[Other]\r\na=b\r\n[Setup]\r\nedLineHdr=\"\"\r\nedLineTrlr=\"\"\r\nedFrmt=\"\"\r\nedNumSep=\"\"\r\n"
                      "edExt=\r\n");
}

void TestShell::settingsRoundTrip()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, after);
    AppHarness harness([&](const QString &dir) {
        if (!before.isNull())
            writeFile(dir + QStringLiteral("vedivido.ini"), before);
    });
    QCOMPARE(formatFields(), fields);
    ImageForm->close();
    QVERIFY(!ImageForm->isVisible());
    QCOMPARE(readFile(harness.path(QStringLiteral("vedivido.ini"))), after);
    QVERIFY(harness.dialogs().asked.isEmpty());
}

void TestShell::editedFieldsAreStored()
{
    QString dir;
    {
        AppHarness harness;
        dir = harness.dir();
        ImageForm->edLineHdr->clear();
        QTest::keyClicks(ImageForm->edLineHdr, QStringLiteral("  DB  "));
        ImageForm->edNumSep->clear();
        ImageForm->edExt->setText(QStringLiteral(" hex"));
        ImageForm->edLineTrlr->setText(QString(3000, u'x'));
        QCOMPARE(Setup.LineHdr, QStringLiteral("\"  DB  \""));
        QCOMPARE(Setup.NumSep, QStringLiteral("\"\""));
        QCOMPARE(Setup.Ext, QStringLiteral(" hex"));
        ImageForm->close();
        const QByteArray written = readFile(harness.path(QStringLiteral("vedivido.ini")));
        QVERIFY(written.contains("edLineHdr=\"  DB  \"\r\n"));
        QVERIFY(written.contains("edNumSep=\"\"\r\n"));
        QVERIFY(written.contains("edExt= hex\r\n"));

        // The next start reads the same folder.
        const QByteArray copy = written;
        AppHarness next([&](const QString &nextDir) {
            writeFile(nextDir + QStringLiteral("vedivido.ini"), copy);
        });
        QCOMPARE(formatFields(), (QStringList{"  DB  ", QString(2047, u'x'), "$", "", "hex"}));
    }
}

void TestShell::failingSettingsWriteKeepsWindowOpen()
{
    AppHarness harness;
    QVERIFY(QDir(harness.dir()).mkdir(QStringLiteral("vedivido.ini")));
    ImageForm->btnExit->click();
    QVERIFY(ImageForm->isVisible());
    const QString path = harness.path(QStringLiteral("vedivido.ini"));
    QCOMPARE(harness.dialogs().shown(QStringLiteral("error")), QStringList{QStringLiteral("Unable to write to %1.").arg(path)});

    // Once the obstacle is gone the next close writes.
    QVERIFY(QDir(harness.dir()).rmdir(QStringLiteral("vedivido.ini")));
    ImageForm->btnExit->click();
    QVERIFY(!ImageForm->isVisible());
    QVERIFY(readFile(path).startsWith("[Setup]\r\n"));
}

void TestShell::settingsWriteCutShortKeepsOldFile()
{
    const QByteArray old = "[Setup]\r\nedExt=old\r\n";
    AppHarness harness([&](const QString &dir) { writeFile(dir + QStringLiteral("vedivido.ini"), old); });
    const QString path = harness.path(QStringLiteral("vedivido.ini"));
    {
        // Room for the old file's size but not the new one's: the disk fills mid-write.
        FileSizeLimit limit(old.size() + 10);
        ImageForm->btnExit->click();
    }
    QVERIFY(ImageForm->isVisible());
    QCOMPARE(harness.dialogs().shown(QStringLiteral("error")), QStringList{QStringLiteral("Unable to write to %1.").arg(path)});
    QCOMPARE(readFile(path), old);
    QCOMPARE(QDir(harness.dir()).entryList({QStringLiteral("vedivido*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("vedivido.ini")});
}

void TestShell::exitCommandsCloseAndWrite_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("button") << "button";
    QTest::newRow("menu") << "menu";
    QTest::newRow("close box") << "close";
}

void TestShell::exitCommandsCloseAndWrite()
{
    QFETCH(QString, command);
    AppHarness harness;
    if (command == u"button")
        QTest::mouseClick(ImageForm->btnExit, Qt::LeftButton);
    else if (command == u"menu")
        ImageForm->Exit1->trigger();
    else
        ImageForm->close();
    QVERIFY(!ImageForm->isVisible());
    QVERIFY(QFileInfo::exists(harness.path(QStringLiteral("vedivido.ini"))));
}

void TestShell::startDirIsWorkingDirectory()
{
    AppHarness harness;
    QCOMPARE(StartDir, QDir::currentPath() + u'/');
    QVERIFY(StartDir.endsWith(u'/'));
    QVERIFY(!StartDir.endsWith(QStringLiteral("//")));
    // A later change of the working directory moves neither file.
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    ImageForm->close();
    QVERIFY(QFileInfo::exists(harness.path(QStringLiteral("vedivido.ini"))));
    QVERIFY(!QFileInfo::exists(elsewhere.filePath(QStringLiteral("vedivido.ini"))));
}

void TestShell::logLoadedAtShow_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << "a\nb\n";
    QTest::newRow("lone LF") << QByteArray("a\nb\n") << "a\nb\n";
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << "a\nb\n";
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << "a\nb";
    QTest::newRow("empty file") << QByteArray("") << "";
    QTest::newRow("other 8-bit encoding") << QByteArray("\xE4\r\n") << QStringLiteral("\u00E4\n");
}

void TestShell::logLoadedAtShow()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    AppHarness harness([&](const QString &dir) { writeFile(dir + QStringLiteral("eeprom.log"), file); },
                       false);
    QCOMPARE(EepromLog->memLog->toPlainText(), TitleText);
    ImageForm->show();
    QCOMPARE(EepromLog->memLog->toPlainText(), text);
}

void TestShell::unreadableLogIsReported()
{
    AppHarness harness([](const QString &dir) { QDir(dir).mkdir(QStringLiteral("eeprom.log")); });
    QCOMPARE(harness.dialogs().shown(QStringLiteral("error")),
             QStringList{QStringLiteral("Cannot open file %1.").arg(harness.path(QStringLiteral("eeprom.log")))});
    QCOMPARE(EepromLog->memLog->toPlainText(), TitleText);
    QVERIFY(ImageForm->isVisible());
}

void TestShell::aboutBox()
{
    AppHarness harness;
    QVERIFY(!AboutBox->isVisible());
    ImageForm->btnAbout->click();
    QVERIFY(AboutBox->isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred, give or take the window frame.
    QVERIFY((AboutBox->geometry().center() - screen.center()).manhattanLength() <= 4);

    // Escape does nothing; Enter closes.
    QTest::keyClick(AboutBox, Qt::Key_Escape);
    QVERIFY(AboutBox->isVisible());
    QTest::keyClick(AboutBox, Qt::Key_Return);
    QVERIFY(!AboutBox->isVisible());

    // Shown again where the user left it, by the menu item too.
    AboutBox->move(10, 20);
    ImageForm->About->trigger();
    QVERIFY(AboutBox->isVisible());
    QCOMPARE(AboutBox->pos(), QPoint(10, 20));
    ImageForm->btnAbout->click();
    QVERIFY(AboutBox->isVisible());
    QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton);
    QVERIFY(!AboutBox->isVisible());
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
