#pragma once

#include <QList>
#include <QPair>
#include <QString>

// A Windows profile (INI) file. Section and key names are matched without
// regard to case; a value is read with the blanks at both ends dropped, then
// one pair of enclosing matching quotes removed, cut to 2047 characters.
class ProfileFile
{
public:
    using Values = QList<QPair<QString, QString>>;

    explicit ProfileFile(QString path) : m_path(std::move(path)) {}

    const QString &path() const { return m_path; }

    // The keys of a section in file order with their read values; empty when
    // the file or the section is missing or unreadable.
    Values readSection(const QString &section) const;

    // The value of the first entry named `key`, or an empty string.
    static QString valueOf(const Values &values, const QString &key);

    // Sets each key of `values` in `section`: the value of the key's line is
    // replaced, or the key's line added at the end of the section; a missing
    // section is added at the end of the file. All other lines stay, byte for
    // byte. The file is replaced in one step; returns false when it could not
    // be written, leaving it as it was.
    bool writeSection(const QString &section, const Values &values) const;

private:
    QString m_path;
};
