#pragma once

#include <QString>

// Both output files are named after the picture path less its last four
// characters (whatever they are), of which at most 81 characters are used.
QString outputBase(const QString &picturePath);
QString listingFileName(const QString &picturePath, const QString &extension);
QString payloadFileName(const QString &picturePath);
