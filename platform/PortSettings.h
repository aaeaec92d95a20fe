#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The serial line's settings as plain values. Each enum's order is the order
// of its texts, which the set-up dialog lists and the stored record uses.

enum class BaudRate {
    Custom,
    Br110,
    Br300,
    Br600,
    Br1200,
    Br2400,
    Br4800,
    Br9600,
    Br14400,
    Br19200,
    Br38400,
    Br56000,
    Br57600,
    Br115200,
    Br128000,
    Br256000
};
enum class DataBits { Five, Six, Seven, Eight };
enum class StopBits { One, OneAndHalf, Two };
enum class Parity { None, Odd, Even, Mark, Space };
enum class FlowKind { Hardware, Software, None, Custom };
enum class DtrControl { Disable, Enable, Handshake };
enum class RtsControl { Disable, Enable, Handshake, Toggle };

template<typename E>
const QStringList &entryTexts();
template<>
const QStringList &entryTexts<BaudRate>();
template<>
const QStringList &entryTexts<DataBits>();
template<>
const QStringList &entryTexts<StopBits>();
template<>
const QStringList &entryTexts<Parity>();
template<>
const QStringList &entryTexts<FlowKind>();

template<typename E>
QString entryText(E entry)
{
    return entryTexts<E>().at(int(entry));
}

// The entry whose text matches, without regard to letter case.
template<typename E>
std::optional<E> entryFromText(const QString &text)
{
    const QStringList &texts = entryTexts<E>();
    for (int i = 0; i < texts.size(); ++i)
        if (texts.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return E(i);
    return std::nullopt;
}

// Baud of a listed rate; a custom rate has none of its own.
std::int32_t baudRateValue(BaudRate rate);
inline int dataBitsCount(DataBits bits)
{
    return int(bits) + 5;
}

struct ParitySettings
{
    Parity bits = Parity::None;
    // Checking and replacing bad characters are kept but not acted on here.
    bool check = false;
    bool replace = false;
    char replaceChar = 0;
};

struct FlowControlFlags
{
    bool outCtsFlow = false;
    bool outDsrFlow = false;
    DtrControl controlDtr = DtrControl::Enable;
    RtsControl controlRts = RtsControl::Disable;
    bool xonXoffOut = true;
    bool xonXoffIn = true;
    char xonChar = 17;
    char xoffChar = 19;
    bool dsrSensitivity = false;
    bool txContinueOnXoff = false;

    // The kind the four flow flags make up; DTR, DSR and the XON/XOFF
    // characters take no part.
    FlowKind kind() const;
    // Sets the four flags of a kind; Custom leaves them as they are.
    void setKind(FlowKind kind);

    bool operator==(const FlowControlFlags &) const = default;
};

// Total time-outs in milliseconds: multiplier x characters + constant. The
// values are taken as unsigned 32-bit numbers, so -1 is the longest wait.
struct Timeouts
{
    std::int32_t readInterval = -1;
    std::int32_t readTotalMultiplier = 0;
    std::int32_t readTotalConstant = 0;
    std::int32_t writeTotalMultiplier = 100;
    std::int32_t writeTotalConstant = 1000;
};

enum class PortEvent {
    RxChar = 0x001,
    TxEmpty = 0x002,
    RxFlag = 0x004,
    Ring = 0x008,
    Break = 0x010,
    Cts = 0x020,
    Dsr = 0x040,
    Error = 0x080,
    Rlsd = 0x100,
    Rx80Full = 0x200
};
Q_DECLARE_FLAGS(PortEvents, PortEvent)
Q_DECLARE_OPERATORS_FOR_FLAGS(PortEvents)
inline constexpr PortEvents allPortEvents = PortEvents::fromInt(0x3FF);

// The six choices of the port set-up dialog; an empty port is no choice.
struct PortSetup
{
    QString port;
    BaudRate baudRate = BaudRate::Br19200;
    DataBits dataBits = DataBits::Eight;
    StopBits stopBits = StopBits::One;
    Parity parity = Parity::None;
    FlowKind flowControl = FlowKind::Software;

    bool operator==(const PortSetup &) const = default;
};
