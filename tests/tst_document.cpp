/*
 * Tests how a picture is opened, created, saved and given up, and which questions, file names,
 * captions and frame sizes go with that. Most tests drive the real ImageForm and NewBmp windows,
 * while the harness answers their dialogs from queues of replies and logs what was asked. The
 * replies must be queued before the click that needs them, since the command runs to its end
 * inside the click. DocumentState snapshots taken around a command show what it left alone. Three
 * tests work without the harness: two check the naming rules directly and one operates the real
 * file dialogs.
 */
#include "app/Document.h"
#include "app/ImageWin.h"
#include "app/NewBmpDlg.h"
#include "platform/Application.h"
#include "platform/BmpFile.h"
#include "platform/QtDialogs.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Files.h"
#include "tests/support/Pictures.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <chrono>

namespace {

// The harness logs a dialog as its kind, a colon and its text, so this is the whole log entry for
// the question.
const QString Question = QStringLiteral("confirm: File has changed, save?");
const QString PlainCaption = QStringLiteral("MORV TOOLS Ver 1.5 for BMP images");
// The tests use this file as a sign that the main window really closed: it exists after a
// completed close and not after a stopped one.
const QString Settings = QStringLiteral("vedivido.ini");
// The frame's top left corner stays here for every picture; just its width and height follow the
// picture.
const QPoint FrameCorner(152, 248);

// Without a name the result ends in a slash, which is the form in which the open dialog is first
// given the home directory.
QString home(const QString &name = {})
{
    return QDir::homePath() + u'/' + name;
}

// A picture whose pixels tell it from the white start-up picture.
QImage pattern(int width, int height)
{
    // Red follows x, green follows y and blue alternates like a chessboard, so a shifted, flipped
    // or cropped picture compares unequal. qRgb() keeps the low 8 bits, so on large pictures red
    // starts again from 0 at x = 128 and green at y = 64. QImage comparison also covers the
    // format, so pictures read back have to be RGB32 too.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 2, y * 4, (x + y) % 2 ? 255 : 0));
    return image;
}

// Returns the path so that a call can stand directly in a list of dialog replies.
QString writePicture(const QString &path, const QImage &image)
{
    bmp::write(image, path);
    return path;
}

// This refers to the live picture. Take a copy to keep a state: QImage shares its pixels until one
// side is written to, so the copy then keeps the old ones.
const QImage &currentPicture()
{
    return ImageForm->Image1->canvas().image();
}

QStringList errors(AppHarness &harness)
{
    return harness.dialogs().shown(QStringLiteral("error"));
}

// Expected messages pass through the application's own box wording, so the test rows hold just the
// bare message.
QString errorText(const QString &message)
{
    return app::errorBoxText(message);
}

// What Open, New and Save must leave alone when they fail or are stopped.
struct DocumentState
{
    QImage picture;
    QString fileName;
    bool modified = false;
    QString caption;
    QRect frame;

    static DocumentState now()
    {
        return {currentPicture(), ImageForm->CurrentFileName, ImageForm->Modified, ImageForm->windowTitle(),
                ImageForm->Panel1->geometry()};
    }
    // Compares every member, the picture pixel by pixel. BmpWidth and BmpHeight are not members,
    // because a failed New may change them; tests that care check them separately.
    bool operator==(const DocumentState &) const = default;
};

// QCOMPARE calls this to print a mismatch and frees the result with delete[], so it must come from
// qstrdup(). Of the picture only the size is printed; two states that differ just in pixels print
// the same text.
char *toString(const DocumentState &state)
{
    return qstrdup(QStringLiteral("%1 x %2 \"%3\" modified=%4 \"%5\" frame %6,%7 %8x%9")
                       .arg(state.picture.width())
                       .arg(state.picture.height())
                       .arg(state.fileName)
                       .arg(state.modified)
                       .arg(state.caption)
                       .arg(state.frame.x())
                       .arg(state.frame.y())
                       .arg(state.frame.width())
                       .arg(state.frame.height())
                       .toLocal8Bit());
}

// Runs one of the three commands that ask the question.
void runCommand(const QString &command)
{
    // Any word other than "open" and "new" closes the window, so a new command in the data rows
    // needs its own branch here.
    if (command == u"open")
        ImageForm->btnOpen->click();
    else if (command == u"new")
        ImageForm->btnBMPNew->click();
    else
        ImageForm->close();
}

// Presses OK whether or not the dialog is shown: click() does not need a visible button.
// proposedNames() relies on this.
void clickNewOk(const QString &width, const QString &height, const QString &name)
{
    NewBmp->edBmpX->setText(width);
    NewBmp->edBmpY->setText(height);
    NewBmp->edBMPName->setText(name);
    NewBmp->BitBtn1->click();
}

}

