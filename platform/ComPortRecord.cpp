/*
 * Saves a serial port's settings as one record in a settings store and loads them back. Both
 * directions build the same key and read the store before touching it. Enumerated settings travel
 * as text and a custom baud rate as a number. Loading goes through the port's own setters, so an
 * open port takes on the new values.
 */
#include "platform/ComPortRecord.h"

#include "platform/ComPort.h"
#include "platform/Error.h"
#include "platform/SettingsStore.h"

namespace {

// The object name is part of the key, so renaming the port object makes it look for a different
// record.
QString recordKey(const ComPort &port, const QString &location)
{
    return location + u'\\' + port.objectName();
}

}

void storePortSettings(const ComPort &port, SettingsStore &store, const QString &location)
{
    const Error failure(QStringLiteral("Failed to store settings"));
    const QString key = recordKey(port, location);
    if (!store.read())
        throw failure;
    store.createKey(key);
    const auto setText = [&](const char *name, const QString &text) {
        store.setValue(key, QLatin1String(name), StoredValue::fromText(text));
    };
    setText("Port", port.port());
    setText("BaudRate", entryText(port.baudRate()));
    // Loading demands this number only when the stored rate is custom, so both sides must keep the
    // same condition.
    if (port.baudRate() == BaudRate::Custom)
        store.setValue(key, QStringLiteral("CustomBaudRate"),
                       StoredValue::fromNumber(std::uint32_t(port.customBaudRate())));
    setText("StopBits", entryText(port.stopBits()));
    setText("DataBits", entryText(port.dataBits()));
    setText("Parity", entryText(port.parity().bits));
    setText("FlowControl", entryText(port.flowControl().kind()));
    if (!store.write())
        throw failure;
}

void loadPortSettings(ComPort &port, SettingsStore &store, const QString &location)
{
    const Error failure(QStringLiteral("Failed to load settings"));
    const QString key = recordKey(port, location);
    if (!store.read())
        throw failure;
    if (!store.hasKey(key)) {
        // Loading creates the key as saving does; a key that cannot be
        // created only means every value reads as empty.
        store.createKey(key);
        store.write();
    }
    const auto readText = [&](const char *name) {
        const auto value = store.value(key, QLatin1String(name));
        // A missing value passes as empty text, but one stored with another type fails the whole
        // load.
        if (value && value->type != StoredValue::Type::Text)
            throw failure;
        return value ? value->text : QString();
    };
    try {
        port.changeTogether([&] {
            port.setPort(readText("Port"));
            // The fallback is 9600, not the 19200 a new ComPort starts with.
            port.setBaudRate(entryFromText<BaudRate>(readText("BaudRate")).value_or(BaudRate::Br9600));
            // Tests the rate just set, so the rate must be loaded before this point.
            if (port.baudRate() == BaudRate::Custom) {
                const auto custom = store.value(key, QStringLiteral("CustomBaudRate"));
                if (!custom || custom->type != StoredValue::Type::Number)
                    throw failure;
                port.setCustomBaudRate(std::int32_t(custom->number));
            }
            port.setStopBits(entryFromText<StopBits>(readText("StopBits")).value_or(StopBits::One));
            port.setDataBits(entryFromText<DataBits>(readText("DataBits")).value_or(DataBits::Eight));
            // Starts from the port's current parity settings, so that only the stored part
            // changes.
            ParitySettings parity = port.parity();
            parity.bits = entryFromText<Parity>(readText("Parity")).value_or(Parity::None);
            port.setParity(parity);
            if (const auto kind = entryFromText<FlowKind>(readText("FlowControl"))) {
                FlowControlFlags flow = port.flowControl();
                flow.setKind(*kind);
                port.setFlowControl(flow);
            }
        });
    } catch (const Error &) {
        // Errors raised by the port itself, such as a refused setting, also end up as the load
        // failure.
        throw failure;
    }
}
