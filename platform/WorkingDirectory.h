#pragma once

#include <QString>

// The process's working directory with "/" appended, unless it is the root,
// which ends in one already: the folder the settings file and the
// transaction log are kept in.
QString workingDirectoryWithSlash();