// Qt Test runs the private slots as tests and takes the rows for a test from the slot with the
// same name plus _data. Columns are fetched by name and type, so both must match between the two.
class TestDocument : public QObject
{
    Q_OBJECT

private slots:
    void qtPictureDialogs_data();
    void qtPictureDialogs();
    void saveNameRule_data();
    void saveNameRule();
    void newPictureNameRule_data();
    void newPictureNameRule();

    void openFitsFrameAndNamesFile_data();
    void openFitsFrameAndNamesFile();
    void openFailureChangesNothing_data();
    void openFailureChangesNothing();
    void openDialogCancelAsksNothing();
    void questionAnswers_data();
    void questionAnswers();
    void noQuestionWithoutChanges_data();
    void noQuestionWithoutChanges();
    void failedSaveFromQuestionStopsCommand_data();
    void failedSaveFromQuestionStopsCommand();

    void saveWritesPictureWithBmpRule_data();
    void saveWritesPictureWithBmpRule();
    void saveFailureKeepsModified();
    void proposedNames();
    void menuItemsActAsButtons_data();
    void menuItemsActAsButtons();

    void newWithDesignTexts();
    void newSizesAndNames_data();
    void newSizesAndNames();
    void newFailureKeepsDialogShown_data();
    void newFailureKeepsDialogShown();
    void newDialogCancelled_data();
    void newDialogCancelled();
    void newDialogIsModelessAndKeepsTexts();
    void emptyPictureStaysEmptyWhenDrawnOn();
    void enterPressesFocusedButtonElseOk_data();
    void enterPressesFocusedButtonElseOk();
    void newAfterOpenKeepsCaption();
};

// The real dialogs: their texts and options, and that they take the name
// of a missing file (open) or of an existing one without asking (save).
void TestDocument::qtPictureDialogs_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("proposedName");
    QTest::addColumn<QString>("chosenName");
    QTest::newRow("open") << false << "Open BPM Image" << "" << "missing.bmp";
    QTest::newRow("save") << true << "Save BMP Image" << "bmp_img" << "existing.bmp";
}

// The real dialog blocks inside openPicture() or savePicture() until it is closed. The test
// therefore sets its timers first; they fire in the dialog's own event loop, look at it, type a
// name and accept it.
void TestDocument::qtPictureDialogs()
{
    QFETCH(bool, save);
    QFETCH(QString, title);
    QFETCH(QString, proposedName);
    QFETCH(QString, chosenName);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("existing.bmp")), "x");
    // For the open case the proposed name is empty, so the path ends in a slash and names just a
    // directory.
    const QString proposed = dir.path() + u'/' + proposedName;
    const QString chosen = dir.filePath(chosenName);
    QString seenTitle;
    QStringList seenFilters;
    QString seenDirectory;
    QStringList seenSelection;
    bool ownDialog = false;
    bool noOverwritePrompt = false;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // If no file dialog is active, the seen values stay empty and the comparisons below fail.
        if (!dialog)
            return;
        seenTitle = dialog->windowTitle();
        seenFilters = dialog->nameFilters();
        seenDirectory = dialog->directory().path();
        seenSelection = dialog->selectedFiles();
        // Qt's own dialog is required here: a native one would not offer the name field as a child
        // widget that the test can type into.
        ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
        noOverwritePrompt = dialog->testOption(QFileDialog::DontConfirmOverwrite);
        // Typed into the name field, as a user does.
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
            name->setText(chosen);
            QTest::keyClick(name, Qt::Key_Return);
        }
    });
    // Closes whatever is still open (an unexpected question, say) rather
    // than leave the test waiting.
    QTimer::singleShot(std::chrono::seconds(5), this, [] {
        // The loop is needed because closing one modal window can uncover another below it.
        while (QWidget *open = QApplication::activeModalWidget())
            open->close();
    });
    QtDialogs real;
    const QString answer = save ? real.savePicture(proposed) : real.openPicture(proposed);
    QCOMPARE(answer, chosen);
    QCOMPARE(seenTitle, title);
    QCOMPARE(seenFilters, QStringList{QStringLiteral("Bitmaps (*.bmp)")});
    QCOMPARE(seenDirectory, dir.path());
    // With open no file is proposed, so there is no selection to compare.
    if (save)
        QCOMPARE(seenSelection, QStringList{proposed});
    QVERIFY(ownDialog);
    QVERIFY(noOverwritePrompt);
}

