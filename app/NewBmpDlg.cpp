#include "app/NewBmpDlg.h"

#include "app/Document.h"
#include "app/ImageWin.h"
#include "platform/Application.h"
#include "platform/NumberText.h"

namespace {

// Where the dialog first appears on the screen.
const QPoint DesignPosition(297, 137);

}

TNewBmp::TNewBmp(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    move(DesignPosition);
    connect(BitBtn1, &QPushButton::clicked, this, app::guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, app::guarded([this] { BitBtn2Click(); }));
}


// In this order: each size is stored as soon as it is read, so a failure
// leaves what was read before it.
void TNewBmp::BitBtn1Click()
{
    ImageForm->BmpWidth = parseInteger(edBmpX->text());
    ImageForm->BmpHeight = parseInteger(edBmpY->text());
    const QSize size(ImageForm->BmpWidth, ImageForm->BmpHeight);
    QImage picture = document::newPicture(size.width(), size.height());
    ImageForm->CurrentFileName = document::newPictureName(edBMPName->text());
    ImageForm->FitFrame(size);
    ImageForm->InstallBitmap(std::move(picture), size);
    hide();
}

void TNewBmp::BitBtn2Click()
{
    close();
}
