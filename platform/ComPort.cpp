#include "platform/ComPort.h"

#include "platform/Error.h"
#include "platform/SettingsStore.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace {

[[noreturn]] void fail(const char *what, int code)
{
    throw Error(QStringLiteral("%1 (error code: %2)").arg(QLatin1String(what)).arg(code));
}

// The OS error of the call just made; Qt refuses some values without asking
// the OS, and those count as an invalid parameter.
int lastOsError(int fallback = EINVAL)
{
    return errno != 0 ? errno : fallback;
}

std::int32_t evenSize(std::int32_t size)
{
    return size > 0 && size % 2 != 0 ? size - 1 : size;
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

tcflag_t lineFormat(DataBits dataBits, StopBits stopBits, Parity parity)
{
    static constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    static constexpr tcflag_t parities[] = {0, PARENB | PARODD, PARENB, PARENB | PARODD | CMSPAR, PARENB | CMSPAR};
    return sizes[int(dataBits)] | (stopBits == StopBits::Two ? CSTOPB : 0) | parities[int(parity)];
}

// No time-out at all when both write values are zero.
QDeadlineTimer writeDeadline(const Timeouts &timeouts, qsizetype bytes)
{
    const auto multiplier = std::uint64_t(std::uint32_t(timeouts.writeTotalMultiplier));
    const auto constant = std::uint64_t(std::uint32_t(timeouts.writeTotalConstant));
    if (multiplier == 0 && constant == 0)
        return QDeadlineTimer(QDeadlineTimer::Forever);
    return QDeadlineTimer(qint64(multiplier * std::uint64_t(bytes) + constant));
}

int msecsLeft(const QDeadlineTimer &deadline)
{
    if (deadline.isForever())
        return -1;
    return int(std::min<qint64>(deadline.remainingTime(), std::numeric_limits<int>::max()));
}

}

ComPort::ComPort(QObject *parent)
    : QObject(parent)
{
    m_drainTimer.setInterval(drainCheckInterval);
    connect(&m_drainTimer, &QTimer::timeout, this, &ComPort::checkDrained);
    connect(&m_serial, &QSerialPort::readyRead, this, &ComPort::bytesReceived);
    connect(&m_serial, &QSerialPort::errorOccurred, this, &ComPort::serialError);
}

QString ComPort::systemLocation(const QString &portName)
{
    if (portName.isEmpty() || portName.contains(u'/'))
        return portName;
    return QStringLiteral("/dev/") + portName;
}

void ComPort::setPort(const QString &name)
{
    if (name == m_port)
        return;
    m_port = name;
    if (connected()) {
        closeDevice();
        openDevice();
    }
}

void ComPort::setBaudRate(BaudRate rate)
{
    m_baudRate = rate;
    settingsChanged();
}

void ComPort::setCustomBaudRate(std::int32_t baud)
{
    m_customBaudRate = baud;
    settingsChanged();
}

void ComPort::setDataBits(DataBits bits)
{
    m_dataBits = bits;
    settingsChanged();
}

void ComPort::setStopBits(StopBits bits)
{
    m_stopBits = bits;
    settingsChanged();
}

void ComPort::setParity(const ParitySettings &parity)
{
    m_parity = parity;
    settingsChanged();
}

void ComPort::setFlowControl(const FlowControlFlags &flow)
{
    m_flow = flow;
    settingsChanged();
}

void ComPort::setInputSize(std::int32_t size)
{
    m_inputSize = evenSize(size);
    settingsChanged();
}

void ComPort::setOutputSize(std::int32_t size)
{
    m_outputSize = evenSize(size);
    settingsChanged();
}

void ComPort::changeTogether(const std::function<void()> &changes)
{
    ++m_updateDepth;
    try {
        changes();
    } catch (...) {
        --m_updateDepth;
        throw;
    }
    --m_updateDepth;
    settingsChanged();
}

void ComPort::settingsChanged()
{
    if (connected() && m_updateDepth == 0)
        applySettings();
}

// In the order the device is set up: queues, line format and flow control,
// modem lines. The time-outs are this component's own.
void ComPort::applySettings()
{
    applyQueueSizes();
    applyLineSettings();
    applyModemLines();
}

void ComPort::setConnected(bool open)
{
    if (open == connected())
        return;
    if (open)
        openDevice();
    else
        closeDevice();
}

