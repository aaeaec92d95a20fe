/*
 * Sends picture data and EEPROM commands over the serial port and logs the EEPROM writes. Each
 * button handler reads the edit fields, has the header built and passes it on; the two writing
 * commands go through a shared step that checks the port and the payload file and appends the
 * payload. Everything ends in one send routine, which reopens the port for each command.
 */
#include "app/ImageWin.h"

#include "link/CommandBuilder.h"
#include "link/LogEntry.h"
#include "link/ViewLog.h"
#include "platform/Application.h"
#include "platform/ComPort.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/FileExists.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

#include <QDateTime>

namespace {

const QString PortClosedMessage = QStringLiteral("Com Port not open!");
const QString NoPayloadMessage = QStringLiteral("File Does not exist!");
const QString NoLcdPositionMessage = QStringLiteral("Lcd X and Y values must be set first!");

// Shows the refusal while the port is closed.
bool portOpen(const ComPort &port)
{
    // Tested before anything is sent, because the send routine opens the port itself and would
    // otherwise open one the user had closed.
    if (port.connected())
        return true;
    dialogs().message(PortClosedMessage);
    return false;
}

// The fields every header starts and ends with, in the order they are read.
CommandFrame readCommandFrame(const TImageForm &form)
{
    CommandFrame frame;
    frame.delimiter = textField(form.edTxDelim->text());
    frame.start = textField(form.edStartChr->text());
    frame.bufferSize = parseInteger(form.edMCUBuff->text());
    return frame;
}

}

void TImageForm::bindSend()
{
    connect(btnWrLCD, &QPushButton::clicked, this, app::guarded([this] { btnWrLCDClick(); }));
    connect(btnEepSave, &QPushButton::clicked, this, app::guarded([this] { btnEepSaveClick(); }));
    connect(btnEepReead, &QPushButton::clicked, this, app::guarded([this] { btnEepReeadClick(); }));
    connect(btnViewLog, &QPushButton::clicked, this, app::guarded([this] { btnViewLogClick(); }));
}

void TImageForm::btnWrLCDClick()
{
    const bool clearFirst = cbCLR->isChecked();
    const CommandFrame frame = readCommandFrame(*this);
    const std::int32_t lcdX = parseInteger(edLcdX->text());
    const std::int32_t lcdY = parseInteger(edLcdY->text());
    sendWithPayload(
        writeLcdHeader(frame, clearFirst, lcdX, lcdY, commandPictureSize(BmpWidth, BmpHeight, ConvertedHoriz)));
}

void TImageForm::btnEepSaveClick()
{
    // The same count goes into the header and the log entry, so the two agree.
    const std::int32_t byteCount = eepromByteCount(PixelCount);
    const std::int32_t address = parseInteger(edEepAddr->text());
    const CommandFrame frame = readCommandFrame(*this);
    // A refused send returns false and an incomplete one throws, so in both cases the log gets no
    // entry.
    if (!sendWithPayload(eepWriteHeader(frame, address, byteCount)))
        return;

    EepromLog->addLine(logTimeStampLine(QDateTime::currentDateTime()));
    EepromLog->addLine(logDetailLine({ConvertedFileName, BmpWidth, BmpHeight, byteCount, address}));
    EepromLog->saveLog(StartDir + QStringLiteral("eeprom.log"));
}

void TImageForm::btnEepReeadClick()
{
    // A zero in either field counts as not set, so the command is refused before the port is
    // looked at.
    if (parseInteger(edLcdX->text()) == 0 || parseInteger(edLcdY->text()) == 0) {
        dialogs().message(NoLcdPositionMessage);
        return;
    }
    const std::int32_t address = parseInteger(edEepAddr->text());
    const std::int32_t lcdY = parseInteger(edLcdY->text());
    const std::int32_t lcdX = parseInteger(edLcdX->text());
    const QString command = eepToLcdCommand(readCommandFrame(*this), address, lcdX, lcdY);
    if (portOpen(ComPort1))
        sendCommand(command);
}

void TImageForm::btnViewLogClick()
{
    app::showInFront(*EepromLog);
}

bool TImageForm::sendWithPayload(const QString &header)
{
    if (!portOpen(ComPort1))
        return false;
    // A relative name is looked up in the working directory of the moment.
    if (!fileExists(PayloadFileName)) {
        dialogs().message(NoPayloadMessage);
        return false;
    }
    // Only the file's first line is the payload; it follows the header's delimiter directly.
    sendCommand(header + readFirstLine(PayloadFileName));
    return true;
}

void TImageForm::sendCommand(const QString &command)
{
    // Every send restarts the port with an output queue sized for it.
    const auto length = static_cast<std::int32_t>(command.toLocal8Bit().size());
    // The length is in bytes of the local encoding, which can exceed the number of characters. The
    // edit field shows it too, so a later opening by hand uses this size.
    edOutBuff->setText(QString::number(length));
    // The size is set while the port is closed and takes part in the opening that follows.
    ComPort1.close();
    ComPort1.setOutputSize(length);
    ComPort1.open();
    const int sent = ComPort1.writeString(command);
    // Fewer bytes sent than the command holds raises an Error, which also stops the calling
    // handler.
    if (sent < length)
        throw Error(QStringLiteral("Write timed out: %1 of %2 characters sent").arg(sent).arg(length));
}
