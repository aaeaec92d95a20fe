/*
 * Checks what surrounds the drawing and sending: start state, window frame, settings file, exit
 * and session end, loading of the log, the About window and the real message boxes. Apart from the
 * message box test, the tests build an AppHarness, which supplies a folder, the global forms and
 * dialogs that record what was asked. Files that must be there at the start are made in the
 * callback given to the harness, which receives the folder before the program reads it. Closing
 * ImageForm writes vedivido.ini, so the settings tests change or prepare something, close the
 * window and compare the file.
 */
#include "app/ImageWin.h"
#include "app/NewBmpDlg.h"
#include "app/about.h"
#include "link/ViewLog.h"
#include "platform/Application.h"
#include "platform/QtDialogs.h"
#include "tests/support/AppHarness.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Files.h"
#include "tests/support/Pictures.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>

namespace {

// A listening Unix socket at `path`: it exists, yet open() on it fails.
class LocalSocketFile
{
public:
    explicit LocalSocketFile(const QString &path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        // Zeroed, so that the path copied in below is followed by a zero byte.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // A path that fills sun_path completely is turned down as well, because no room would be
        // left for the terminating zero. qFatal ends the run, since the test means nothing without
        // the socket.
        if (m_fd < 0 || name.size() >= qsizetype(sizeof address.sun_path))
            qFatal("cannot create a socket at %s", name.constData());
        std::memcpy(address.sun_path, name.constData(), name.size());
        // bind() is the call that creates the entry in the file system.
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            qFatal("cannot bind a socket at %s", name.constData());
    }
    // Closing the descriptor does not remove the entry at the path.
    ~LocalSocketFile() { ::close(m_fd); }
    // A copy would close the same descriptor a second time.
    LocalSocketFile(const LocalSocketFile &) = delete;
    LocalSocketFile &operator=(const LocalSocketFile &) = delete;

private:
    int m_fd = -1;
};

// The log window's design text: the title line and its line end.
const QString TitleText = QString(23, u' ') + QStringLiteral("Eeprom Transaction Log\n");

// The texts come in the order of the members of TSetup and of the keys in a newly written settings
// file, so the lists in the tests can be read side by side.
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
    void mainWindowFrame_data();
    void mainWindowFrame();
    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void editedFieldsAreStored();
    void failingSettingsWriteKeepsWindowOpen();
    void settingsWriteCutShortKeepsOldFile();
    void exitCommandsCloseAndWrite_data();
    void exitCommandsCloseAndWrite();
    void sessionEndAsksCloseQuery_data();
    void sessionEndAsksCloseQuery();
    void startDirIsWorkingDirectory();
    void logLoadedAtShow_data();
    void logLoadedAtShow();
    void unreadableLogIsReported_data();
    void unreadableLogIsReported();
    void aboutBox();
    void qtMessageBoxes_data();
    void qtMessageBoxes();
};

void TestShell::startState()
{
    AppHarness harness;
    QCOMPARE(ImageForm->windowTitle(), QStringLiteral("MORV TOOLS Ver 1.5 for BMP images"));
    const QImage &picture = ImageForm->Image1->canvas().image();
    // The start picture is blank, and the panel constants checked below are 4 larger in both
    // directions: 256 + 4 and 128 + 4.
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
    // A start without settings and log files is normal and must not raise a dialog.
    QVERIFY(harness.dialogs().asked.isEmpty());
    // The secondary windows wait hidden at their design places.
    QVERIFY(!NewBmp->isVisible() && !EepromLog->isVisible() && !AboutBox->isVisible());
    QCOMPARE(NewBmp->pos(), QPoint(297, 137));
    QCOMPARE(EepromLog->pos(), QPoint(365, 125));
    // Without a settings file only the line header differs from its design text.
    QCOMPARE(formatFields(), (QStringList{"Data: ", ";", "$", ",", "bas"}));
    // The edit shows the header without quotes, while Setup keeps it with them. The quotes protect
    // the trailing blank of "Data: " in the file.
    QVERIFY(Setup == (TSetup{"\"Data: \"", ";", "$", ",", "bas"}));
    QVERIFY(ImageForm->cbLF->isChecked());
}

