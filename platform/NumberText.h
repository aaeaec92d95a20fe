#pragma once

#include <QString>
#include <cstdint>

// The typed-number rule of every parameter field: leading blanks skipped,
// decimal with an optional sign, or hex after "$", "x" or "0x" (either case).
// Anything else raises Error("'%s' is not a valid integer value").
std::int32_t parseInteger(const QString &text);

// Uppercase hex, zero-padded to minWidth, never cut; a negative value gives
// its eight-digit two's complement.
QString hexText(std::int64_t value, int minWidth);
