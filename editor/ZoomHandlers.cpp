#include "app/ImageWin.h"

#include "app/Document.h"

namespace {

const QString ZoomCaption = QStringLiteral("&ZoomView");
const QString NormalCaption = QStringLiteral("Normal");
// The enlarged view, whatever the picture's size; its frame is 420 x 240.
constexpr QSize ZoomedViewSize(416, 236);

}

void TImageForm::btnZoomClick()
{
    // The stretch comes before the size: a floating paste box takes the
    // view's new scale when the view is resized.
    if (btnZoom->text() == ZoomCaption) {
        Image1->setStretch(true);
        FitFrame(ZoomedViewSize);
        btnZoom->setText(NormalCaption);
        return;
    }
    // Back to the frame fitted to the current picture, as Open and New leave it.
    Image1->setStretch(false);
    FitFrame(Image1->canvas().size());
    btnZoom->setText(ZoomCaption);
}

void TImageForm::btnClearClick()
{
    const QSize size = Image1->canvas().size();
    InstallBitmap(document::newPicture(size.width(), size.height()), size);
}