void TestShell::mainWindowFrame_data()
{
    QTest::addColumn<int>("menuFontPixels");
    QTest::newRow("style's font") << 0;
    // A desktop with a larger font gives a taller menu bar; the client area stays.
    QTest::newRow("large desktop font") << 30;
}

void TestShell::mainWindowFrame()
{
    QFETCH(int, menuFontPixels);
    const QFont styleFont = QApplication::font();
    // Created before the harness, so it runs after the harness is gone, and the font is put back
    // even when a check returns early.
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(styleFont); });
    // The font must be in place before the harness builds the windows, because the menu bar takes
    // its height from it. 0 leaves the style's font alone.
    if (menuFontPixels > 0) {
        QFont large = styleFont;
        large.setPixelSize(menuFontPixels);
        QApplication::setFont(large);
    }
    AppHarness harness;
    // The client area holds the controls and the status bar; the menu bar stands above it.
    const QRect client(ImageForm->centralWidget()->geometry().topLeft(),
                       ImageForm->StatusBar1->geometry().bottomRight());
    QCOMPARE(client.size(), QSize(648, 567));
    // The window height is not a constant: the menu bar's own height is added to the 567 pixels of
    // the client area.
    QCOMPARE(ImageForm->size(), QSize(648, ImageForm->MainMenu1->height() + 567));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(ImageForm->minimumSize(), ImageForm->maximumSize());
    QVERIFY(!(ImageForm->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(ImageForm->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(ImageForm->centralWidget()->palette().color(QPalette::Window), QColor(128, 128, 128));
    QCOMPARE(ImageForm->windowIcon().pixmap(32).size(), QSize(32, 32));
    QCOMPARE(QApplication::windowIcon().pixmap(32).toImage(), ImageForm->windowIcon().pixmap(32).toImage());

    QStringList items;
    // An entry is built from object name, text and shortcut, so the blank at the end of the
    // expected strings shows that the item has no shortcut.
    for (const QAction *item : ImageForm->File1->actions())
        items << item->objectName() + u' ' + item->text() + u' ' + item->shortcut().toString();
    QCOMPARE(items, (QStringList{"New1 &New ", "Open1 &Open... ", "mmiSaveFile &Save ", "Exit1 E&xit ",
                                 "About &About "}));
}

void TestShell::settingsRoundTrip_data()
{
    // A null array stands for no file at all, which differs from a file with an empty section.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("after");
    // Values still at their design text are written bare, here ; and $ and the comma. The changed
    // header goes out in double quotes.
    const QByteArray firstRun = "[Setup]\r\nedLineHdr=\"Data: \"\r\nedLineTrlr=;\r\nedFrmt=$\r\nedNumSep=,\r\nedExt=bas\r\n";
    QTest::newRow("no settings file") << QByteArray() << QStringList{"Data: ", ";", "$", ",", "bas"} << firstRun;
    QTest::newRow("first run's file") << firstRun << QStringList{"Data: ", ";", "$", ",", "bas"} << firstRun;
    // With a settings file present, missing keys give empty fields and not the first-run values.
    // Empty texts are written as a pair of quotes, except for edExt, which is written bare.
    QTest::newRow("empty section")
        << QByteArray("[Setup]\r\n") << QStringList{"", "", "", "", ""}
        << QByteArray("[Setup]\r\nedLineHdr=\"\"\r\nedLineTrlr=\"\"\r\nedFrmt=\"\"\r\nedNumSep=\"\"\r\nedExt=\r\n");
    // Section and key names match in either case, and their spelling and order survive the
    // rewrite. Blanks around the value are dropped unless quotes protect them, single quotes
    // become double ones, and lone LF becomes CR LF.
    QTest::newRow("order, case and blanks")
        << QByteArray("[SETUP]\nEDEXT = hex \nedfrmt=0x\nEdNumSep= \" , \"\nedLineTrlr=\nedLineHdr='DB '\n")
        << QStringList{"DB ", "", "0x", " , ", "hex"}
        << QByteArray("[SETUP]\r\nEDEXT=hex\r\nedfrmt=\"0x\"\r\nEdNumSep=\" , \"\r\nedLineTrlr=\"\"\r\nedLineHdr=\"DB \"\r\n");
    // Comments, other sections and unknown keys are kept. Keys that were missing are appended
    // after those already in the section.
    QTest::newRow("hand-made lines survive")
        << QByteArray("; notes\r\n[Mine]\r\nkeep=1\r\n\r\n[Setup]\r\nextra=2\r\nedExt=bas\r\n")
        << QStringList{"", "", "", "", "bas"}
        << QByteArray("; notes\r\n[Mine]\r\nkeep=1\r\n\r\n[Setup]\r\nextra=2\r\nedExt=bas\r\nedLineHdr=\"\"\r\n"
                      "edLineTrlr=\"\"\r\nedFrmt=\"\"\r\nedNumSep=\"\"\r\n");
    // The section is added behind the existing ones when the file does not have it.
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
        // isNull() and not isEmpty(): an empty but existing file would be a different case.
        if (!before.isNull())
            writeFile(dir + QStringLiteral("vedivido.ini"), before);
    });
    // Compared before the close, so this covers the reading; the file comparison below covers the
    // writing.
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
        // The blanks at both ends have to survive, which is what the quotes in the file are for.
        QTest::keyClicks(ImageForm->edLineHdr, QStringLiteral("  DB  "));
        ImageForm->edNumSep->clear();
        // edExt is stored without quotes, so its leading blank reaches the file but is lost when
        // the value is read back.
        ImageForm->edExt->setText(QStringLiteral(" hex"));
        // Longer than a line edit takes by default.
        ImageForm->edLineTrlr->setText(QString(40000, u'x'));
        // Setup follows the fields as they change, without waiting for the close.
        QCOMPARE(Setup.LineHdr, QStringLiteral("\"  DB  \""));
        QCOMPARE(Setup.NumSep, QStringLiteral("\"\""));
        QCOMPARE(Setup.Ext, QStringLiteral(" hex"));
        QCOMPARE(Setup.LineTrlr, QString(u'"' + QString(40000, u'x') + u'"'));
        ImageForm->close();
        const QByteArray written = readFile(harness.path(QStringLiteral("vedivido.ini")));
        QVERIFY(written.contains("edLineHdr=\"  DB  \"\r\n"));
        QVERIFY(written.contains("edNumSep=\"\"\r\n"));
        QVERIFY(written.contains("edExt= hex\r\n"));

        // The next start reads the same folder.
        const QByteArray copy = written;
        // A second harness stands in for a restart: it gets a copy of the written file, and
        // ImageForm now means its window.
        AppHarness next([&](const QString &nextDir) {
            writeFile(nextDir + QStringLiteral("vedivido.ini"), copy);
        });
        // The 40000 characters were written whole, but reading gives back 2047 of them. The
        // leading blank of " hex" is gone too.
        QCOMPARE(formatFields(), (QStringList{"  DB  ", QString(2047, u'x'), "$", "", "hex"}));
    }
}

