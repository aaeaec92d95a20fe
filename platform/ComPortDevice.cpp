#include "platform/ComPortDevice.h"

#include "platform/Error.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace serial {

namespace {

QString systemLocation(const QString &portName)
{
    if (portName.isEmpty() || portName.contains(u'/'))
        return portName;
    return QStringLiteral("/dev/") + portName;
}

// Qt takes a lock on the device before opening it; a lock held by another
// program fails without an OS error of its own, so it reads as a busy device.
int openErrorCode(QSerialPort::SerialPortError error)
{
    const int code = errno;
    if (error == QSerialPort::PermissionError && code != EACCES && code != EPERM)
        return EBUSY;
    if (code != 0)
        return code;
    return error == QSerialPort::DeviceNotFoundError ? ENOENT : EIO;
}

QSerialPort::Parity qtParity(Parity parity)
{
    switch (parity) {
    case Parity::Odd:
        return QSerialPort::OddParity;
    case Parity::Even:
        return QSerialPort::EvenParity;
    case Parity::Mark:
        return QSerialPort::MarkParity;
    case Parity::Space:
        return QSerialPort::SpaceParity;
    case Parity::None:
        break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits qtStopBits(StopBits bits)
{
    switch (bits) {
    case StopBits::OneAndHalf:
        return QSerialPort::OneAndHalfStop;
    case StopBits::Two:
        return QSerialPort::TwoStop;
    case StopBits::One:
        break;
    }
    return QSerialPort::OneStop;
}

bool hardwareHandshake(const FlowControlFlags &flow)
{
    return flow.outCtsFlow || flow.controlRts == RtsControl::Handshake;
}

QSerialPort::FlowControl qtFlowControl(const FlowControlFlags &flow)
{
    if (hardwareHandshake(flow))
        return QSerialPort::HardwareControl;
    if (flow.xonXoffOut || flow.xonXoffIn)
        return QSerialPort::SoftwareControl;
    return QSerialPort::NoFlowControl;
}

// The character size, stop and parity bits of a termios control word.
tcflag_t lineFormat(tcflag_t cflag)
{
    const tcflag_t parityBits = (cflag & PARENB) ? cflag & (PARENB | PARODD | CMSPAR) : 0;
    return (cflag & (CSIZE | CSTOPB)) | parityBits;
}

tcflag_t lineFormat(const LineSettings &line)
{
    static constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    static constexpr tcflag_t parities[] = {0, PARENB | PARODD, PARENB, PARENB | PARODD | CMSPAR, PARENB | CMSPAR};
    return sizes[int(line.dataBits)] | (line.stopBits == StopBits::Two ? CSTOPB : 0) | parities[int(line.parity)];
}

// Qt knows three flow-control kinds; the flags say more: each XON/XOFF
// direction on its own, the XON and XOFF characters, and only XON (not any
// character) restarting output. Some lines quietly keep their own format
// (a pseudo-terminal always carries 8 bits without parity), so the format is
// read back: a line that did not take it has refused it.
void applyTermiosDetails(QSerialPort &serial, const LineSettings &line)
{
    termios settings{};
    const int fd = serial.handle();
    errno = 0;
    if (::tcgetattr(fd, &settings) != 0)
        fail("SetCommState function failed", lastOsError());
    settings.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    if (line.flow.xonXoffOut)
        settings.c_iflag |= IXON;
    if (line.flow.xonXoffIn)
        settings.c_iflag |= IXOFF;
    if (hardwareHandshake(line.flow))
        settings.c_cflag |= CRTSCTS;
    else
        settings.c_cflag &= ~tcflag_t(CRTSCTS);
    settings.c_cc[VSTART] = cc_t(line.flow.xonChar);
    settings.c_cc[VSTOP] = cc_t(line.flow.xoffChar);
    if (::tcsetattr(fd, TCSANOW, &settings) != 0 || ::tcgetattr(fd, &settings) != 0)
        fail("SetCommState function failed", lastOsError());
    if (lineFormat(settings.c_cflag) != lineFormat(line))
        fail("SetCommState function failed", EINVAL);
}

}

void fail(const char *what, int code)
{
    throw Error(QStringLiteral("%1 (error code: %2)").arg(QLatin1String(what)).arg(code));
}

int lastOsError(int fallback)
{
    return errno != 0 ? errno : fallback;
}

void open(QSerialPort &serial, const QString &portName)
{
    const QString location = systemLocation(portName);
    // An empty name names no device, as the kernel answers for an empty path.
    if (location.isEmpty())
        fail("Unable to open com port", ENOENT);
    serial.setPortName(location);
    errno = 0;
    if (serial.open(QIODevice::ReadWrite))
        return;
    // Qt applies its last accepted line settings while opening; a refusal
    // there is the device refusing a setting, not a failed open.
    const auto error = serial.error();
    const int code = openErrorCode(error);
    serial.clearError();
    if (error == QSerialPort::UnsupportedOperationError)
        fail("SetCommState function failed", code);
    fail("Unable to open com port", code);
}

void applyLine(QSerialPort &serial, const LineSettings &line)
{
    // Qt quietly sends one stop bit for 1.5; termios has no 1.5.
    if (line.stopBits == StopBits::OneAndHalf)
        fail("SetCommState function failed", EINVAL);
    errno = 0;
    const bool accepted = serial.setBaudRate(line.baud)
                          && serial.setDataBits(QSerialPort::DataBits(dataBitsCount(line.dataBits)))
                          && serial.setParity(qtParity(line.parity)) && serial.setStopBits(qtStopBits(line.stopBits))
                          && serial.setFlowControl(qtFlowControl(line.flow));
    if (!accepted) {
        const int code = lastOsError();
        serial.clearError();
        fail("SetCommState function failed", code);
    }
    applyTermiosDetails(serial, line);
}

void applyModemLines(QSerialPort &serial, const FlowControlFlags &flow)
{
    const auto setLine = [&serial](bool accepted) {
        if (accepted)
            return;
        const int code = lastOsError();
        const bool advisory = serial.error() == QSerialPort::UnsupportedOperationError;
        serial.clearError();
        if (!advisory)
            fail("SetCommState function failed", code);
    };
    errno = 0;
    setLine(serial.setDataTerminalReady(flow.controlDtr != DtrControl::Disable));
    if (flow.controlRts != RtsControl::Handshake) {
        errno = 0;
        setLine(serial.setRequestToSend(flow.controlRts != RtsControl::Disable));
    }
}

int queuedOutput(const QSerialPort &serial)
{
    int queued = 0;
    if (!serial.isOpen() || ::ioctl(serial.handle(), TIOCOUTQ, &queued) != 0)
        return 0;
    return queued;
}

bool hungUp(const QSerialPort &serial)
{
    pollfd line{serial.handle(), POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}
