#pragma once

#include "platform/PortSettings.h"

#include <QDialog>

class QComboBox;

// The port set-up dialog: six drop-down lists that only offer their entries,
// preselected from `preselected` (no port when its name is empty or not in
// `ports`). `choice()` gives what the lists show.
class TComSetupFrm : public QDialog
{
    Q_OBJECT

public:
    TComSetupFrm(const PortSetup &preselected, const QStringList &ports, QWidget *parent = nullptr);

    PortSetup choice() const;

private:
    QComboBox *m_port = nullptr;
    QComboBox *m_baudRate = nullptr;
    QComboBox *m_dataBits = nullptr;
    QComboBox *m_stopBits = nullptr;
    QComboBox *m_parity = nullptr;
    QComboBox *m_flowControl = nullptr;
};
