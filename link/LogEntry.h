#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>

// The two lines the EEPROM transaction log gets for every EepWrite.

// The locale's short date, a blank and its time with seconds (no zone);
// exactly at midnight the date alone.
QString logTimeStampLine(const QDateTime &when, const QLocale &locale = QLocale::system());

struct EepromWrite
{
    QString convertedFileName;
    std::int32_t bmpWidth = 0;
    std::int32_t bmpHeight = 0;
    std::int32_t byteCount = 0;
    std::int32_t startAddress = 0;
};

// "File: <picture> Res:<w>x<h> Bytes: <n> Addr: <start> to <end>", the
// addresses as the command writes them; end = start + n - 1.
QString logDetailLine(const EepromWrite &write);
