#pragma once

#include "platform/PortSettings.h"

#include <QSerialPort>

#include <cerrno>

// How the port component's settings reach a Linux serial device through
// QSerialPort, and the errors the device's refusals raise.
namespace serial {

// Raises the port error `what` with an OS error number, e.g.
// "Unable to open com port (error code: 2)".
[[noreturn]] void fail(const char *what, int code);

// The OS error of the call just made; Qt refuses some values without asking
// the OS, and those count as `fallback`.
int lastOsError(int fallback = EINVAL);

// What the line is given together: speed, format and flow control.
struct LineSettings
{
    std::int32_t baud = 0;
    DataBits dataBits = DataBits::Eight;
    StopBits stopBits = StopBits::One;
    Parity parity = Parity::None;
    FlowControlFlags flow;
};

// Opens the port named `portName`: a name without "/" is a device under
// /dev, a full path is used as it stands. Raises "Unable to open com port",
// or "SetCommState function failed" when the device takes no line settings.
void open(QSerialPort &serial, const QString &portName);

// Puts the line settings on an open device; raises "SetCommState function
// failed" when the device refuses or quietly ignores any of them.
void applyLine(QSerialPort &serial, const LineSettings &line);

// DTR and RTS as the flags ask; a line that cannot carry modem signals (a
// pseudo-terminal) is no failure.
void applyModemLines(QSerialPort &serial, const FlowControlFlags &flow);

// Bytes the device has taken but not yet sent.
int queuedOutput(const QSerialPort &serial);

// True when the far end has gone: an unplugged device, a closed
// pseudo-terminal.
bool hungUp(const QSerialPort &serial);

}
