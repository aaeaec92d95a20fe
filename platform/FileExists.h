#pragma once

#include <QString>

// True when something other than a folder stands at `path`: the file test
// of the settings file, the transaction log and the payload file.
bool fileExists(const QString &path);
