/*
 * Supplies the texts for the port choices and translates between a flow control kind and the
 * separate flags behind it. Each list is built on its first use and then shared by reference.
 */
#include "platform/PortSettings.h"

template<>
const QStringList &entryTexts<BaudRate>()
{
    static const QStringList texts{"Custom", "110",   "300",   "600",   "1200",   "2400",   "4800",   "9600",
                                   "14400",  "19200", "38400", "56000", "57600", "115200", "128000", "256000"};
    return texts;
}

template<>
const QStringList &entryTexts<DataBits>()
{
    static const QStringList texts{"5", "6", "7", "8"};
    return texts;
}

template<>
const QStringList &entryTexts<StopBits>()
{
    static const QStringList texts{"1", "1.5", "2"};
    return texts;
}

template<>
const QStringList &entryTexts<Parity>()
{
    static const QStringList texts{"None", "Odd", "Even", "Mark", "Space"};
    return texts;
}

template<>
const QStringList &entryTexts<FlowKind>()
{
    static const QStringList texts{"Hardware", "Software", "None", "Custom"};
    return texts;
}

std::int32_t baudRateValue(BaudRate rate)
{
    // The rate is read from its list text, so entries other than "Custom" must stay plain digits.
    return rate == BaudRate::Custom ? 0 : entryText(rate).toInt();
}

// A named kind needs all four flags to match exactly; hardware handshake with xonXoffIn also set,
// for example, is Custom. These combinations must stay in step with those setKind writes.
FlowKind FlowControlFlags::kind() const
{
    if (controlRts == RtsControl::Handshake && outCtsFlow && !xonXoffOut && !xonXoffIn)
        return FlowKind::Hardware;
    if (controlRts == RtsControl::Disable && !outCtsFlow && xonXoffOut && xonXoffIn)
        return FlowKind::Software;
    if (controlRts == RtsControl::Disable && !outCtsFlow && !xonXoffOut && !xonXoffIn)
        return FlowKind::None;
    return FlowKind::Custom;
}

void FlowControlFlags::setKind(FlowKind kind)
{
    switch (kind) {
    case FlowKind::Hardware:
        controlRts = RtsControl::Handshake;
        outCtsFlow = true;
        xonXoffOut = xonXoffIn = false;
        break;
    case FlowKind::Software:
        controlRts = RtsControl::Disable;
        outCtsFlow = false;
        xonXoffOut = xonXoffIn = true;
        break;
    case FlowKind::None:
        controlRts = RtsControl::Disable;
        outCtsFlow = false;
        xonXoffOut = xonXoffIn = false;
        break;
    // Custom names no particular combination, so the flags stay as they are, and kind may go on
    // giving a named kind.
    case FlowKind::Custom:
        break;
    }
}
