#include "app/ImageWin.h"

#include "platform/Application.h"
#include "platform/ComPortRecord.h"
#include "platform/NumberText.h"
#include "platform/PortSetup.h"
#include "platform/SettingsStore.h"

namespace {

// Where the port settings are stored; the port's name completes the key.
const QString PortSettingsLocation = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\VediVidos");

}

void TImageForm::bindPort()
{
    ComPort1.setObjectName(QStringLiteral("ComPort1"));
    connect(btnComSetup, &QPushButton::clicked, this, app::guarded([this] { btnComSetupClick(); }));
    connect(btnComOpen, &QPushButton::clicked, this, app::guarded([this] { btnComOpenClick(); }));
    connect(btnCommSave, &QPushButton::clicked, this, app::guarded([this] { btnCommSaveClick(); }));
    connect(Button3, &QPushButton::clicked, this, app::guarded([this] { Button3Click(); }));

    // The lamp and the port button follow the port, whichever path opened or
    // closed it (a send's reopen, an unplugged device), so the caption never
    // claims "Cl&ose" for a closed port.
    connect(&ComPort1, &ComPort::connectionChanged, this, [this](bool open) {
        ComLed1->setLit(open);
        btnComOpen->setText(open ? QStringLiteral("Cl&ose") : QStringLiteral("&Open"));
    });
    // Nothing reads the received bytes, so the Rx lamp stays lit for the run.
    connect(&ComPort1, &ComPort::bytesReceived, RxLed, [this] { RxLed->setLit(true); });
    connect(&ComPort1, &ComPort::transmittingChanged, TxLed, &ComLed::setLit);
}

void TImageForm::btnComSetupClick()
{
    showPortSetup(ComPort1);
    lblComm->setText(ComPort1.port());
    // The label grows with its text, so a long device path stays readable.
    lblComm->adjustSize();
}

// Acts on the port's state, not on the caption; the caption follows the port.
void TImageForm::btnComOpenClick()
{
    if (ComPort1.connected()) {
        ComPort1.close();
        return;
    }
    Timeouts timeouts = ComPort1.timeouts();
    timeouts.readTotalMultiplier = parseInteger(edRTO->text());
    ComPort1.setTimeouts(timeouts);
    timeouts.writeTotalMultiplier = parseInteger(edWTO->text());
    ComPort1.setTimeouts(timeouts);
    ComPort1.setInputSize(parseInteger(edInBuff->text()));
    ComPort1.setOutputSize(parseInteger(edOutBuff->text()));
    ComPort1.open();
}

void TImageForm::btnCommSaveClick()
{
    SettingsStore store;
    storePortSettings(ComPort1, store, PortSettingsLocation);
}

void TImageForm::Button3Click()
{
    SettingsStore store;
    loadPortSettings(ComPort1, store, PortSettingsLocation);
}
