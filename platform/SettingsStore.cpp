/*
 * Keeps keys with named text or number values in memory and stores them as registry export text.
 * read() replaces m_keys with what parse() makes of the file, lookups and setters work on m_keys
 * alone, and write() saves the text fileText() makes of it. A change therefore reaches the disk
 * only with write(), and a write() without an earlier read() replaces the file with what is in
 * memory. Names are matched without regard to case, and new entries go to the end.
 */
#include "platform/SettingsStore.h"

#include "platform/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString header = QStringLiteral("Windows Registry Editor Version 5.00");
const QString numberPrefix = QStringLiteral("dword:");

// The reverse of unquoted(): a backslash goes before each quote and each backslash, so C:\a is
// stored as "C:\\a".
QString quoted(const QString &text)
{
    QString result = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"')
            result += u'\\';
        result += c;
    }
    return result + u'"';
}

// Reads a quoted text starting at `pos`; on success `pos` is just past the
// closing quote.
std::optional<QString> unquoted(const QString &line, qsizetype &pos)
{
    if (pos >= line.size() || line.at(pos) != u'"')
        return std::nullopt;
    QString text;
    for (++pos; pos < line.size(); ++pos) {
        QChar c = line.at(pos);
        if (c == u'"') {
            ++pos;
            return text;
        }
        // The character after a backslash is taken as it stands, so an escaped quote does not end
        // the text. A backslash at the end of the line has nothing to escape and fails.
        if (c == u'\\') {
            if (++pos == line.size())
                return std::nullopt;
            c = line.at(pos);
        }
        text += c;
    }
    return std::nullopt;
}

std::optional<StoredValue> parseData(const QString &data)
{
    if (data.startsWith(u'"')) {
        qsizetype pos = 0;
        const auto text = unquoted(data, pos);
        // Characters left after the closing quote make the data invalid.
        if (!text || pos != data.size())
            return std::nullopt;
        return StoredValue::fromText(*text);
    }
    if (!data.startsWith(numberPrefix))
        return std::nullopt;
    const QString digits = data.mid(numberPrefix.size());
    bool ok = false;
    const std::uint32_t number = digits.toUInt(&ok, 16);
    // Eight characters are required, the width fileText() writes: "0000001f" gives 31, while "1f"
    // is refused.
    if (digits.size() != 8 || !ok)
        return std::nullopt;
    return StoredValue::fromNumber(number);
}

}

QString SettingsStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/morv-tools/registry.reg");
}

SettingsStore::SettingsStore(QString filePath)
    : m_filePath(std::move(filePath))
{
}

bool SettingsStore::read()
{
    // Cleared first, so a failed read leaves the store empty. A write() after that would replace
    // the file with an empty store, so the result has to be checked.
    m_keys.clear();
    QFile file(m_filePath);
    // No file yet is a valid start with no keys.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    auto keys = parse(file.readAll());
    // readAll() does not report a failure itself. Without the error check, a part of the file that
    // happens to parse would pass for the whole.
    if (!keys || file.error() != QFileDevice::NoError)
        return false;
    m_keys = std::move(*keys);
    return true;
}

std::optional<QList<SettingsStore::Key>> SettingsStore::parse(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    // split() gives at least one element, even for empty input, so last() is valid. An empty file
    // ends up with no lines and is refused below.
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    if (lines.isEmpty() || lines.first() != header)
        return std::nullopt;

    QList<Key> keys;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'[')) {
            // The shortest header is three characters, as in "[a]"; "[]" has no path and is
            // refused.
            if (!line.endsWith(u']') || line.size() < 3)
                return std::nullopt;
            keys.append(Key{line.mid(1, line.size() - 2), {}});
            continue;
        }
        qsizetype pos = 0;
        const auto name = unquoted(line, pos);
        // A value needs a key above it, a quoted name and "=" directly after the closing quote.
        // One bad line refuses the whole file; if it were skipped, the next write() would drop it.
        if (keys.isEmpty() || !name || pos >= line.size() || line.at(pos) != u'=')
            return std::nullopt;
        const auto data = parseData(line.mid(pos + 1));
        if (!data)
            return std::nullopt;
        keys.last().values.append(NamedValue{*name, *data});
    }
    return keys;
}

QByteArray SettingsStore::fileText() const
{
    QStringList lines{header};
    for (const Key &key : m_keys) {
        lines << QString() << u'[' + key.path + u']';
        for (const NamedValue &entry : key.values) {
            // Padded with zeros to the eight digits parseData() expects: 255 becomes 000000ff.
            const QString number = QStringLiteral("%1").arg(entry.value.number, 8, 16, QLatin1Char('0'));
            const QString data =
                entry.value.type == StoredValue::Type::Text ? quoted(entry.value.text) : numberPrefix + number;
            lines << quoted(entry.name) + u'=' + data;
        }
    }
    // Each key brings its own blank line before it; without keys this adds the one after the
    // header.
    if (m_keys.isEmpty())
        lines << QString();
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

bool SettingsStore::write() const
{
    // Succeeds also when the folder is already there.
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        return false;
    const QByteArray text = fileText();
    // A short write counts as a failure, so saveFile does not put the new file in place.
    return saveFile(m_filePath, [&](QIODevice &file) { return file.write(text) == text.size(); }) == SaveResult::Saved;
}

const SettingsStore::Key *SettingsStore::findKey(const QString &path) const
{
    for (const Key &key : m_keys)
        if (key.path.compare(path, Qt::CaseInsensitive) == 0)
            return &key;
    return nullptr;
}

// Finds the key or adds it without values. The reference points into m_keys, so it must not be
// used after another key is added.
SettingsStore::Key &SettingsStore::keyFor(const QString &path)
{
    for (Key &key : m_keys)
        if (key.path.compare(path, Qt::CaseInsensitive) == 0)
            return key;
    m_keys.append(Key{path, {}});
    return m_keys.last();
}

bool SettingsStore::hasKey(const QString &key) const
{
    return findKey(key) != nullptr;
}

void SettingsStore::createKey(const QString &key)
{
    // An existing key keeps its values.
    keyFor(key);
}

// A missing key and a missing value give the same empty result; hasKey() tells them apart.
std::optional<StoredValue> SettingsStore::value(const QString &key, const QString &name) const
{
    if (const Key *found = findKey(key))
        for (const NamedValue &entry : found->values)
            if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
                return entry.value;
    return std::nullopt;
}

void SettingsStore::setValue(const QString &key, const QString &name, const StoredValue &value)
{
    Key &target = keyFor(key);
    for (NamedValue &entry : target.values)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0) {
            // The entry keeps its place and the spelling of its name, while its type may change
            // with the new value.
            entry.value = value;
            return;
        }
    target.values.append(NamedValue{name, value});
}