void TestDocument::saveNameRule_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // ".bmp" is added unless the name already ends in it, in capitals or not. An ending such as
    // .png is kept and extended, and .bmpx does not count as .bmp.
    QTest::newRow("no extension") << "/lcd/pic" << "/lcd/pic.bmp";
    QTest::newRow("lower case") << "/lcd/pic.bmp" << "/lcd/pic.bmp";
    QTest::newRow("capitals") << "/lcd/pic.BMP" << "/lcd/pic.BMP";
    QTest::newRow("other extension") << "/lcd/pic.png" << "/lcd/pic.png.bmp";
    QTest::newRow("bmp inside the name") << "/lcd/pic.bmpx" << "/lcd/pic.bmpx.bmp";
}

void TestDocument::saveNameRule()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(document::saveName(chosen), written);
}

void TestDocument::newPictureNameRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    // Blanks and control characters are cut from both ends, but a non-breaking space is not. Then
    // ".bmp" is added without looking at the ending, unlike in the save rule, so "pic.bmp" becomes
    // "pic.bmp.bmp".
    QTest::newRow("design text") << "bmp_img" << "bmp_img.bmp";
    QTest::newRow("blanks around") << "  logo \t" << "logo.bmp";
    QTest::newRow("control characters") << "\x01logo\x1f" << "logo.bmp";
    QTest::newRow("blank inside kept") << " my logo " << "my logo.bmp";
    QTest::newRow("non-breaking space kept") << "\u00a0logo" << "\u00a0logo.bmp";
    QTest::newRow("empty") << "" << ".bmp";
    QTest::newRow("already .bmp") << "pic.bmp" << "pic.bmp.bmp";
}

void TestDocument::newPictureNameRule()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QCOMPARE(document::newPictureName(typed), name);
}

void TestDocument::openFitsFrameAndNamesFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("100 x 50") << "wide.bmp" << QSize(100, 50);
    QTest::newRow("capital extension") << "LOGO.BMP" << QSize(7, 3);
    QTest::newRow("larger than the window") << "big.bmp" << QSize(700, 600);
}

void TestDocument::openFitsFrameAndNamesFile()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    AppHarness harness;
    const QString path = writePicture(harness.path(name), pattern(size.width(), size.height()));
    // A pen colour other than black, so that the check below proves that opening resets the pen.
    ImageForm->Image1->canvas().pen.color = 0x0000FF;
    harness.dialogs().openPictureReplies << path;

    ImageForm->btnOpen->click();

    QCOMPARE(currentPicture(), pattern(size.width(), size.height()));
    QCOMPARE(ImageForm->Image1->canvas().pen.color, Black);
    QCOMPARE(ImageForm->CurrentFileName, path);
    // Path and name go in with one arg() call, so a percent sign in the name is not taken for a
    // place to fill. For the first row the caption ends in "File: wide.bmp (100 x 50)".
    QCOMPARE(ImageForm->windowTitle(),
             QStringLiteral("%1  File: %2 (%3 x %4)").arg(PlainCaption, name).arg(size.width()).arg(size.height()));
    // The frame adds 2 pixels on each side: a 100 x 50 picture gets a frame of 104 x 54 with the
    // picture at (2, 2). No limit applies to a picture larger than the window.
    QCOMPARE(ImageForm->Panel1->geometry(), QRect(FrameCorner, size + QSize(4, 4)));
    QCOMPARE(ImageForm->Image1->geometry(), QRect(QPoint(2, 2), size));
    QVERIFY(!ImageForm->Modified);
    QCOMPARE(harness.dialogs().asked, QStringList{QStringLiteral("openPicture: ") + home()});
}

void TestDocument::openFailureChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // The bytes of a valid BMP. Stored under a wrong extension they show that the name alone
    // causes the refusal; without their last 4 bytes they give a file whose pixel data ends too
    // early.
    const QByteArray picture = [] {
        QTemporaryDir dir;
        const QString path = writePicture(dir.filePath(QStringLiteral("p.bmp")), pattern(5, 3));
        return readFile(path);
    }();
    QTest::newRow("txt") << "notes.txt" << picture << "Unknown picture file extension (.txt)";
    QTest::newRow("no extension") << "notes" << picture << "Unknown picture file extension (.)";
    // A null QByteArray means that no file is written at all, whereas "" in the row for 0 bytes is
    // empty but not null and creates an empty file.
    QTest::newRow("missing file") << "missing.bmp" << QByteArray() << "Cannot open file %1";
    QTest::newRow("not a BMP") << "text.bmp" << QByteArray("hello") << "Bitmap image is not valid";
    QTest::newRow("0 bytes") << "empty.bmp" << QByteArray("") << "Bitmap image is not valid";
    QTest::newRow("cut short") << "cut.bmp" << picture.left(picture.size() - 4) << "Stream read error";
}

