/*
 * Loads and stores the output-format settings in an ini file in the start directory. Reading takes
 * either the built-in defaults or the file's values and never mixes them, so a key absent from an
 * existing file doesn't fall back to its default. Writing turns a reported failure into an
 * exception.
 */
#include "app/Settings.h"

#include "platform/Error.h"
#include "platform/FileExists.h"
#include "platform/ProfileFile.h"

namespace {

const QString SectionName = QStringLiteral("Setup");

}

QString settingsPath(const QString &startDir)
{
    return startDir + QStringLiteral("vedivido.ini");
}

TSetup readSettings(const QString &startDir)
{
    const QString path = settingsPath(startDir);
    // The values fill TSetup by position, here and in the return below. All its fields are
    // strings, so reordering them in the struct would swap settings without a compile error.
    if (!fileExists(path))
        return {QStringLiteral("Data: "), QStringLiteral(";"), QStringLiteral("$"), QStringLiteral(","),
                QStringLiteral("bas")};
    const auto values = ProfileFile(path).readSection(SectionName);
    return {ProfileFile::valueOf(values, QStringLiteral("edLineHdr")),
            ProfileFile::valueOf(values, QStringLiteral("edLineTrlr")),
            ProfileFile::valueOf(values, QStringLiteral("edFrmt")),
            ProfileFile::valueOf(values, QStringLiteral("edNumSep")),
            ProfileFile::valueOf(values, QStringLiteral("edExt"))};
}

void writeSettings(const QString &startDir, const TSetup &setup)
{
    const ProfileFile file(settingsPath(startDir));
    // These key names must match the ones in readSettings, or a stored value would read back as
    // empty.
    const bool written = file.writeSection(SectionName, {{QStringLiteral("edLineHdr"), setup.LineHdr},
                                                         {QStringLiteral("edLineTrlr"), setup.LineTrlr},
                                                         {QStringLiteral("edFrmt"), setup.Frmt},
                                                         {QStringLiteral("edNumSep"), setup.NumSep},
                                                         {QStringLiteral("edExt"), setup.Ext}});
    if (!written)
        throw Error(QStringLiteral("Unable to write to %1").arg(file.path()));
}
