/*
 * Reads the current directory afresh on each call, caching nothing.
 */
#include "platform/WorkingDirectory.h"

#include <QDir>

QString workingDirectoryWithSlash()
{
    QString dir = QDir::currentPath();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}
