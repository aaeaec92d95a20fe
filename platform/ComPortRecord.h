#pragma once

#include <QString>

class ComPort;
class SettingsStore;

// The port's stored record, the key "<location>\<port's objectName>" with the
// values Port, BaudRate, CustomBaudRate (a custom rate only), StopBits,
// DataBits, Parity and FlowControl, in that order. Time-outs and queue sizes
// are never stored.

// Writes the record; any failure raises "Failed to store settings", and
// nothing of the record is kept then.
void storePortSettings(const ComPort &port, SettingsStore &store, const QString &location);

// Reads the record into the port as one change: a missing value reads as
// the empty text, a text that names no entry gives that setting's default
// (flow control: unchanged). A new port name reopens an open port the moment
// it is read. Any failure raises "Failed to load settings"; what was read
// before it keeps its effect.
void loadPortSettings(ComPort &port, SettingsStore &store, const QString &location);