void TestDocument::openFailureChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    AppHarness harness;
    // A picture is opened successfully first, so that name, caption and frame differ from their
    // start-up values and a reset to those would be noticed.
    const QString previous = writePicture(harness.path(QStringLiteral("previous.bmp")), pattern(20, 10));
    const QString path = harness.path(name);
    if (!content.isNull())
        writeFile(path, content);
    harness.dialogs().openPictureReplies << previous << path;
    ImageForm->btnOpen->click();
    ImageForm->Modified = true;
    // No lets the second open go on to the failing read. The flag must still be set afterwards:
    // for Open, the answer alone does not clear it, only a successful load does.
    harness.dialogs().confirmReplies << Reply::No;
    const DocumentState before = DocumentState::now();

    ImageForm->btnOpen->click();

    // arg() is called just for messages with a place to fill, since Qt prints a warning when there
    // is none.
    QCOMPARE(errors(harness), QStringList{errorText(message.contains(u'%') ? message.arg(path) : message)});
    QCOMPARE(DocumentState::now(), before);
}

void TestDocument::openDialogCancelAsksNothing()
{
    AppHarness harness;
    // Even with unsaved changes the log holds just the file dialog: Open lets the user choose a
    // file first and asks about the changes only once one is chosen.
    ImageForm->Modified = true;
    const DocumentState before = DocumentState::now();
    ImageForm->btnOpen->click();
    QCOMPARE(harness.dialogs().asked, QStringList{QStringLiteral("openPicture: ") + home()});
    QCOMPARE(DocumentState::now(), before);
}

// The question's answers on each command that asks it. `saveTo` is what the
// save dialog answers after Yes (empty: cancelled).
void TestDocument::questionAnswers_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("saveTo");
    QTest::addColumn<bool>("goesOn");
    for (const QString command : {"open", "new", "close"}) {
        const QByteArray name = command.toLatin1();
        QTest::newRow((name + ", Cancel").constData()) << command << Reply::Cancel << QString() << false;
        QTest::newRow((name + ", No").constData()) << command << Reply::No << QString() << true;
        // Cancelling the save dialog after Yes acts like No: the command goes on and no file is
        // written. A save that fails stops the command instead, see
        // failedSaveFromQuestionStopsCommand().
        QTest::newRow((name + ", Yes, save cancelled").constData()) << command << Reply::Yes << QString() << true;
        QTest::newRow((name + ", Yes, saved").constData()) << command << Reply::Yes << "saved" << true;
    }
}

void TestDocument::questionAnswers()
{
    QFETCH(QString, command);
    QFETCH(Reply, reply);
    QFETCH(QString, saveTo);
    QFETCH(bool, goesOn);
    AppHarness harness;
    const QString chosen = writePicture(harness.path(QStringLiteral("chosen.bmp")), pattern(30, 20));
    // One changed pixel makes the unsaved picture differ from the start-up one, so the saved file
    // can be told from a plain white picture.
    ImageForm->Image1->canvas().image().setPixel(0, 0, qRgb(1, 2, 3));
    const QImage unsaved = currentPicture();
    ImageForm->Modified = true;
    const DocumentState before = DocumentState::now();
    harness.dialogs().openPictureReplies << chosen;
    harness.dialogs().confirmReplies << reply;
    const QString savePath = saveTo.isEmpty() ? QString() : harness.path(saveTo);
    // An empty reply stands for a cancelled save dialog. Replies are queued for all three commands
    // alike; those that a command does not need are left unused.
    harness.dialogs().savePictureReplies << savePath;

    runCommand(command);

    QVERIFY(harness.dialogs().asked.contains(Question));
    // The save dialog must appear after Yes and in no other case, and it proposes bmp_img in the
    // home directory.
    QCOMPARE(harness.dialogs().asked.contains(QStringLiteral("savePicture: ") + home(QStringLiteral("bmp_img"))),
             reply == Reply::Yes);
    if (savePath.isEmpty())
        QCOMPARE(QDir(harness.dir()).entryList({QStringLiteral("saved*")}, QDir::Files), QStringList());
    else
        QCOMPARE(bmp::read(savePath + QStringLiteral(".bmp")), unsaved);
    QVERIFY(errors(harness).isEmpty());

    if (!goesOn) {
        QCOMPARE(DocumentState::now(), before);
        QVERIFY(ImageForm->isVisible());
        QVERIFY(!NewBmp->isVisible());
        QVERIFY(!QFileInfo::exists(harness.path(Settings)));
        return;
    }
    if (command == u"open") {
        QCOMPARE(currentPicture(), pattern(30, 20));
        QCOMPARE(ImageForm->CurrentFileName, chosen);
        QVERIFY(!ImageForm->Modified);
    } else if (command == u"new") {
        QVERIFY(NewBmp->isVisible());
        // New has so far just shown its dialog. The old picture stays until OK, but the changed
        // flag is already cleared by the answer.
        QCOMPARE(currentPicture(), unsaved);
        QVERIFY(!ImageForm->Modified);
    } else {
        QVERIFY(!ImageForm->isVisible());
        QVERIFY(QFileInfo::exists(harness.path(Settings)));
    }
}

