/*
 * Reads and edits a profile file as a list of lines, each held as raw bytes beside its decoded
 * text. Reading and writing share readLines and the same helpers for sections and keys, which look
 * at the text only. Writing encodes anew just the lines it sets or adds, then saves all lines in
 * one go. The content is not kept between calls, so each one reads the file again.
 */
#include "platform/ProfileFile.h"

#include "platform/LocalText.h"
#include "platform/SafeSave.h"

#include <QFile>

namespace {

constexpr qsizetype MaxValueLength = 2047;

// One line of the file: its bytes as they stand, so a line that is not
// changed is written back byte for byte, and its text.
struct Line
{
    QByteArray bytes;
    QString text;

    static Line of(const QString &text) { return {text.toLocal8Bit(), text}; }
};

// CR LF, lone CR and lone LF each end a line.
QList<Line> readLines(const QString &path, bool *ok = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing file counts as readable and empty, so writeSection can create it. One that
        // exists but cannot be opened does not, or a write would replace its content with the new
        // section alone.
        if (ok)
            *ok = !file.exists();
        return {};
    }
    if (ok)
        *ok = true;
    QByteArray bytes = file.readAll();
    // The pair goes first; otherwise each CR LF would turn into two line ends and add an empty
    // line.
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    QList<QByteArray> rows = bytes.split('\n');
    // The end of the last line leaves an empty row behind it: "a\n" splits into "a" and "".
    if (!rows.isEmpty() && rows.back().isEmpty())
        rows.removeLast();
    QList<Line> lines;
    for (QByteArray &row : rows) {
        QString text = decodeLocalText(row);
        lines.append({std::move(row), std::move(text)});
    }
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
    // The first "=" ends the key, so "a=b=c" has the key "a" and the value "b=c".
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

QString readForm(QString value)
{
    value = value.trimmed();
    // Blanks inside the quotes survive because trimming came before. The size check keeps a lone
    // quote as it is.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.left(MaxValueLength);
}

}

ProfileFile::Values ProfileFile::readSection(const QString &section) const
{
    Values values;
    bool inSection = false;
    for (const auto &[bytes, line] : readLines(m_path)) {
        if (!sectionName(line).isNull()) {
            // Decided anew at each header, so a section that occurs twice gives the entries of
            // both parts.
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
    QList<Line> lines = readLines(m_path, &readable);
    if (!readable)
        return false;

    // Header and end are searched again for each value, as an insertion moves the lines below it
    // and a section added for the first value must be found for the second.
    for (const auto &[key, value] : values) {
        const Line entry = Line::of(key + u'=' + value);
        qsizetype header = -1;
        for (qsizetype i = 0; i < lines.size() && header < 0; ++i)
            if (isSection(lines[i].text, section))
                header = i;
        if (header < 0) {
            lines << Line::of(u'[' + section + u']') << entry;
            continue;
        }
        qsizetype end = header + 1;
        qsizetype found = -1;
        for (; end < lines.size() && sectionName(lines[end].text).isNull(); ++end)
            if (found < 0 && keyOf(lines[end].text).compare(key, Qt::CaseInsensitive) == 0)
                found = end;
        if (found >= 0) {
            // Only the value changes; the key keeps the spelling it has in the file.
            lines[found] = Line::of(keyOf(lines[found].text) + u'=' + value);
        } else {
            // After the section's last non-empty line, so blank separators stay between sections.
            qsizetype at = end;
            // With the header at 0, an entry at 1, a blank at 2 and the next header at 3, `at`
            // goes from 3 to 2.
            while (at > header + 1 && lines[at - 1].text.trimmed().isEmpty())
                --at;
            lines.insert(at, entry);
        }
    }

    QByteArray text;
    for (const Line &line : lines)
        text += line.bytes + "\r\n";
    return saveFile(m_path, [&](QIODevice &file) { return file.write(text) == text.size(); }) == SaveResult::Saved;
}
