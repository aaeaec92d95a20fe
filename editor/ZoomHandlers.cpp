#include "app/ImageWin.h"

#include "app/Document.h"

namespace {

const QString ZoomCaption = QStringLiteral("&ZoomView");
const QString NormalCaption = QStringLiteral("Normal");
// The enlarged view, whatever the picture's size; its frame is 420 x 240.
constexpr QSize ZoomedViewSize(416, 236);

// Without a picture yet the size is 0 x 0; asking the canvas would make one.
QSize pictureSizeOf(PictureControl &picture)
{
    return picture.hasPicture() ? picture.canvas().image().size() : QSize(0, 0);
}

}

void TImageForm::btnZoomClick()
{
    if (btnZoom->text() == ZoomCaption) {
        Image1->setStretch(true);
        FitFrame(ZoomedViewSize);
        btnZoom->setText(NormalCaption);
        return;
    }
    // Back to the frame fitted to the current picture, as Open and New leave it.
    Image1->setStretch(false);
    FitFrame(pictureSizeOf(*Image1));
    btnZoom->setText(ZoomCaption);
}

void TImageForm::btnClearClick()
{
    const QSize size = pictureSizeOf(*Image1);
    Image1->installPicture(document::newPicture(size.width(), size.height()));
    NewBitmapInstalled();
}
