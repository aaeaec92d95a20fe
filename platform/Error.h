#pragma once

#include <QString>
#include <exception>

// Every failure a handler can raise: file, picture, number, port and
// clipboard errors. `guarded` shows its message in the error box.
class Error : public std::exception
{
public:
    explicit Error(QString message) : m_message(std::move(message)), m_bytes(m_message.toLocal8Bit()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_bytes.constData(); }

private:
    QString m_message;
    QByteArray m_bytes;
};
