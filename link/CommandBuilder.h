#pragma once

#include <QString>

#include <cstdint>

// Text of the serial commands to the microcontroller program. A command is
// sent exactly as built: header fields, delimiter, then (except EepToLcd)
// the payload line; no terminator, nothing read back.

// An edit field's text without the blanks and control characters at its ends.
QString textField(const QString &text);

// A number field: uppercase hex of at least 2 digits (4 for EEPROM
// addresses and byte counts), widened rather than cut.
QString byteField(std::int32_t value);
QString wordField(std::int32_t value);

// What every command starts and ends its header with.
struct CommandFrame
{
    QString start;
    QString delimiter;
    std::int32_t bufferSize = 0;
};

// The picture's size in the units of the last conversion: columns and
// pages after a vertical one, byte columns and rows after a horizontal one.
struct CommandPictureSize
{
    std::int32_t width = 0;
    std::int32_t height = 0;
};
CommandPictureSize commandPictureSize(std::int32_t bmpWidth, std::int32_t bmpHeight, bool convertedHoriz);

// Bytes the EEPROM receives for a converted picture.
std::int32_t eepromByteCount(std::int64_t pixelCount);

// Write LCD: code "1" when the LCD is cleared first, else "0".
QString writeLcdHeader(const CommandFrame &frame, bool clearFirst, std::int32_t lcdX, std::int32_t lcdY,
                       CommandPictureSize size);
QString eepWriteHeader(const CommandFrame &frame, std::int32_t address, std::int32_t byteCount);
// EepToLcd carries no payload: its header is the whole command.
QString eepToLcdCommand(const CommandFrame &frame, std::int32_t address, std::int32_t lcdX, std::int32_t lcdY);