void TestShell::failingSettingsWriteKeepsWindowOpen()
{
    // A folder in the settings file's place: no file to read, and none can be written.
    AppHarness harness([](const QString &dir) { QDir(dir).mkdir(QStringLiteral("vedivido.ini")); });
    QCOMPARE(formatFields(), (QStringList{"Data: ", ";", "$", ",", "bas"}));
    // The click tries to close the window, and closing writes the settings first. When that fails,
    // the close is called off so that the user does not lose them unnoticed.
    ImageForm->btnExit->click();
    QVERIFY(ImageForm->isVisible());
    const QString path = harness.path(QStringLiteral("vedivido.ini"));
    QCOMPARE(harness.dialogs().shown(QStringLiteral("error")), QStringList{QStringLiteral("Unable to write to %1.").arg(path)});

    // Once the obstacle is gone the next close writes.
    QVERIFY(QDir(harness.dir()).rmdir(QStringLiteral("vedivido.ini")));
    // The failed attempt must not block later ones: the same click now writes the file and closes.
    ImageForm->btnExit->click();
    QVERIFY(!ImageForm->isVisible());
    QVERIFY(readFile(path).startsWith("[Setup]\r\n"));
}

void TestShell::settingsWriteCutShortKeepsOldFile()
{
    // These 20 bytes leave four keys to be added at the close. The new file needs 73 bytes, while
    // the limit below stops at 30.
    const QByteArray old = "[Setup]\r\nedExt=old\r\n";
    AppHarness harness([&](const QString &dir) { writeFile(dir + QStringLiteral("vedivido.ini"), old); });
    // The path is taken before the limit applies, and the block below confines the limit to the
    // click, so that the checks run without it.
    const QString path = harness.path(QStringLiteral("vedivido.ini"));
    {
        // Room for the old file's size but not the new one's: the disk fills mid-write.
        FileSizeLimit limit(old.size() + 10);
        ImageForm->btnExit->click();
    }
    QVERIFY(ImageForm->isVisible());
    QCOMPARE(harness.dialogs().shown(QStringLiteral("error")), QStringList{QStringLiteral("Unable to write to %1.").arg(path)});
    // The old content must be complete, neither emptied nor half overwritten.
    QCOMPARE(readFile(path), old);
    // No partly written helper file may stay behind, hidden ones included.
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
    // The three routes have to end in the same close, with the settings written on the way.
    if (command == u"button")
        QTest::mouseClick(ImageForm->btnExit, Qt::LeftButton);
    else if (command == u"menu")
        ImageForm->Exit1->trigger();
    else
        ImageForm->close();
    QVERIFY(!ImageForm->isVisible());
    QVERIFY(QFileInfo::exists(harness.path(QStringLiteral("vedivido.ini"))));
}

