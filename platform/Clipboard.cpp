/*
 * Passes pictures to and from Qt's system clipboard, keeping no state of its own.
 */
#include "platform/Clipboard.h"

#include "platform/Error.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace clipboard {

bool holdsPicture()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

void putPicture(const QImage &picture)
{
    QGuiApplication::clipboard()->setImage(picture);
}

QImage takePicture()
{
    const QImage picture = QGuiApplication::clipboard()->image();
    // A null image covers both an empty clipboard and content Qt cannot give as a picture.
    if (picture.isNull())
        throw Error(QStringLiteral("Unsupported clipboard format"));
    return picture.convertToFormat(QImage::Format_RGB32);
}

}
