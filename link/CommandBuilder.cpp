/*
 * Builds the text of the display and EEPROM commands. Each command passes its code and its hex
 * parameters to one helper, which adds the start text and buffer size before them and the
 * delimiter after.
 */
#include "link/CommandBuilder.h"

#include "platform/NumberText.h"
#include "platform/TrimText.h"

namespace {

QString header(const CommandFrame &frame, QChar code, const QString &parameters)
{
    return frame.start + code + byteField(frame.bufferSize) + parameters + frame.delimiter;
}

}

QString textField(const QString &text)
{
    return trimBlanksAndControls(text);
}

QString byteField(std::int32_t value)
{
    return hexText(value, 2);
}

QString wordField(std::int32_t value)
{
    return hexText(value, 4);
}

CommandPictureSize commandPictureSize(std::int32_t bmpWidth, std::int32_t bmpHeight, bool convertedHoriz)
{
    // One byte holds eight pixels along the converted axis: 128 x 64 gives 16 x 64 here and 128 x
    // 8 below.
    if (convertedHoriz)
        return {bmpWidth / 8, bmpHeight};
    return {bmpWidth, bmpHeight / 8};
}

std::int32_t eepromByteCount(std::int64_t pixelCount)
{
    // Divides in 64 bits before narrowing; 8192 pixels give 1024 bytes, and a remainder under
    // eight is dropped.
    return static_cast<std::int32_t>(pixelCount / 8);
}

QString writeLcdHeader(const CommandFrame &frame, bool clearFirst, std::int32_t lcdX, std::int32_t lcdY,
                       CommandPictureSize size)
{
    return header(frame, clearFirst ? u'1' : u'0',
                  byteField(lcdX) + byteField(lcdY) + byteField(size.width) + byteField(size.height));
}

QString eepWriteHeader(const CommandFrame &frame, std::int32_t address, std::int32_t byteCount)
{
    return header(frame, u'2', wordField(address) + wordField(byteCount));
}

QString eepToLcdCommand(const CommandFrame &frame, std::int32_t address, std::int32_t lcdX, std::int32_t lcdY)
{
    return header(frame, u'3', wordField(address) + byteField(lcdX) + byteField(lcdY));
}