void TestShell::sessionEndAsksCloseQuery_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("mayInteract");
    // The list holds the answers to give, and its length is also the number of questions expected.
    QTest::addColumn<QList<Reply>>("replies");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("nothing to ask") << false << true << QList<Reply>{} << true;
    QTest::newRow("nothing to ask, no leave to ask") << false << false << QList<Reply>{} << true;
    // Unsaved changes without leave to ask must refuse the log-off, because going on would drop
    // them silently.
    QTest::newRow("changes, no leave to ask") << true << false << QList<Reply>{} << false;
    QTest::newRow("changes, Cancel") << true << true << QList<Reply>{Reply::Cancel} << false;
    // No gives up the changes, so the session may end.
    QTest::newRow("changes, No") << true << true << QList<Reply>{Reply::No} << true;
}

void TestShell::sessionEndAsksCloseQuery()
{
    QFETCH(bool, modified);
    QFETCH(bool, mayInteract);
    QFETCH(QList<Reply>, replies);
    QFETCH(bool, allowed);
    AppHarness harness;
    ImageForm->Modified = modified;
    harness.dialogs().confirmReplies = replies;
    // The permission comes as a function, so the program can ask for it at the moment it has a
    // question to put.
    QCOMPARE(ImageForm->SessionEndAllowed([&] { return mayInteract; }), allowed);
    QCOMPARE(harness.dialogs().asked.size(), replies.size());
    // A question beyond the prepared replies would be listed here.
    QVERIFY(harness.dialogs().unanswered.isEmpty());
    // Settings are written when the session may end, and left alone when it is refused.
    QCOMPARE(QFileInfo::exists(harness.path(QStringLiteral("vedivido.ini"))), allowed);
    // The session may still call the log-off off: the program runs on either way.
    QVERIFY(ImageForm->isVisible());
}

void TestShell::startDirIsWorkingDirectory()
{
    AppHarness harness;
    // StartDir carries its closing slash, so file names can be appended directly. The checks below
    // also rule out a doubled one.
    QCOMPARE(StartDir, QDir::currentPath() + u'/');
    QVERIFY(StartDir.endsWith(u'/'));
    QVERIFY(!StartDir.endsWith(QStringLiteral("//")));
    // A later change of the working directory moves neither file.
    QTemporaryDir elsewhere;
    // Changed after the start: the settings must still go to the folder noted then.
    QDir::setCurrent(elsewhere.path());
    ImageForm->close();
    QVERIFY(QFileInfo::exists(harness.path(QStringLiteral("vedivido.ini"))));
    QVERIFY(!QFileInfo::exists(elsewhere.filePath(QStringLiteral("vedivido.ini"))));
}

