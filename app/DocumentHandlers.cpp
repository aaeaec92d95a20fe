/*
 * Runs the Open, Save and New commands of the main window and the unsaved-changes question that
 * guards Open and New. Each button and its menu item end in the same handler, and the guarded
 * wrappers at the connections take the errors thrown on the way. The commands share the Modified
 * flag, the remembered dialog names and the installed picture.
 */
#include "app/ImageWin.h"

#include "app/Document.h"
#include "app/NewBmpDlg.h"
#include "platform/Application.h"
#include "platform/BmpFile.h"
#include "platform/Dialogs.h"

namespace {

// The frame's two one-pixel bevels take two pixels on each side.
constexpr QPoint PictureInFrame(2, 2);

}

void TImageForm::bindDocument()
{
    connect(btnOpen, &QPushButton::clicked, this, app::guarded([this] { btnOpenClick(); }));
    connect(Open1, &QAction::triggered, this, app::guarded([this] { Open1Click(); }));
    connect(btnBMPSave, &QPushButton::clicked, this, app::guarded([this] { btnBMPSaveClick(); }));
    connect(mmiSaveFile, &QAction::triggered, this, app::guarded([this] { mmiSaveFileClick(); }));
    connect(btnBMPNew, &QPushButton::clicked, this, app::guarded([this] { btnBMPNewClick(); }));
    connect(New1, &QAction::triggered, this, app::guarded([this] { New1Click(); }));
}

void TImageForm::btnOpenClick()
{
    const QString chosen = dialogs().openPicture(OpenPictureName);
    if (chosen.isEmpty())
        return;
    // Stored before the question and the read, so the dialog proposes this name next time even
    // when the command stops here.
    OpenPictureName = chosen;
    if (!AskToSaveChanges())
        return;
    // Reading before installing means that a file that can't be read throws while the old picture,
    // name and caption still stand.
    QImage picture = document::readPicture(chosen);
    // Taken now because the picture is moved away on the next line.
    const QSize size = picture.size();
    InstallBitmap(std::move(picture), size);
    Modified = false;
    CurrentFileName = chosen;
    setWindowTitle(document::captionFor(chosen, size));
    FitFrame(size);
}

// A menu item runs its button's handler directly, so an error passes up to
// whoever clicked, as the button's own click does.
void TImageForm::Open1Click()
{
    btnOpenClick();
}

void TImageForm::btnBMPSaveClick()
{
    const QString chosen = dialogs().savePicture(SavePictureName);
    if (chosen.isEmpty())
        return;
    const QString path = document::saveName(chosen);
    SavePictureName = path;
    // A failed write throws past the next line, so the picture still counts as changed.
    bmp::write(Image1->canvas().image(), path);
    Modified = false;
}

void TImageForm::mmiSaveFileClick()
{
    btnBMPSaveClick();
}

void TImageForm::btnBMPNewClick()
{
    if (!AskToSaveChanges())
        return;
    app::showInFront(*NewBmp);
    Modified = false;
}

void TImageForm::New1Click()
{
    btnBMPNewClick();
}

bool TImageForm::AskToSaveChanges()
{
    if (!Modified)
        return true;
    switch (dialogs().confirm(QStringLiteral("File has changed, save?"))) {
    case Reply::Cancel:
        return false;
    case Reply::Yes:
        mmiSaveFileClick();
        return true;
    case Reply::No:
        return true;
    }
    return false;
}

void TImageForm::FitFrame(QSize pictureSize)
{
    Panel1->resize(document::frameSizeFor(pictureSize));
    // A picture of 128 x 64 gets a panel of 132 x 68 and starts at (2, 2), which leaves two pixels
    // free on the right and at the bottom too.
    Image1->setGeometry(QRect(PictureInFrame, pictureSize));
}
