/*
 * Asks the file system about a path, counting folders as absent.
 */
#include "platform/FileExists.h"

#include <QFileInfo>

bool fileExists(const QString &path)
{
    const QFileInfo file(path);
    return file.exists() && !file.isDir();
}