void ComPort::openDevice()
{
    const QString location = systemLocation(m_port);
    // An empty name names no device, as the kernel answers for an empty path.
    if (location.isEmpty())
        fail("Unable to open com port", ENOENT);
    m_serial.setPortName(location);
    errno = 0;
    if (!m_serial.open(QIODevice::ReadWrite)) {
        // Qt applies its last accepted line settings while opening; a refusal
        // there is the device refusing a setting, not a failed open.
        const auto error = m_serial.error();
        const int code = lastOsError(error == QSerialPort::DeviceNotFoundError ? ENOENT : EIO);
        m_serial.clearError();
        if (error == QSerialPort::UnsupportedOperationError)
            fail("SetCommState function failed", code);
        fail("Unable to open com port", code);
    }
    try {
        applySettings();
    } catch (...) {
        m_serial.close();
        throw;
    }
    emit connectionChanged(true);
}

void ComPort::closeDevice()
{
    if (!connected())
        return;
    m_drainTimer.stop();
    m_serial.close();
    m_serial.clearError();
    setTransmitting(false);
    emit connectionChanged(false);
}

void ComPort::applyQueueSizes()
{
    if (m_inputSize < 0 || m_outputSize < 0)
        fail("SetupComm function failed", EINVAL);
    m_serial.setReadBufferSize(m_inputSize);
}

void ComPort::applyLineSettings()
{
    // Qt quietly sends one stop bit for 1.5; termios has no 1.5.
    if (m_stopBits == StopBits::OneAndHalf)
        fail("SetCommState function failed", EINVAL);
    const std::int32_t baud = m_baudRate == BaudRate::Custom ? m_customBaudRate : baudRateValue(m_baudRate);
    errno = 0;
    const bool accepted = m_serial.setBaudRate(baud)
                          && m_serial.setDataBits(QSerialPort::DataBits(dataBitsCount(m_dataBits)))
                          && m_serial.setParity(qtParity(m_parity.bits)) && m_serial.setStopBits(qtStopBits(m_stopBits))
                          && m_serial.setFlowControl(qtFlowControl(m_flow));
    if (!accepted) {
        const int code = lastOsError();
        m_serial.clearError();
        fail("SetCommState function failed", code);
    }
    applyTermiosDetails();
}

// Qt knows three flow-control kinds; the flags say more: each XON/XOFF
// direction on its own, the XON and XOFF characters, and only XON (not any
// character) restarting output. Some lines quietly keep their own format
// (a pseudo-terminal always carries 8 bits without parity), so the format is
// read back: a line that did not take it has refused it.
void ComPort::applyTermiosDetails()
{
    termios settings{};
    const int fd = m_serial.handle();
    errno = 0;
    if (::tcgetattr(fd, &settings) != 0)
        fail("SetCommState function failed", lastOsError());
    settings.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    if (m_flow.xonXoffOut)
        settings.c_iflag |= IXON;
    if (m_flow.xonXoffIn)
        settings.c_iflag |= IXOFF;
    if (hardwareHandshake(m_flow))
        settings.c_cflag |= CRTSCTS;
    else
        settings.c_cflag &= ~tcflag_t(CRTSCTS);
    settings.c_cc[VSTART] = cc_t(m_flow.xonChar);
    settings.c_cc[VSTOP] = cc_t(m_flow.xoffChar);
    if (::tcsetattr(fd, TCSANOW, &settings) != 0 || ::tcgetattr(fd, &settings) != 0)
        fail("SetCommState function failed", lastOsError());
    if (lineFormat(settings.c_cflag) != lineFormat(m_dataBits, m_stopBits, m_parity.bits))
        fail("SetCommState function failed", EINVAL);
}

// DTR and RTS as the flags ask; a line that cannot carry modem signals
// (a pseudo-terminal) is no failure.
void ComPort::applyModemLines()
{
    const auto setLine = [this](bool accepted) {
        if (accepted)
            return;
        const int code = lastOsError();
        const bool advisory = m_serial.error() == QSerialPort::UnsupportedOperationError;
        m_serial.clearError();
        if (!advisory)
            fail("SetCommState function failed", code);
    };
    errno = 0;
    setLine(m_serial.setDataTerminalReady(m_flow.controlDtr != DtrControl::Disable));
    if (m_flow.controlRts != RtsControl::Handshake) {
        errno = 0;
        setLine(m_serial.setRequestToSend(m_flow.controlRts != RtsControl::Disable));
    }
}