void TestDocument::noQuestionWithoutChanges_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("open") << "open";
    QTest::newRow("new") << "new";
    QTest::newRow("close") << "close";
}

void TestDocument::noQuestionWithoutChanges()
{
    QFETCH(QString, command);
    AppHarness harness;
    harness.dialogs().openPictureReplies << writePicture(harness.path(QStringLiteral("p.bmp")), pattern(4, 4));
    // The queued file name serves the open command; the other two do not use it.
    runCommand(command);
    QVERIFY(!harness.dialogs().asked.contains(Question));
    QVERIFY(harness.dialogs().unanswered.isEmpty());
}

void TestDocument::failedSaveFromQuestionStopsCommand_data()
{
    // Shares the three command rows, so a command added there is tested here as well.
    noQuestionWithoutChanges_data();
}

void TestDocument::failedSaveFromQuestionStopsCommand()
{
    QFETCH(QString, command);
    AppHarness harness;
    const QString chosen = writePicture(harness.path(QStringLiteral("chosen.bmp")), pattern(30, 20));
    const QString blocked = harness.path(QStringLiteral("blocked.bmp"));
    // A directory with the name of the target makes creating the file fail, after the user has
    // answered Yes and chosen a name.
    QVERIFY(QDir(harness.dir()).mkdir(QStringLiteral("blocked.bmp")));
    ImageForm->Modified = true;
    const DocumentState before = DocumentState::now();
    harness.dialogs().openPictureReplies << chosen;
    harness.dialogs().confirmReplies << Reply::Yes;
    harness.dialogs().savePictureReplies << blocked;

    runCommand(command);

    QCOMPARE(errors(harness), QStringList{errorText(QStringLiteral("Cannot create file ") + blocked)});
    // The picture, its name and the changed flag are all kept, so the user can try to save again.
    QCOMPARE(DocumentState::now(), before);
    QVERIFY(ImageForm->isVisible());
    QVERIFY(!NewBmp->isVisible());
    QVERIFY(!QFileInfo::exists(harness.path(Settings)));
}

void TestDocument::saveWritesPictureWithBmpRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("exists");
    QTest::newRow("typed pic") << "pic" << "pic.bmp" << false;
    QTest::newRow("existing pic.bmp replaced") << "pic.bmp" << "pic.bmp" << true;
    QTest::newRow("capitals") << "PIC.BMP" << "PIC.BMP" << false;
}

void TestDocument::saveWritesPictureWithBmpRule()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, exists);
    AppHarness harness;
    // The file to be replaced holds a 300 x 300 picture, so reading back 40 x 30 proves that it
    // was overwritten.
    if (exists)
        writePicture(harness.path(written), pattern(300, 300));
    const QString opened = writePicture(harness.path(QStringLiteral("opened.bmp")), pattern(40, 30));
    harness.dialogs().openPictureReplies << opened;
    ImageForm->btnOpen->click();
    // Saving in the zoomed view must still write the picture in its own size, 40 x 30.
    ImageForm->btnZoom->click();
    ImageForm->Modified = true;
    const DocumentState before = DocumentState::now();
    // The second, empty reply cancels the second save dialog, which is opened just to log the name
    // it proposes.
    harness.dialogs().savePictureReplies << harness.path(typed) << QString();

    ImageForm->btnBMPSave->click();
    ImageForm->btnBMPSave->click();

    QCOMPARE(bmp::read(harness.path(written)), pattern(40, 30));
    // Two files are expected, opened.bmp and the saved one; an extra pic.bmp.bmp would make three.
    QCOMPARE(QDir(harness.dir()).entryList({QStringLiteral("*.bmp"), QStringLiteral("*.BMP")}, QDir::Files).size(), 2);
    QVERIFY(!ImageForm->Modified);
    DocumentState after = DocumentState::now();
    // With the flag put back the states must be equal. Saving clears the flag and changes nothing
    // else: file name and caption still belong to the opened picture.
    after.modified = true;
    QCOMPARE(after, before);
    QCOMPARE(harness.dialogs().asked.last(), QStringLiteral("savePicture: ") + harness.path(written));
    QVERIFY(errors(harness).isEmpty());
}

