#include "platform/ComPort.h"

#include "platform/ComPortDevice.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <limits>

namespace {

std::int32_t evenSize(std::int32_t size)
{
    return size > 0 && size % 2 != 0 ? size - 1 : size;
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

// A change that fails part way still puts what it recorded on an open port,
// so the port and its settings agree.
void ComPort::changeTogether(const std::function<void()> &changes)
{
    ++m_updateDepth;
    try {
        changes();
    } catch (...) {
        --m_updateDepth;
        settingsChanged();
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
    if (m_inputSize < 0 || m_outputSize < 0)
        serial::fail("SetupComm function failed", EINVAL);
    m_serial.setReadBufferSize(m_inputSize);
    const std::int32_t baud = m_baudRate == BaudRate::Custom ? m_customBaudRate : baudRateValue(m_baudRate);
    serial::applyLine(m_serial, {baud, m_dataBits, m_stopBits, m_parity.bits, m_flow});
    serial::applyModemLines(m_serial, m_flow);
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
    serial::open(m_serial, m_port);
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

int ComPort::writeString(const QString &text)
{
    if (!connected())
        serial::fail("WriteFile function failed", EBADF);
    const QByteArray bytes = text.toLocal8Bit();
    const QDeadlineTimer deadline = writeDeadline(m_timeouts, bytes.size());
    setTransmitting(true);
    const auto writeFailed = [this](int code) {
        if (connected())
            m_serial.clear(QSerialPort::Output);
        m_serial.clearError();
        setTransmitting(false);
        serial::fail("WriteFile function failed", code);
    };
    errno = 0;
    if (m_serial.write(bytes) != bytes.size())
        writeFailed(serial::lastOsError(EIO));
    while (m_serial.bytesToWrite() > 0 && !deadline.hasExpired()) {
        errno = 0;
        if (m_serial.waitForBytesWritten(msecsLeft(deadline)))
            continue;
        if (m_serial.error() != QSerialPort::TimeoutError)
            writeFailed(serial::lastOsError(EIO));
        m_serial.clearError();
    }
    int written = int(bytes.size() - m_serial.bytesToWrite());
    if (m_serial.bytesToWrite() > 0) {
        // Cut off by the time-out: what still waits in the kernel has not
        // gone out either, and none of the rest will.
        written = std::max(0, written - serial::queuedOutput(m_serial));
        m_serial.clear(QSerialPort::Output);
    }
    checkDrained();
    if (m_transmitting)
        m_drainTimer.start();
    return written;
}

void ComPort::checkDrained()
{
    if (connected() && (m_serial.bytesToWrite() > 0 || serial::queuedOutput(m_serial) > 0))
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
    if (error == QSerialPort::ResourceError || (error == QSerialPort::ReadError && serial::hungUp(m_serial)))
        closeDevice();
}