void TestShell::logLoadedAtShow_data()
{
    // The bytes of the log file, and what the window should show once line ends are turned into
    // plain LF.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << "a\nb\n";
    QTest::newRow("lone LF") << QByteArray("a\nb\n") << "a\nb\n";
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << "a\nb\n";
    // A missing final line end is not added on loading.
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << "a\nb";
    // An empty file replaces the title with nothing; it is not treated like a missing one.
    QTest::newRow("empty file") << QByteArray("") << "";
    // The byte E4 followed by CR is not valid UTF-8, and it must still come out as the letter with
    // code E4.
    QTest::newRow("other 8-bit encoding") << QByteArray("\xE4\r\n") << QStringLiteral("\u00E4\n");
}

void TestShell::logLoadedAtShow()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    // With false the harness leaves the window hidden, so the state before the first show can be
    // checked.
    AppHarness harness([&](const QString &dir) { writeFile(dir + QStringLiteral("eeprom.log"), file); },
                       false);
    QCOMPARE(EepromLog->memLog->toPlainText(), TitleText);
    // Loading belongs to the show: until this call the window held its design text although the
    // file was there.
    ImageForm->show();
    QCOMPARE(EepromLog->memLog->toPlainText(), text);
}

void TestShell::unreadableLogIsReported_data()
{
    QTest::addColumn<QString>("standIn");
    QTest::addColumn<QStringList>("errors");
    // A folder is no file: nothing to load.
    QTest::newRow("folder") << "folder" << QStringList();
    // A socket is there but cannot be opened, even by root.
    QTest::newRow("socket") << "socket" << QStringList{QStringLiteral("Cannot open file %1.")};
}

void TestShell::unreadableLogIsReported()
{
    QFETCH(QString, standIn);
    QFETCH(QStringList, errors);
    // Filled in one of the rows, and built in place because the class cannot be copied. Declared
    // before the harness, it stays open until the harness is gone.
    std::optional<LocalSocketFile> socket;
    AppHarness harness([&](const QString &dir) {
        const QString path = dir + QStringLiteral("eeprom.log");
        if (standIn == u"folder")
            QDir().mkdir(path);
        else
            socket.emplace(path);
    });
    // The table was filled before the folder was known, so the path is put in for %1 here.
    for (QString &error : errors)
        error = error.arg(harness.path(QStringLiteral("eeprom.log")));
    QCOMPARE(harness.dialogs().shown(QStringLiteral("error")), errors);
    // Without a readable log the title text stays, and the main window opens all the same.
    QCOMPARE(EepromLog->memLog->toPlainText(), TitleText);
    QVERIFY(ImageForm->isVisible());
}

void TestShell::aboutBox()
{
    AppHarness harness;
    QVERIFY(!AboutBox->isVisible());
    ImageForm->btnAbout->click();
    QVERIFY(AboutBox->isVisible());
    // The available area leaves out the space reserved for panels and the like.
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
    // The window is centred when first shown; afterwards the place it was moved to must hold,
    // however it is opened.
    QCOMPARE(AboutBox->pos(), QPoint(10, 20));
    ImageForm->btnAbout->click();
    QVERIFY(AboutBox->isVisible());
    QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton);
    QVERIFY(!AboutBox->isVisible());

    // The close box hides it too; the program runs on and the place is kept.
    ImageForm->btnAbout->click();
    AboutBox->close();
    QVERIFY(!AboutBox->isVisible());
    QVERIFY(ImageForm->isVisible());
    ImageForm->btnAbout->click();
    QCOMPARE(AboutBox->pos(), QPoint(10, 20));
    QCOMPARE(AboutBox->windowTitle(), QStringLiteral("About"));
    QCOMPARE(AboutBox->size(), QSize(331, 242));
    // As with the main window, equal limits make the size fixed.
    QCOMPARE(AboutBox->minimumSize(), AboutBox->maximumSize());
}