void TestDocument::saveFailureKeepsModified()
{
    AppHarness harness;
    QVERIFY(QDir(harness.dir()).mkdir(QStringLiteral("folder.bmp")));
    ImageForm->Modified = true;
    harness.dialogs().savePictureReplies << harness.path(QStringLiteral("folder")) << QString();
    ImageForm->btnBMPSave->click();
    ImageForm->btnBMPSave->click();
    // The extension is added before the write is tried, and the full name is proposed next time
    // even though the write failed.
    const QString target = harness.path(QStringLiteral("folder.bmp"));
    QCOMPARE(errors(harness), QStringList{errorText(QStringLiteral("Cannot create file ") + target)});
    QVERIFY(ImageForm->Modified);
    QCOMPARE(harness.dialogs().asked.last(), QStringLiteral("savePicture: ") + target);
}

void TestDocument::proposedNames()
{
    AppHarness harness;
    const QString opened = writePicture(harness.path(QStringLiteral("opened.bmp")), pattern(4, 4));
    auto &dialogs = harness.dialogs();
    // Replies are used in the order of the clicks. Empty ones cancel a dialog that is opened just
    // to log its proposal.
    dialogs.openPictureReplies << opened << QString();
    dialogs.savePictureReplies << QString() << harness.path(QStringLiteral("copy")) << QString();

    ImageForm->btnOpen->click();
    ImageForm->btnOpen->click();
    ImageForm->btnBMPSave->click();
    // Creating test.bmp has no effect on the proposals: the save dialog that follows still offers
    // bmp_img.
    clickNewOk(QStringLiteral("8"), QStringLiteral("8"), QStringLiteral("test"));
    ImageForm->btnBMPSave->click();
    ImageForm->btnBMPSave->click();

    // Open and Save remember their last names separately. Opening a file changes the next open
    // proposal but not the save one, and a cancelled save leaves bmp_img in place, while saving as
    // "copy" makes copy.bmp the next proposal.
    QCOMPARE(dialogs.asked, (QStringList{
                                QStringLiteral("openPicture: ") + home(),
                                QStringLiteral("openPicture: ") + opened,
                                QStringLiteral("savePicture: ") + home(QStringLiteral("bmp_img")),
                                QStringLiteral("savePicture: ") + home(QStringLiteral("bmp_img")),
                                QStringLiteral("savePicture: ") + harness.path(QStringLiteral("copy.bmp")),
                            }));
}

void TestDocument::menuItemsActAsButtons_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("asked");
    QTest::newRow("Open...") << "Open1" << "openPicture: %1";
    // home() ends in a slash, so %1bmp_img becomes a full path.
    QTest::newRow("Save") << "mmiSaveFile" << "savePicture: %1bmp_img";
}

void TestDocument::menuItemsActAsButtons()
{
    QFETCH(QString, item);
    QFETCH(QString, asked);
    AppHarness harness;
    // With unsaved changes set, the single log entry shows that neither a cancelled Open nor a
    // Save asks the question.
    ImageForm->Modified = true;
    ImageForm->findChild<QAction *>(item)->trigger();
    QCOMPARE(harness.dialogs().asked, QStringList{asked.arg(home())});
}

void TestDocument::newWithDesignTexts()
{
    AppHarness harness;
    // A black picture and a wide pen, so that the white picture and pen width 1 below must come
    // from OK.
    ImageForm->Image1->canvas().image().fill(Qt::black);
    ImageForm->Image1->canvas().pen.width = 5;
    ImageForm->New1->trigger();
    QVERIFY(NewBmp->isVisible());

    NewBmp->BitBtn1->click();

    QVERIFY(!NewBmp->isVisible());
    QCOMPARE(currentPicture(), filledPicture(256, 128, Qt::white));
    QCOMPARE(ImageForm->Image1->canvas().pen.width, 1);
    QCOMPARE(ImageForm->CurrentFileName, QStringLiteral("bmp_img.bmp"));
    QCOMPARE(ImageForm->Panel1->geometry(), QRect(FrameCorner, QSize(260, 132)));
    QCOMPARE(ImageForm->BmpWidth, 256);
    QCOMPARE(ImageForm->BmpHeight, 128);
    // New sets the current file name but does not put it in the caption.
    QCOMPARE(ImageForm->windowTitle(), PlainCaption);
    QVERIFY(harness.dialogs().asked.isEmpty());
}

void TestDocument::newSizesAndNames_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QString>("fileName");
    // Sizes may be typed in hexadecimal, with $ or 0x in front: $100 is 256 and 0x10 is 16. The
    // frame is 4 larger both ways, so 256 x 50 gives 260 x 54, and a side of 0 still leaves 4.
    QTest::newRow("$100 wide") << "$100" << "50" << "pic" << QSize(256, 50) << QSize(260, 54) << "pic.bmp";
    QTest::newRow("blanks round the name") << "10" << "0x10" << "  logo  " << QSize(10, 16) << QSize(14, 20)
                                          << "logo.bmp";
    QTest::newRow("empty name") << "3" << "2" << "" << QSize(3, 2) << QSize(7, 6) << ".bmp";
    QTest::newRow("name ending in .bmp") << "3" << "2" << "pic.bmp" << QSize(3, 2) << QSize(7, 6) << "pic.bmp.bmp";
    QTest::newRow("0 wide: empty picture") << "0" << "128" << "flat" << QSize(0, 128) << QSize(4, 132) << "flat.bmp";
    QTest::newRow("0 high: empty picture") << "40" << "0" << "line" << QSize(40, 0) << QSize(44, 4) << "line.bmp";
}

