#include "link/LogText.h"

#include "platform/Error.h"

#include <QFile>
#include <QSaveFile>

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
    if (file.size() > LogCapacityBytes)
        throw Error(QStringLiteral("Text exceeds memo capacity"));
    QString text = QString::fromLocal8Bit(file.readAll());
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
    // Unbuffered, so a failing write shows in its own result: Qt 6.4's
    // QSaveFile commits even when the flush of its buffer has failed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Error(QStringLiteral("Cannot create file %1").arg(path));
    QString fileText = text;
    fileText.replace(u'\n', QStringLiteral("\r\n"));
    const QByteArray bytes = fileText.toLocal8Bit();
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Stream write error"));
}
