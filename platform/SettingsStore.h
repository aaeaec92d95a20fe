#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// One typed value of the store: a text or a 32-bit number.
struct StoredValue
{
    enum class Type { Text, Number };
    Type type = Type::Text;
    QString text;
    std::uint32_t number = 0;

    static StoredValue fromText(const QString &text) { return {Type::Text, text, 0}; }
    static StoredValue fromNumber(std::uint32_t number) { return {Type::Number, {}, number}; }
    bool operator==(const StoredValue &) const = default;
};

// The stand-in for the system registry: typed values under key paths such
// as "HKEY_LOCAL_MACHINE\Software\VediVidos\ComPort1", kept in one file in
// the registry export format. Keys and value names match without regard to
// case and keep the spelling they were created with.
class SettingsStore
{
public:
    // <user config dir>/morv-tools/registry.reg
    static QString defaultFilePath();

    explicit SettingsStore(QString filePath = defaultFilePath());

    const QString &filePath() const { return m_filePath; }

    // Reads the file; a missing file is an empty store. False when the file
    // cannot be read or is malformed; the store is then empty.
    bool read();
    // Replaces the file in one step, so a crash never leaves half a file.
    bool write() const;
    // The file's content as write() puts it.
    QByteArray fileText() const;

    bool hasKey(const QString &key) const;
    void createKey(const QString &key);
    std::optional<StoredValue> value(const QString &key, const QString &name) const;
    // Creates the key when it is missing; a new name goes after the others.
    void setValue(const QString &key, const QString &name, const StoredValue &value);

private:
    struct NamedValue
    {
        QString name;
        StoredValue value;
    };
    struct Key
    {
        QString path;
        QList<NamedValue> values;
    };

    static std::optional<QList<Key>> parse(const QByteArray &bytes);
    const Key *findKey(const QString &path) const;
    Key &keyFor(const QString &path);

    QString m_filePath;
    QList<Key> m_keys;
};
