/*
 * Trims by moving two indexes inward, then copying what lies between.
 */
#include "platform/TrimText.h"

QString trimBlanksAndControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    // In all-blank text begin already equals end, so this stops at once.
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}
