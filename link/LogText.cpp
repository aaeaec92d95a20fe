/*
 * Converts the log between its file and the window's text, and works out what a new line adds to
 * it. Failures to open, create or write are raised as Error.
 */
#include "link/LogText.h"

#include "platform/Error.h"
#include "platform/LocalText.h"
#include "platform/SafeSave.h"

#include <QFile>

QString lineAddition(const QString &text, const QString &line)
{
    if (text.isEmpty() || text.endsWith(u'\n'))
        return line + u'\n';
    return u'\n' + line;
}

QStringList readLogLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1").arg(path));
    // Checked before reading, so an oversized file is never loaded.
    if (file.size() > LogCapacityBytes)
        throw Error(QStringLiteral("Text exceeds memo capacity"));
    QString text = decodeLocalText(file.readAll());
    // The pairs must go first; otherwise CR LF would turn into two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n');
}

QString logTextOfLines(const QStringList &lines)
{
    return lines.join(u'\n');
}

void saveLogText(const QString &path, const QString &text)
{
    QString fileText = text;
    fileText.replace(u'\n', QStringLiteral("\r\n"));
    const QByteArray bytes = fileText.toLocal8Bit();
    // A short write counts as failed, so the callback compares the byte counts.
    switch (saveFile(path, [&](QIODevice &file) { return file.write(bytes) == bytes.size(); })) {
    case SaveResult::Saved:
        return;
    case SaveResult::CannotCreate:
        throw Error(QStringLiteral("Cannot create file %1").arg(path));
    case SaveResult::WriteFailed:
        throw Error(QStringLiteral("Stream write error"));
    }
}
