/*
 * Holds the naming, sizing and reading rules behind the picture commands and keeps no changing
 * state. Opening and saving both test for the one .bmp extension without regard to letter case. A
 * new picture's size is checked before its pixels are allocated. Failures leave as exceptions, so
 * a caller that gets a result can use it directly.
 */
#include "app/Document.h"

#include "platform/BmpFile.h"
#include "platform/Canvas.h"
#include "platform/Error.h"
#include "platform/PictureSize.h"
#include "platform/TrimText.h"

#include <QDir>

namespace document {

namespace {

const QString BmpExtension = QStringLiteral(".bmp");

QString fileName(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole path.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The extension with its dot, empty for a name without one.
QString extensionOf(const QString &path)
{
    // Cutting the folders off first keeps their dots out: "/a.b/pic" has no extension,
    // "/a.b/pic.BMP" has ".BMP".
    const QString name = fileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QString inHome(const QString &name)
{
    QString home = QDir::homePath();
    if (!home.endsWith(u'/'))
        home += u'/';
    return home + name;
}

}

QString plainCaption()
{
    return QStringLiteral("MORV TOOLS Ver 1.5 for BMP images");
}

QString captionFor(const QString &path, QSize pictureSize)
{
    return QStringLiteral("%1  File: %2 (%3 x %4)")
        .arg(plainCaption(), fileName(path))
        .arg(pictureSize.width())
        .arg(pictureSize.height());
}

QSize frameSizeFor(QSize pictureSize)
{
    return pictureSize + QSize(4, 4);
}

QImage readPicture(const QString &path)
{
    const QString extension = extensionOf(path);
    if (extension.compare(BmpExtension, Qt::CaseInsensitive) != 0)
        throw Error(QStringLiteral("Unknown picture file extension (.%1)").arg(extension.mid(1)));
    return bmp::read(path);
}

QString saveName(const QString &chosen)
{
    if (chosen.endsWith(BmpExtension, Qt::CaseInsensitive))
        return chosen;
    return chosen + BmpExtension;
}

QString newPictureName(const QString &typed)
{
    return trimBlanksAndControls(typed) + BmpExtension;
}

QImage newPicture(int width, int height)
{
    picture::checkSize(width, height);
    // An image with a zero side is null, which the test below would report as out of memory.
    if (width == 0 || height == 0)
        return {};
    QImage image = Canvas::whiteImage(width, height);
    if (image.isNull())
        picture::throwOutOfMemory(width, height);
    return image;
}

QString firstOpenProposal()
{
    return inHome(QString());
}

QString firstSaveProposal()
{
    return inHome(QStringLiteral("bmp_img"));
}

}