// The real boxes: caption, icon, buttons, and what the answer gives.
void TestShell::qtMessageBoxes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("result");
    // The flags are combined into an int because the table column holds plain ints.
    const int yesNoCancel = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    QTest::newRow("error box") << "error" << int(QMessageBox::Ok) << "MORV Tools" << int(QMessageBox::Critical)
                               << int(QMessageBox::Ok) << "";
    QTest::newRow("plain box") << "message" << int(QMessageBox::Ok) << "MORV Tools" << int(QMessageBox::NoIcon)
                               << int(QMessageBox::Ok) << "";
    QTest::newRow("confirm, Yes") << "confirm" << int(QMessageBox::Yes) << "Confirm" << int(QMessageBox::Question)
                                  << yesNoCancel << "yes";
    QTest::newRow("confirm, No") << "confirm" << int(QMessageBox::No) << "Confirm" << int(QMessageBox::Question)
                                 << yesNoCancel << "no";
    // NoButton in the answer column means that Escape is pressed instead of a button. It has to
    // count as Cancel here.
    QTest::newRow("confirm, Escape") << "confirm" << int(QMessageBox::NoButton) << "Confirm"
                                     << int(QMessageBox::Question) << yesNoCancel << "cancel";
    QTest::newRow("question, Yes") << "question" << int(QMessageBox::Yes) << "Log" << int(QMessageBox::Question)
                                   << int(QMessageBox::Yes | QMessageBox::No) << "yes";
    // This box has no Cancel button, so Escape has to come out as No.
    QTest::newRow("question, Escape") << "question" << int(QMessageBox::NoButton) << "Log"
                                      << int(QMessageBox::Question) << int(QMessageBox::Yes | QMessageBox::No) << "no";
}

void TestShell::qtMessageBoxes()
{
    QFETCH(QString, kind);
    QFETCH(int, answer);
    QFETCH(QString, caption);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(QString, result);
    QString seenCaption;
    QString seenText;
    // The start value matches no icon, so a box that was never seen fails the comparison.
    int seenIcon = -1;
    int seenButtons = 0;
    // The calls further down block until the box is closed. This zero timer is set beforehand and
    // fires inside the box's own event loop, where it records what is shown and then answers.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seenCaption = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        seenButtons = int(box->standardButtons());
        if (answer == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(QMessageBox::StandardButton(answer))->click();
    });
    // A way out if the answer above did not close the box: after five seconds open modal windows
    // are closed, so the run fails instead of hanging.
    QTimer::singleShot(std::chrono::seconds(5), this, [] {
        while (QWidget *open = QApplication::activeModalWidget())
            open->close();
    });
    // The real boxes take the place of the current dialogs for this row. The guard puts the
    // previous ones back, also when a check returns early.
    std::unique_ptr<Dialogs> previous = setDialogs(std::make_unique<QtDialogs>());
    const auto restore = qScopeGuard([&] { setDialogs(std::move(previous)); });
    QString got;
    QString text = QStringLiteral("Some text");
    if (kind == u"error") {
        app::showError(QStringLiteral("Unable to write to /tmp/x.ini"));
        // showError() ends the text with a full stop, as the expected string shows; message()
        // passes its text on unchanged.
        text = QStringLiteral("Unable to write to /tmp/x.ini.");
    } else if (kind == u"message") {
        dialogs().message(text);
    } else if (kind == u"confirm") {
        const Reply reply = dialogs().confirm(text);
        // Turns the three-way reply into the words used in the table.
        got = reply == Reply::Yes ? "yes" : reply == Reply::No ? "no" : "cancel";
    } else {
        got = dialogs().question(caption, text) ? "yes" : "no";
    }
    // Read by the timer while the box was open, since the box no longer exists at this point.
    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenText, text);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(seenButtons, buttons);
    QCOMPARE(got, result);
}

// QTEST_MAIN supplies main() with the application object that the windows need.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
