/*
 * Converts between typed numbers and integers. parseInteger reads from left to right, blanks,
 * sign, base prefix, then digits to the very end, so a trailing blank is refused. hexText goes the
 * other way.
 */
#include "platform/NumberText.h"

#include "platform/Error.h"

#include <limits>

namespace {

int digitValue(QChar c, int base)
{
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c.unicode() - u'A' + 10;
    // A letter in a decimal number is refused here: 'f' gives 15, which is not below 10.
    return v < base ? v : -1;
}

}

std::int32_t parseInteger(const QString &text)
{
    const auto invalid = [&] { return Error(QStringLiteral("'%1' is not a valid integer value").arg(text)); };
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i < text.size() && (text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Catches empty text and a sign or prefix without digits, such as "-" or "$".
    if (i >= text.size())
        throw invalid();
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0)
            throw invalid();
        value = value * base + d;
        // Checking after each digit keeps value within 32 bits before the next multiplication, so
        // long input cannot overflow the 64-bit value.
        if (value > 0xFFFFFFFFull)
            throw invalid();
    }
    // Hex spells any 32-bit pattern; decimal must fit the signed range.
    if (base == 16) {
        // "$FFFFFFFF" gives -1, and "-$1" gives the same through unsigned negation.
        const auto bits = static_cast<std::uint32_t>(value);
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    // Negating in 64 bits before the range test lets "-2147483648" through while "2147483648" is
    // refused.
    const std::int64_t signedValue = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    if (signedValue < std::numeric_limits<std::int32_t>::min() || signedValue > std::numeric_limits<std::int32_t>::max())
        throw invalid();
    return static_cast<std::int32_t>(signedValue);
}

QString hexText(std::int64_t value, int minWidth)
{
    // The cast keeps the low 32 bits, so -1 gives FFFFFFFF whatever minWidth is.
    if (value < 0)
        return QString::number(static_cast<std::uint32_t>(value), 16).toUpper().rightJustified(8, u'0');
    return QString::number(static_cast<std::uint64_t>(value), 16).toUpper().rightJustified(minWidth, u'0');
}
