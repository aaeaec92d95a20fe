#pragma once

#include "platform/PortSettings.h"

class ComPort;

// The serial ports the system lists, sorted by name.
QStringList systemSerialPorts();

// What the set-up dialog preselects for `port`: its settings, and its name
// only when `ports` lists it.
PortSetup portSetupFor(const ComPort &port, const QStringList &ports);

// The dialog's choices as one change, in the order port, baud rate, data
// bits, stop bits, parity, flow control; a Custom flow leaves the flags.
void applyPortSetup(ComPort &port, const PortSetup &choice);

// Shows the set-up dialog for `port` and applies OK's choices; Cancel
// changes nothing.
void showPortSetup(ComPort &port);
