#pragma once

#include "app/Document.h"
#include "app/Settings.h"
#include "platform/ClipboardWatch.h"
#include "platform/Dialogs.h"
#include "platform/SpeedButtonGroup.h"
#include "platform/ComPort.h"

#include "ui_ImageForm.h"

#include <QLabel>
#include <QMainWindow>
#include <QPoint>

#include <cstdint>
#include <functional>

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
    // A log-off or shut-down asks the same close query; false calls it off.
    // The window stays open either way. `mayInteract` asks the session for
    // leave to show the unsaved-changes question.
    bool SessionEndAllowed(const std::function<bool()> &mayInteract);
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
    void btnOpenClick();
    void Open1Click();
    void btnBMPSaveClick();
    void mmiSaveFileClick();
    void btnBMPNewClick();
    void New1Click();
    // The unsaved-changes question; false stops the calling command. Its Yes
    // saves, and a failed save raises its error through the caller.
    bool AskToSaveChanges();
    // Fits Panel1 round a picture of that size, top-left corner kept.
    void FitFrame(QSize pictureSize);
    // What the picture dialogs propose next: the last name each accepted.
    QString OpenPictureName = document::firstOpenProposal();
    QString SavePictureName = document::firstSaveProposal();

    // ---- conversion (convert/ConvertHandlers.cpp) ----
    // Each runs its converter and, once that has completed, sets the unit
    // labels of the LCD start position.
    void ConvertBtnClick();
    void Button1Click();

private:
    void ConvertVert();
    void ConvertHoriz();

public:

    // ---- serial port (link/PortHandlers.cpp) ----
    // All serial traffic goes through this port; closed at start-up.
    ComPort ComPort1;
    void btnComSetupClick();
    void btnComOpenClick();
    void btnCommSaveClick();
    void Button3Click();

    // ---- sends and the log window (link/SendHandlers.cpp) ----
    void btnWrLCDClick();
    void btnEepSaveClick();
    void btnEepReeadClick();
    void btnViewLogClick();
    // The send sequence of every command: edOutBuff and the output queue
    // take the command's length, the port restarts, one synchronous write.
    void sendCommand(const QString &command);
    // Refuses while the port is closed or the payload file is missing;
    // otherwise sends the header followed by the payload line. True once sent.
    bool sendWithPayload(const QString &header);

    // ---- drawing (editor/DrawingHandlers.cpp, editor/OptionHandlers.cpp) ----
    // Every mouse button draws; the pointer stays captured until the release.
    void Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void Image1MouseMove(Qt::KeyboardModifiers shift, QPoint pos);
    void Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    // The five shape and freehand buttons; the tool is the button's Tag.
    void LineButtonClick(QToolButton *sender);
    void EditSelectClick();
    void DrawShape(QPoint p1, QPoint p2, PenMode mode);
    void ApplyToolPen();
    void EraseMarquee();
    // Installs a new bitmap with a fresh canvas (Open, New, image clear); a
    // new picture holds no marquee. `size` keeps a side of a picture 0 pixels
    // wide or high.
    void InstallBitmap(QImage picture, QSize size);
    void SetPenStyle(QToolButton *sender);
    void SetBrushStyle(QToolButton *sender);
    void cbInkClick();
    void PenSizeChange();
    void btnFontClick();
    void FontDialog1Apply();

    // The font dialog's choice, which the text placement copies to the canvas.
    FontSelection FontDialog1{Canvas::defaultFont(), Qt::black};
    // Group 1 (tools, all may be up), the pen styles and the brush styles.
    SpeedButtonGroup *ToolButtons = nullptr;
    SpeedButtonGroup *PenStyleButtons = nullptr;
    SpeedButtonGroup *BrushStyleButtons = nullptr;

    // ---- fill, text, zoom, clear (editor/FillHandlers.cpp, TextPlacement.cpp, ZoomHandlers.cpp) ----
    void TextButtonClick();
    // The text steps of the picture's press and release while TextMode is set.
    void TextPlacementPress();
    void TextPlacementRelease(QPoint at);
    void Image1Click();
    // Sets the canvas brush for the fill from the brush buttons and the ink box.
    void ApplyFillBrush();
    void FloodFillClick();
    void btnZoomClick();
    void btnClearClick();

    // ---- clipboard and paste box (editor/ClipboardHandlers.cpp) ----
    // The paste box disabled and in front of the picture, an empty paste
    // buffer, and the clipboard watch joined (which sets Paste at once).
    void JoinClipboard();
    // Leaves the clipboard watch and releases the paste buffer.
    void FormDestroy();
    // The Edit menu opens or one of its shortcut keys is pressed.
    void mmiEditClick();
    void mmiCutClick();
    void mmiCopyClick();
    void mmiPasteClick();
    // The clipboard's content changed.
    void ClipboardChanged();
    void pbPasteBoxPaint(QPainter &painter);
    void pbPasteBoxMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void pbPasteBoxMouseMove(Qt::KeyboardModifiers shift, QPoint pos);
    void pbPasteBoxMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    // Copies the paste buffer into the picture where the box shows it and
    // ends the paste; a press on the picture calls it while PasteActive.
    void DropPasteBox();
    void CopySelection(bool cut);
    // Sets the box's place and size in the frame from PastePlace and the
    // buffer, at the view's scale.
    void PlacePasteBox();

    bool PasteDragging = false;
    // The press point inside the box (box coordinates) of the current drag.
    QPoint PasteGrabPoint;
    QImage PasteBuffer;
    // The picture pixel on which the buffer's top-left pixel lies.
    QPoint PastePlace;
    ClipboardWatch *ClipboardViewer = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Runs the close query; an error in it refuses the close.
    bool closeAllowed();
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