int ComPort::writeString(const QString &text)
{
    if (!connected())
        fail("WriteFile function failed", EBADF);
    const QByteArray bytes = text.toLocal8Bit();
    const QDeadlineTimer deadline = writeDeadline(m_timeouts, bytes.size());
    setTransmitting(true);
    const auto writeFailed = [this](int code) {
        if (connected())
            m_serial.clear(QSerialPort::Output);
        m_serial.clearError();
        setTransmitting(false);
        fail("WriteFile function failed", code);
    };
    errno = 0;
    if (m_serial.write(bytes) != bytes.size())
        writeFailed(lastOsError(EIO));
    while (m_serial.bytesToWrite() > 0 && !deadline.hasExpired()) {
        errno = 0;
        if (m_serial.waitForBytesWritten(msecsLeft(deadline)))
            continue;
        if (m_serial.error() != QSerialPort::TimeoutError)
            writeFailed(lastOsError(EIO));
        m_serial.clearError();
    }
    int written = int(bytes.size() - m_serial.bytesToWrite());
    if (m_serial.bytesToWrite() > 0) {
        // Cut off by the time-out: what still waits in the kernel has not
        // gone out either, and none of the rest will.
        written = std::max(0, written - queuedOutput());
        m_serial.clear(QSerialPort::Output);
    }
    checkDrained();
    if (m_transmitting)
        m_drainTimer.start();
    return written;
}

int ComPort::queuedOutput() const
{
    int queued = 0;
    if (!m_serial.isOpen() || ::ioctl(m_serial.handle(), TIOCOUTQ, &queued) != 0)
        return 0;
    return queued;
}

void ComPort::checkDrained()
{
    if (connected() && (m_serial.bytesToWrite() > 0 || queuedOutput() > 0))
        return;
    m_drainTimer.stop();
    setTransmitting(false);
}

void ComPort::setTransmitting(bool busy)
{
    if (busy == m_transmitting)
        return;
    m_transmitting = busy;
    emit transmittingChanged(busy);
}

// An unplugged device: close, so that whoever shows the port state tells the
// truth. A hung-up line reads as end of file, which Qt reports as a read
// error with a stale OS error, so a read error asks the line itself.
void ComPort::serialError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::ResourceError || (error == QSerialPort::ReadError && lineHungUp()))
        closeDevice();
}

bool ComPort::lineHungUp() const
{
    pollfd line{m_serial.handle(), POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void ComPort::storeSettings(SettingsStore &store, const QString &location)
{
    const Error failure(QStringLiteral("Failed to store settings"));
    const QString key = location + u'\\' + objectName();
    if (!store.read())
        throw failure;
    store.createKey(key);
    const auto setText = [&](const char *name, const QString &text) {
        store.setValue(key, QLatin1String(name), StoredValue::fromText(text));
    };
    setText("Port", m_port);
    setText("BaudRate", entryText(m_baudRate));
    if (m_baudRate == BaudRate::Custom)
        store.setValue(key, QStringLiteral("CustomBaudRate"), StoredValue::fromNumber(std::uint32_t(m_customBaudRate)));
    setText("StopBits", entryText(m_stopBits));
    setText("DataBits", entryText(m_dataBits));
    setText("Parity", entryText(m_parity.bits));
    setText("FlowControl", entryText(m_flow.kind()));
    if (!store.write())
        throw failure;
}

void ComPort::loadSettings(SettingsStore &store, const QString &location)
{
    const Error failure(QStringLiteral("Failed to load settings"));
    const QString key = location + u'\\' + objectName();
    if (!store.read())
        throw failure;
    if (!store.hasKey(key)) {
        // Loading creates the key as saving does; a key that cannot be
        // created only means every value reads as empty.
        store.createKey(key);
        store.write();
    }
    const auto readText = [&](const char *name) {
        const auto value = store.value(key, QLatin1String(name));
        if (value && value->type != StoredValue::Type::Text)
            throw failure;
        return value ? value->text : QString();
    };
    try {
        changeTogether([&] {
            setPort(readText("Port"));
            setBaudRate(entryFromText<BaudRate>(readText("BaudRate")).value_or(BaudRate::Br9600));
            if (m_baudRate == BaudRate::Custom) {
                const auto custom = store.value(key, QStringLiteral("CustomBaudRate"));
                if (!custom || custom->type != StoredValue::Type::Number)
                    throw failure;
                setCustomBaudRate(std::int32_t(custom->number));
            }
            setStopBits(entryFromText<StopBits>(readText("StopBits")).value_or(StopBits::One));
            setDataBits(entryFromText<DataBits>(readText("DataBits")).value_or(DataBits::Eight));
            ParitySettings parity = m_parity;
            parity.bits = entryFromText<Parity>(readText("Parity")).value_or(Parity::None);
            setParity(parity);
            if (const auto kind = entryFromText<FlowKind>(readText("FlowControl"))) {
                FlowControlFlags flow = m_flow;
                flow.setKind(*kind);
                setFlowControl(flow);
            }
        });
    } catch (const Error &) {
        throw failure;
    }
}
