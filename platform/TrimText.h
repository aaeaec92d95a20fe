#pragma once

#include <QString>

// The typed text without its leading and trailing characters of code 0 to 32
// (blanks and control characters); other white space, such as a no-break
// space, is kept.
QString trimBlanksAndControls(const QString &text);
