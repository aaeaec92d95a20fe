#include "platform/ProfileFile.h"

#include "platform/LocalText.h"
#include "platform/SafeSave.h"

#include <QFile>
#include <QStringList>

namespace {

constexpr qsizetype MaxValueLength = 2047;

QStringList readLines(const QString &path, bool *ok = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = !file.exists();
        return {};
    }
    if (ok)
        *ok = true;
    QString text = decodeLocalText(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// The section name of a "[name]" line, or a null string for other lines.
QString sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        if (close > 0)
            return trimmed.mid(1, close - 1).trimmed();
    }
    return {};
}

bool isSection(const QString &line, const QString &section)
{
    const QString name = sectionName(line);
    return !name.isNull() && name.compare(section, Qt::CaseInsensitive) == 0;
}

QString keyOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

QString readForm(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.left(MaxValueLength);
}

}

ProfileFile::Values ProfileFile::readSection(const QString &section) const
{
    Values values;
    bool inSection = false;
    for (const QString &line : readLines(m_path)) {
        if (!sectionName(line).isNull()) {
            inSection = isSection(line, section);
            continue;
        }
        const QString key = keyOf(line);
        if (inSection && !key.isEmpty())
            values.append({key, readForm(line.mid(line.indexOf(u'=') + 1))});
    }
    return values;
}

QString ProfileFile::valueOf(const Values &values, const QString &key)
{
    for (const auto &[name, value] : values)
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool ProfileFile::writeSection(const QString &section, const Values &values) const
{
    bool readable = false;
    QStringList lines = readLines(m_path, &readable);
    if (!readable)
        return false;

    for (const auto &[key, value] : values) {
        const QString entry = key + u'=' + value;
        qsizetype header = -1;
        for (qsizetype i = 0; i < lines.size() && header < 0; ++i)
            if (isSection(lines[i], section))
                header = i;
        if (header < 0) {
            lines << u'[' + section + u']' << entry;
            continue;
        }
        qsizetype end = header + 1;
        qsizetype found = -1;
        for (; end < lines.size() && sectionName(lines[end]).isNull(); ++end)
            if (found < 0 && keyOf(lines[end]).compare(key, Qt::CaseInsensitive) == 0)
                found = end;
        if (found >= 0) {
            lines[found] = entry;
        } else {
            // After the section's last non-empty line, so blank separators stay between sections.
            qsizetype at = end;
            while (at > header + 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, entry);
        }
    }

    QByteArray text;
    for (const QString &line : lines)
        text += line.toLocal8Bit() + "\r\n";
    return saveFile(m_path, [&](QIODevice &file) { return file.write(text) == text.size(); }) == SaveResult::Saved;
}
