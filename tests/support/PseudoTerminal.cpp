/*
 * Opens a kernel pseudo-terminal and drives its master end with waits that have a limit. The
 * constructor makes the line raw and the master non-blocking; read() and write() depend on that,
 * trying until their deadline and sleeping in poll() between tries. They share the descriptors,
 * where -1 means not open, so after a failed openpty() or a hangUp() a transfer ends at once
 * instead of waiting.
 */
#include "tests/support/PseudoTerminal.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    termios raw{};
    cfmakeraw(&raw);
    char path[256] = {};
    if (openpty(&m_master, &m_slave, path, &raw, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(path);
    // The master is ours alone: raw, non-blocking, so reads can be bounded.
    termios masterSettings{};
    if (tcgetattr(m_master, &masterSettings) == 0) {
        cfmakeraw(&masterSettings);
        tcsetattr(m_master, TCSANOW, &masterSettings);
    }
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // A process started by the test must not inherit these: a copy of the master would keep the
    // line up after hangUp().
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    fcntl(m_slave, F_SETFD, FD_CLOEXEC);
}

PseudoTerminal::~PseudoTerminal()
{
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

// Takes up to 4096 bytes a pass, so the result can be longer than asked: read(3) with 10 bytes
// waiting returns all 10.
QByteArray PseudoTerminal::read(qsizetype count, std::chrono::milliseconds wait)
{
    QByteArray result;
    QDeadlineTimer deadline(wait);
    while (result.size() < count) {
        char chunk[4096];
        const ssize_t got = ::read(m_master, chunk, sizeof chunk);
        if (got > 0) {
            result.append(chunk, got);
            continue;
        }
        if (got < 0 && errno != EAGAIN && errno != EINTR)
            break;
        const auto left = deadline.remainingTime();
        if (left <= 0)
            break;
        pollfd fd{m_master, POLLIN, 0};
        ::poll(&fd, 1, int(left));
    }
    return result;
}

QByteArray PseudoTerminal::readUntilQuiet(std::chrono::milliseconds quiet)
{
    QByteArray result;
    for (;;) {
        // Arriving bytes do not restart the `quiet` window; a window that yields no bytes ends the
        // loop.
        const QByteArray more = read(1 << 20, quiet);
        if (more.isEmpty())
            return result;
        result += more;
    }
}

bool PseudoTerminal::write(const QByteArray &bytes)
{
    // A full line takes part of the bytes or none, so `done` marks where the next try goes on. One
    // deadline covers the whole call.
    qsizetype done = 0;
    QDeadlineTimer deadline(defaultWait);
    while (done < bytes.size()) {
        const ssize_t put = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (put > 0) {
            done += put;
            continue;
        }
        if (put < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        const auto left = deadline.remainingTime();
        if (left <= 0)
            return false;
        pollfd fd{m_master, POLLOUT, 0};
        ::poll(&fd, 1, int(left));
    }
    return true;
}

void PseudoTerminal::hangUp()
{
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

termios PseudoTerminal::lineSettings() const
{
    termios settings{};
    tcgetattr(m_slave, &settings);
    return settings;
}

speed_t PseudoTerminal::outputSpeed() const
{
    const termios settings = lineSettings();
    return cfgetospeed(&settings);
}

int PseudoTerminal::characterBits() const
{
    switch (lineSettings().c_cflag & CSIZE) {
    case CS5:
        return 5;
    case CS6:
        return 6;
    case CS7:
        return 7;
    default:
        return 8;
    }
}