void TestDocument::newSizesAndNames()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, name);
    QFETCH(QSize, picture);
    QFETCH(QSize, frame);
    QFETCH(QString, fileName);
    AppHarness harness;
    ImageForm->btnBMPNew->click();
    clickNewOk(width, height, name);
    QVERIFY(errors(harness).isEmpty());
    // A picture 0 wide or high has no pixels but keeps the typed size.
    QCOMPARE(ImageForm->Image1->canvas().size(), picture);
    // For a size with a side of 0 this stays a null image, which is also what the canvas must
    // hold.
    QImage white;
    if (!picture.isEmpty())
        white = filledPicture(picture, Qt::white);
    QCOMPARE(currentPicture(), white);
    QCOMPARE(ImageForm->Panel1->geometry(), QRect(FrameCorner, frame));
    QCOMPARE(ImageForm->Image1->geometry(), QRect(QPoint(2, 2), picture));
    QCOMPARE(ImageForm->CurrentFileName, fileName);
    QVERIFY(!NewBmp->isVisible());
}

void TestDocument::newFailureKeepsDialogShown_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("bmpWidth");
    QTest::addColumn<int>("bmpHeight");
    // The last two columns show how far OK got. Width is converted and stored before height, so
    // "abc" leaves both at 0, "300" with an empty height leaves 300 and 0, and a size refused as a
    // whole leaves both typed numbers.
    QTest::newRow("letters") << "abc" << "128" << "'abc' is not a valid integer value" << 0 << 0;
    QTest::newRow("trailing blank") << "256 " << "128" << "'256 ' is not a valid integer value" << 0 << 0;
    QTest::newRow("empty height") << "300" << "" << "'' is not a valid integer value" << 300 << 0;
    QTest::newRow("negative") << "-5" << "10" << "Invalid picture size -5 x 10" << -5 << 10;
    QTest::newRow("too large") << "100000000" << "100000000"
                               << "Not enough memory for a picture of 100000000 x 100000000 pixels" << 100000000
                               << 100000000;
}

void TestDocument::newFailureKeepsDialogShown()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, message);
    QFETCH(int, bmpWidth);
    QFETCH(int, bmpHeight);
    AppHarness harness;
    ImageForm->btnBMPNew->click();
    // Taken once the dialog is open, so the comparison covers the press of OK alone.
    const DocumentState before = DocumentState::now();

    clickNewOk(width, height, QStringLiteral("other"));

    QCOMPARE(errors(harness), QStringList{errorText(message)});
    QCOMPARE(ImageForm->BmpWidth, bmpWidth);
    QCOMPARE(ImageForm->BmpHeight, bmpHeight);
    QCOMPARE(DocumentState::now(), before);
    // The dialog stays open with the typed texts, so the user can correct them and press OK again.
    QVERIFY(NewBmp->isVisible());
    QCOMPARE(NewBmp->edBmpX->text(), width);
    QCOMPARE(NewBmp->edBmpY->text(), height);
}

void TestDocument::newDialogCancelled_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "button";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close box") << "close";
}

void TestDocument::newDialogCancelled()
{
    QFETCH(QString, how);
    AppHarness harness;
    ImageForm->Modified = true;
    harness.dialogs().confirmReplies << Reply::No;
    ImageForm->btnBMPNew->click();
    // The typed text must have no effect on the document after cancelling, yet be there when the
    // dialog is next shown.
    NewBmp->edBmpX->setText(QStringLiteral("17"));
    const DocumentState before = DocumentState::now();

    if (how == u"button")
        NewBmp->BitBtn2->click();
    else if (how == u"escape")
        QTest::keyClick(NewBmp->edBmpX, Qt::Key_Escape);
    else
        NewBmp->close();

    QVERIFY(!NewBmp->isVisible());
    QCOMPARE(DocumentState::now(), before);
    // Answering No to the question cleared the flag before the dialog opened, and cancelling does
    // not set it again. This is why the close below asks nothing and the log holds a single
    // question.
    QVERIFY(!ImageForm->Modified);
    // The size fields are read on OK, so the 17 never reaches the form.
    QCOMPARE(ImageForm->BmpWidth, 0);
    ImageForm->close();
    QCOMPARE(harness.dialogs().asked, QStringList{Question});
    ImageForm->btnBMPNew->click();
    QCOMPARE(NewBmp->edBmpX->text(), QStringLiteral("17"));
}

