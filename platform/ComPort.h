#pragma once

#include "platform/PortSettings.h"

#include <QObject>
#include <QSerialPort>
#include <QTimer>

#include <chrono>
#include <functional>

// The serial port component: every line, flow-control, queue and time-out
// setting, opened and closed through `setConnected`. A setting changed while
// the port is closed is only recorded and applied when it opens; changed
// while it is open, it is applied at once (or at the end of changeTogether).
// A port name without "/" names a device under /dev; a full path is used as it
// stands. Failures raise Error with the text and OS error number the program
// shows, e.g. "Unable to open com port (error code: 2)". Storing and loading
// the settings: ComPortRecord.h.
//
// The input queue size bounds what the port buffers; the output queue size,
// DiscardNull, the event character and the event mask have no counterpart on
// this platform and are kept only.
class ComPort : public QObject
{
    Q_OBJECT

public:
    // How often the output queue is checked after a write, for the Tx lamp.
    static constexpr std::chrono::milliseconds drainCheckInterval{10};

    explicit ComPort(QObject *parent = nullptr);

    QString port() const { return m_port; }
    // On an open port a new name closes it and opens it under the new name.
    void setPort(const QString &name);
    BaudRate baudRate() const { return m_baudRate; }
    void setBaudRate(BaudRate rate);
    // The rate used while baudRate() is Custom.
    std::int32_t customBaudRate() const { return m_customBaudRate; }
    void setCustomBaudRate(std::int32_t baud);
    DataBits dataBits() const { return m_dataBits; }
    void setDataBits(DataBits bits);
    StopBits stopBits() const { return m_stopBits; }
    void setStopBits(StopBits bits);
    ParitySettings parity() const { return m_parity; }
    void setParity(const ParitySettings &parity);
    FlowControlFlags flowControl() const { return m_flow; }
    void setFlowControl(const FlowControlFlags &flow);

    bool discardNull() const { return m_discardNull; }
    void setDiscardNull(bool discard) { m_discardNull = discard; }
    char eventChar() const { return m_eventChar; }
    void setEventChar(char c) { m_eventChar = c; }
    PortEvents events() const { return m_events; }
    void setEvents(PortEvents events) { m_events = events; }

    // Queue sizes are kept even: a positive odd size is lowered by one.
    std::int32_t inputSize() const { return m_inputSize; }
    void setInputSize(std::int32_t size);
    std::int32_t outputSize() const { return m_outputSize; }
    void setOutputSize(std::int32_t size);

    Timeouts timeouts() const { return m_timeouts; }
    void setTimeouts(const Timeouts &timeouts) { m_timeouts = timeouts; }

    // Runs `changes` as one change: on an open port the settings it makes
    // are applied together at the end, also when `changes` fails part way (a
    // new port name still reopens the port at once).
    void changeTogether(const std::function<void()> &changes);

    bool connected() const { return m_serial.isOpen(); }
    // Opening applies every setting; a failure raises Error and leaves the
    // port closed.
    void setConnected(bool open);
    void open() { setConnected(true); }
    void close() { setConnected(false); }

    // Sends the text's 8-bit form and returns once it has gone out or the
    // write time-out (multiplier x bytes + constant, ms) has ended the write;
    // returns the number of bytes written. What the time-out cut off is
    // discarded.
    int writeString(const QString &text);

signals:
    void connectionChanged(bool open);
    // Bytes have arrived and wait in the input queue.
    void bytesReceived();
    // True from the start of a write until its output has drained.
    void transmittingChanged(bool busy);

private:
    void openDevice();
    void closeDevice();
    void settingsChanged();
    void applySettings();
    void setTransmitting(bool busy);
    void checkDrained();
    void serialError(QSerialPort::SerialPortError error);

    QSerialPort m_serial;
    QTimer m_drainTimer;
    QString m_port = QStringLiteral("ttyS0");
    BaudRate m_baudRate = BaudRate::Br19200;
    std::int32_t m_customBaudRate = 9600;
    DataBits m_dataBits = DataBits::Eight;
    StopBits m_stopBits = StopBits::One;
    ParitySettings m_parity;
    FlowControlFlags m_flow;
    bool m_discardNull = true;
    char m_eventChar = 0;
    PortEvents m_events = allPortEvents;
    std::int32_t m_inputSize = 1024;
    std::int32_t m_outputSize = 8096;
    Timeouts m_timeouts;
    int m_updateDepth = 0;
    bool m_transmitting = false;
};
