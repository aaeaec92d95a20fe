/*
 * Moves a serial port's settings into the set-up dialog and back. The port's state becomes a plain
 * PortSetup, the dialog returns another one, and an accepted choice is written to the port as one
 * change. The system's ports are listed once for each showing, so the preselected name and the
 * drop-down list rest on the same names.
 */
#include "platform/PortSetup.h"

#include "platform/ComPort.h"
#include "platform/Dialogs.h"

#include <QSerialPortInfo>

#include <algorithm>

QStringList systemSerialPorts()
{
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names << info.portName();
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

PortSetup portSetupFor(const ComPort &port, const QStringList &ports)
{
    PortSetup setup;
    // The name is compared with regard to case here, although the list is sorted without.
    setup.port = ports.contains(port.port()) ? port.port() : QString();
    setup.baudRate = port.baudRate();
    setup.dataBits = port.dataBits();
    setup.stopBits = port.stopBits();
    setup.parity = port.parity().bits;
    setup.flowControl = port.flowControl().kind();
    return setup;
}

void applyPortSetup(ComPort &port, const PortSetup &choice)
{
    port.changeTogether([&] {
        port.setPort(choice.port);
        port.setBaudRate(choice.baudRate);
        port.setDataBits(choice.dataBits);
        port.setStopBits(choice.stopBits);
        // Parity and flow control are read, altered and set back whole, so the fields the dialog
        // does not offer, such as replaceChar and xonChar, keep their values.
        ParitySettings parity = port.parity();
        parity.bits = choice.parity;
        port.setParity(parity);
        FlowControlFlags flow = port.flowControl();
        flow.setKind(choice.flowControl);
        port.setFlowControl(flow);
    });
}

void showPortSetup(ComPort &port)
{
    const QStringList ports = systemSerialPorts();
    if (const auto choice = dialogs().portSetup(portSetupFor(port, ports), ports))
        applyPortSetup(port, *choice);
}