void TestDocument::newDialogIsModelessAndKeepsTexts()
{
    AppHarness harness;
    ImageForm->btnBMPNew->click();
    QVERIFY(NewBmp->isVisible());
    QVERIFY(!NewBmp->isModal());
    // A press on the picture while the dialog is open; New again asks and
    // keeps the dialog shown, and OK then keeps the flag.
    ImageForm->Modified = true;
    harness.dialogs().confirmReplies << Reply::No;
    ImageForm->btnBMPNew->click();
    QVERIFY(NewBmp->isVisible());
    // Set again after the second New has cleared it, to show that OK replaces the picture without
    // touching the flag.
    ImageForm->Modified = true;
    clickNewOk(QStringLiteral("12"), QStringLiteral("6"), QStringLiteral("kept"));
    QVERIFY(ImageForm->Modified);
    QCOMPARE(harness.dialogs().asked, QStringList{Question});
    // The single queued reply is used up, so the flag is cleared to let the third New open without
    // a question.
    ImageForm->Modified = false;
    ImageForm->btnBMPNew->click();
    QCOMPARE(NewBmp->edBmpX->text(), QStringLiteral("12"));
    QCOMPARE(NewBmp->edBMPName->text(), QStringLiteral("kept"));
}

// Drawing on an empty picture in the zoomed view, whose control is larger
// than the picture, must not make a picture of the control's size.
void TestDocument::emptyPictureStaysEmptyWhenDrawnOn()
{
    AppHarness harness;
    ImageForm->btnBMPNew->click();
    clickNewOk(QStringLiteral("0"), QStringLiteral("128"), QStringLiteral("flat"));
    ImageForm->btnZoom->click();
    // The point (50, 50) lies in the zoomed control but outside a picture that is 0 wide. The
    // press still marks the document as changed, though there is no pixel to draw on.
    QTest::mouseClick(ImageForm->Image1, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(errors(harness).isEmpty());
    QVERIFY(ImageForm->Modified);
    QVERIFY(!ImageForm->Image1->hasPicture());
    QCOMPARE(ImageForm->Image1->canvas().size(), QSize(0, 128));
}

// Enter in a field is OK; on a focused button it presses that button.
void TestDocument::enterPressesFocusedButtonElseOk_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QSize>("picture");
    // OK takes the typed width 9 and the untouched design height 128. On Cancel the start-up
    // picture of 256 x 128 remains.
    QTest::newRow("in a field") << "edBmpX" << QSize(9, 128);
    QTest::newRow("on OK") << "BitBtn1" << QSize(9, 128);
    QTest::newRow("on Cancel") << "BitBtn2" << QSize(256, 128);
}

void TestDocument::enterPressesFocusedButtonElseOk()
{
    QFETCH(QString, focus);
    QFETCH(QSize, picture);
    AppHarness harness;
    ImageForm->btnBMPNew->click();
    NewBmp->edBmpX->setText(QStringLiteral("9"));
    QWidget *focused = NewBmp->findChild<QWidget *>(focus);
    focused->setFocus();
    // The key goes straight to the named widget, so the row decides whether a field or a button
    // receives Enter.
    QTest::keyClick(focused, Qt::Key_Return);
    QVERIFY(!NewBmp->isVisible());
    QCOMPARE(currentPicture().size(), picture);
}

void TestDocument::newAfterOpenKeepsCaption()
{
    AppHarness harness;
    const QString opened = writePicture(harness.path(QStringLiteral("logo.bmp")), pattern(8, 4));
    harness.dialogs().openPictureReplies << opened;
    ImageForm->btnOpen->click();
    // The payload name and pixel count are planted by hand as if left by a conversion; New must
    // keep them, since they describe the last conversion and not the current picture.
    ImageForm->PayloadFileName = QStringLiteral("last.eep");
    ImageForm->PixelCount = 32;
    ImageForm->btnBMPNew->click();
    clickNewOk(QStringLiteral("16"), QStringLiteral("8"), QStringLiteral("fresh"));
    // The caption still names the opened file and its 8 x 4 size, while the file name and the size
    // fields already belong to the new picture.
    QCOMPARE(ImageForm->windowTitle(), PlainCaption + QStringLiteral("  File: logo.bmp (8 x 4)"));
    QCOMPARE(ImageForm->CurrentFileName, QStringLiteral("fresh.bmp"));
    QCOMPARE(ImageForm->BmpWidth, 16);
    QCOMPARE(ImageForm->BmpHeight, 8);
    QCOMPARE(ImageForm->PayloadFileName, QStringLiteral("last.eep"));
    QCOMPARE(ImageForm->PixelCount, 32);
}

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
