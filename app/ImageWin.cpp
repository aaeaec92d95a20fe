/*
 * Builds the main window, loads its start-up state and decides whether it may close. The
 * constructor creates and connects the controls, and FormCreate later fills in the state and
 * settings. A close and a session end both go through closeAllowed, which asks about unsaved
 * changes and then stores the settings, but only the close goes on to quit. FormShow needs the
 * StartDir set by FormCreate and an existing EepromLog, so all windows must be created before the
 * first show.
 */
#include "app/ImageWin.h"

#include "app/about.h"
#include "link/LogText.h"
#include "link/ViewLog.h"
#include "platform/Application.h"
#include "platform/FileExists.h"
#include "platform/WorkingDirectory.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QShowEvent>

TImageForm *ImageForm = nullptr;
TAboutBox *AboutBox = nullptr;
TEepromLog *EepromLog = nullptr;
TNewBmp *NewBmp = nullptr;

QString StartDir;
TSetup Setup;
int NormalPanelWidth = 0;
int NormalPanelHeight = 0;

TImageForm::TImageForm(QWidget *parent) : QMainWindow(parent)
{
    setupUi(this);
    // The client area is fixed; the menu bar's height depends on the style's font.
    setFixedSize(sizeHint());
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    StatusPanel = new QLabel(QStringLiteral("Status"), StatusBar1);
    StatusPanel->setMinimumWidth(50);
    StatusBar1->addWidget(StatusPanel);

    // The bind functions connect controls that setupUi creates, so they must run after it.
    bindShell();
    bindFormatFields();
    bindDocument();
    bindConversion();
    bindPort();
    bindSend();
    bindDrawing();
    bindFillTextZoom();
    bindClipboard();
}

TImageForm::~TImageForm()
{
    // Called from the destructor body, while the members and child widgets are still alive.
    FormDestroy();
}

void TImageForm::bindShell()
{
    connect(btnExit, &QPushButton::clicked, this, app::guarded([this] { btnExitClick(); }));
    connect(Exit1, &QAction::triggered, this, app::guarded([this] { Exit1Click(); }));
    connect(btnAbout, &QPushButton::clicked, this, app::guarded([this] { btnAboutClick(); }));
    connect(About, &QAction::triggered, this, app::guarded([this] { AboutClick(); }));
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        // Passing a function rather than its result means that the session is asked for leave to
        // interact only when there are unsaved changes.
        if (!SessionEndAllowed([&manager] { return manager.allowsInteraction(); }))
            manager.cancel();
        manager.release();
    });
}

bool TImageForm::SessionEndAllowed(const std::function<bool()> &mayInteract)
{
    // Unsaved changes need the question; without the session's leave to ask,
    // refuse rather than lose them.
    if (Modified && !mayInteract())
        return false;
    return closeAllowed();
}

// Runs while AboutBox, EepromLog and NewBmp are still null, so nothing here may use them.
void TImageForm::FormCreate()
{
    setWindowTitle(document::plainCaption());
    Memo1->clear();
    StartDir = workingDirectoryWithSlash();
    Modified = false;
    PasteActive = false;
    TextMode = false;
    JoinClipboard();
    // The document: a white bitmap of Image1's size; the brush is set clear,
    // then white, which leaves it solid white.
    Canvas &canvas = Image1->canvas();
    canvas.brush.setStyle(BrushStyle::Clear);
    canvas.brush.setColor(White);
    CurrentTool = 0;
    // Read before an Open or New can resize Panel1 through FitFrame.
    NormalPanelWidth = Panel1->width();
    NormalPanelHeight = Panel1->height();
    // StartDir must be set by now, since the settings path is built from it.
    Setup = readSettings(StartDir);
    // Setting a text that differs from the field's fires its change handler,
    // which brings Setup into its stored form.
    edLineHdr->setText(Setup.LineHdr);
    edLineTrlr->setText(Setup.LineTrlr);
    edFrmt->setText(Setup.Frmt);
    edNumSep->setText(Setup.NumSep);
    edExt->setText(Setup.Ext);
}

void TImageForm::FormShow()
{
    const QString path = StartDir + QStringLiteral("eeprom.log");
    if (fileExists(path))
        EepromLog->memLog->setPlainText(logTextOfLines(readLogLines(path)));
}

bool TImageForm::FormCloseQuery()
{
    if (!AskToSaveChanges())
        return false;
    // Written only after the question lets the close go on. A failed write throws, so the function
    // never reaches its true result and the window stays open.
    writeSettings(StartDir, Setup);
    return true;
}

void TImageForm::btnExitClick()
{
    close();
}

void TImageForm::Exit1Click()
{
    close();
}

void TImageForm::btnAboutClick()
{
    AboutBox->showInFront();
}

void TImageForm::AboutClick()
{
    // A click on a disabled button does nothing, so the menu item follows the button's state.
    btnAbout->click();
}

void TImageForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Skipping them avoids reading the log again each time.
    if (!event->spontaneous())
        app::runGuarded([this] { FormShow(); });
}

bool TImageForm::closeAllowed()
{
    // Starts as false because an error caught by runGuarded skips the assignment.
    bool canClose = false;
    app::runGuarded([&] { canClose = FormCloseQuery(); });
    return canClose;
}

void TImageForm::closeEvent(QCloseEvent *event)
{
    if (!closeAllowed()) {
        event->ignore();
        return;
    }
    event->accept();
    // The other windows may still be open, so the end of the program is requested explicitly.
    QCoreApplication::quit();
}
