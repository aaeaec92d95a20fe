#pragma once

#include "app/Settings.h"

#include "ui_ImageForm.h"

#include <QLabel>
#include <QMainWindow>
#include <QPoint>

#include <cstdint>

class QCloseEvent;
class QShowEvent;
class TImageForm;
class TAboutBox;
class TEepromLog;
class TNewBmp;

// The four windows, set by the start-up sequence before each window's
// creation handler runs, valid until the program ends.
extern TImageForm *ImageForm;
extern TAboutBox *AboutBox;
extern TEepromLog *EepromLog;
extern TNewBmp *NewBmp;

// The working directory at start-up with "/" appended; holds the settings
// file and the transaction log. Fixed for the run.
extern QString StartDir;
// The output-format settings as the settings file stores them.
extern TSetup Setup;
// Panel1's size when the main window was created.
extern int NormalPanelWidth;
extern int NormalPanelHeight;

// The main window. Every control of forms/ImageForm.ui is a member (from
// Ui::ImageForm); the handlers of each area are declared in that area's
// section below and defined in the area's own folder. Each area binds its
// controls' events in its bind function, every one through app::guarded.
class TImageForm : public QMainWindow, public Ui::ImageForm
{
    Q_OBJECT

public:
    explicit TImageForm(QWidget *parent = nullptr);
    ~TImageForm() override;

    // ---- shared state ----
    // The picture has unsaved changes: set by every press on the picture.
    bool Modified = false;
    // Full path of the opened picture, or a new picture's name + ".bmp".
    QString CurrentFileName;
    // Last-conversion record, written as a whole when a conversion completes;
    // BmpWidth and BmpHeight also by the new-image-size dialog.
    QString PayloadFileName;
    QString ConvertedFileName;
    std::int64_t PixelCount = 0;
    std::int32_t BmpWidth = 0;
    std::int32_t BmpHeight = 0;
    bool ConvertedHoriz = false;

    // Editor working fields.
    bool IsDrawing = false;
    bool MarqueeShown = false;
    QPoint StartPoint;
    QPoint FreehandPoint;
    QPoint CurrentPoint;
    std::uint8_t CurrentTool = 0;
    bool PasteActive = false;
    bool TextMode = false;
    Color InkColor = Black;
    QPoint ClickPoint;

    // Panel 0 of StatusBar1.
    QLabel *StatusPanel = nullptr;

    // ---- start-up, show, close (app/ImageWin.cpp) ----
    void FormCreate();
    void FormShow();
    // The close query: true lets the close go ahead.
    bool FormCloseQuery();
    void btnExitClick();
    void Exit1Click();
    void btnAboutClick();
    void AboutClick();

    // ---- output-format fields (convert/FormatFields.cpp) ----
    void edLineHdrChange();
    void edLineTrlrChange();
    void edFrmtChange();
    void edNumSepChange();
    void edExtChange();

    // ---- picture document (app/DocumentHandlers.cpp) ----

    // ---- conversion (convert/ConvertHandlers.cpp) ----

    // ---- serial port (link/PortHandlers.cpp) ----

    // ---- sends and the log window (link/SendHandlers.cpp) ----

    // ---- drawing (editor/DrawingHandlers.cpp, editor/OptionHandlers.cpp) ----

    // ---- fill, text, zoom, clear (editor/FillHandlers.cpp, TextPlacement.cpp, ZoomHandlers.cpp) ----

    // ---- clipboard and paste box (editor/ClipboardHandlers.cpp) ----

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void bindShell();
    void bindFormatFields();
    void bindDocument();
    void bindConversion();
    void bindPort();
    void bindSend();
    void bindDrawing();
    void bindFillTextZoom();
    void bindClipboard();
};
