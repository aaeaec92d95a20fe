#include "platform/SafeSave.h"

#include <QFileInfo>
#include <QSaveFile>

SaveResult saveFile(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return SaveResult::CannotCreate;
        return write(device) ? SaveResult::Saved : SaveResult::WriteFailed;
    }
    // Unbuffered: Qt 6.4's QSaveFile commits even when flushing its buffer
    // failed, which would put a cut-short file in place of the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return SaveResult::CannotCreate;
    if (!write(file) || !file.commit())
        return SaveResult::WriteFailed;
    return SaveResult::Saved;
}
