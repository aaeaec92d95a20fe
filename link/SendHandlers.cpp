#include "app/ImageWin.h"

#include "link/CommandBuilder.h"
#include "link/LogEntry.h"
#include "link/ViewLog.h"
#include "platform/Application.h"
#include "platform/ComPort.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

const QString PortClosedMessage = QStringLiteral("Com Port not open!");
const QString NoPayloadMessage = QStringLiteral("File Does not exist!");
const QString NoLcdPositionMessage = QStringLiteral("Lcd X and Y values must be set first!");

// A relative name is looked up in the working directory of the moment.
bool payloadExists(const QString &fileName)
{
    const QFileInfo file(fileName);
    return file.exists() && !file.isDir();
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
    CommandFrame frame;
    frame.delimiter = textField(edTxDelim->text());
    const bool clearFirst = cbCLR->isChecked();
    frame.start = textField(edStartChr->text());
    frame.bufferSize = parseInteger(edMCUBuff->text());
    const std::int32_t lcdX = parseInteger(edLcdX->text());
    const std::int32_t lcdY = parseInteger(edLcdY->text());
    const QString header =
        writeLcdHeader(frame, clearFirst, lcdX, lcdY, commandPictureSize(BmpWidth, BmpHeight, ConvertedHoriz));

    if (!ComPort1.connected()) {
        dialogs().message(PortClosedMessage);
        return;
    }
    if (!payloadExists(PayloadFileName)) {
        dialogs().message(NoPayloadMessage);
        return;
    }
    sendCommand(header + readFirstLine(PayloadFileName));
}

void TImageForm::btnEepSaveClick()
{
    const std::int32_t byteCount = eepromByteCount(PixelCount);
    const std::int32_t address = parseInteger(edEepAddr->text());
    CommandFrame frame;
    frame.delimiter = textField(edTxDelim->text());
    frame.start = textField(edStartChr->text());
    frame.bufferSize = parseInteger(edMCUBuff->text());
    const QString header = eepWriteHeader(frame, address, byteCount);

    if (!ComPort1.connected()) {
        dialogs().message(PortClosedMessage);
        return;
    }
    if (!payloadExists(PayloadFileName)) {
        dialogs().message(NoPayloadMessage);
        return;
    }
    sendCommand(header + readFirstLine(PayloadFileName));

    EepromLog->addLine(logTimeStampLine(QDateTime::currentDateTime()));
    EepromLog->addLine(logDetailLine({ConvertedFileName, BmpWidth, BmpHeight, byteCount, address}));
    EepromLog->saveLog(StartDir + QStringLiteral("eeprom.log"));
}

void TImageForm::btnEepReeadClick()
{
    if (parseInteger(edLcdX->text()) == 0 || parseInteger(edLcdY->text()) == 0) {
        dialogs().message(NoLcdPositionMessage);
        return;
    }
    const std::int32_t address = parseInteger(edEepAddr->text());
    const std::int32_t lcdY = parseInteger(edLcdY->text());
    const std::int32_t lcdX = parseInteger(edLcdX->text());
    CommandFrame frame;
    frame.delimiter = textField(edTxDelim->text());
    frame.start = textField(edStartChr->text());
    frame.bufferSize = parseInteger(edMCUBuff->text());
    const QString command = eepToLcdCommand(frame, address, lcdX, lcdY);

    if (!ComPort1.connected()) {
        dialogs().message(PortClosedMessage);
        return;
    }
    sendCommand(command);
}

void TImageForm::btnViewLogClick()
{
    EepromLog->showInFront();
}

void TImageForm::sendCommand(const QString &command)
{
    // Every send restarts the port with an output queue sized for it.
    const auto length = static_cast<std::int32_t>(command.toLocal8Bit().size());
    edOutBuff->setText(QString::number(length));
    ComPort1.close();
    ComPort1.setOutputSize(length);
    ComPort1.open();
    const int sent = ComPort1.writeString(command);
    if (sent < length)
        throw Error(QStringLiteral("Write timed out: %1 of %2 characters sent").arg(sent).arg(length));
}
