#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <termios.h>

// A pseudo-terminal pair standing in for a serial line: the program opens the
// slave by its path, the test reads and writes at the master (the far end).
// The slave stays open here as well, so the master never sees a hang-up while
// the program closes and reopens the port.
class PseudoTerminal
{
public:
    static constexpr std::chrono::milliseconds defaultWait{2000};

    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isOpen() const { return m_master >= 0 && m_slave >= 0; }
    // The slave's device path, to be used as the port name.
    QString portName() const { return m_slavePath; }

    // Reads from the master until `count` bytes have arrived or `wait` has
    // passed; returns what arrived.
    QByteArray read(qsizetype count, std::chrono::milliseconds wait = defaultWait);
    // Reads everything that arrives until the line has been quiet for `quiet`.
    QByteArray readUntilQuiet(std::chrono::milliseconds quiet = std::chrono::milliseconds(200));
    // Writes bytes from the far end; true when all were written.
    bool write(const QByteArray &bytes);

    // Closes the far end, as if the device had been unplugged.
    void hangUp();

    // The slave's current line settings as the kernel reports them.
    termios lineSettings() const;
    // Helpers over lineSettings().
    speed_t outputSpeed() const;
    int characterBits() const;

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};
