#pragma once

#include <QString>

// The five output-format settings in the form the settings file stores them.
struct TSetup
{
    QString LineHdr;
    QString LineTrlr;
    QString Frmt;
    QString NumSep;
    QString Ext;

    bool operator==(const TSetup &) const = default;
};

QString settingsPath(const QString &startDir);

// The settings of StartDir + "vedivido.ini", or the defaults when there is
// no such file. A missing section or key gives an empty value.
TSetup readSettings(const QString &startDir);

// Writes the five keys into section "Setup", keeping everything else in the
// file, in one step. Raises Error "Unable to write to %s" and then leaves
// the previous file as it was.
void writeSettings(const QString &startDir, const TSetup &setup);
