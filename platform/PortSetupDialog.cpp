/*
 * Builds the port set-up form from a PortSetup and reads the user's answer back out of the lists.
 * List positions and enum values are the same numbers: the texts are added in enum order, the
 * preselected value becomes the current index, and choice() casts the index back. The widgets hold
 * the only copy of the answer, so choice() must be called while the dialog object still exists.
 */
#include "platform/PortSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QComboBox *addList(QFormLayout *form, const char *objectName, const QString &label, const QStringList &entries,
                   int selected)
{
    auto *list = new QComboBox;
    list->setObjectName(QLatin1String(objectName));
    list->setEditable(false);
    list->addItems(entries);
    // Must follow addItems: the first entry added to an empty list becomes current by itself, and
    // an index of -1 then clears that selection.
    list->setCurrentIndex(selected);
    form->addRow(label, list);
    return list;
}

// The enum's number is the row to select: BaudRate::Br19200 is entry 9.
template<typename E>
QComboBox *addList(QFormLayout *form, const char *objectName, const QString &label, E selected)
{
    return addList(form, objectName, label, entryTexts<E>(), int(selected));
}

}

TComSetupFrm::TComSetupFrm(const PortSetup &preselected, const QStringList &ports, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Setup"));
    auto *group = new QGroupBox(QStringLiteral(" Settings "));
    auto *form = new QFormLayout(group);
    // indexOf gives -1 for a name that is not listed, the same as for an empty one, so both show
    // no port.
    m_port = addList(form, "cbPort", QStringLiteral("Port"), ports,
                     preselected.port.isEmpty() ? -1 : int(ports.indexOf(preselected.port)));
    m_baudRate = addList(form, "cbBaudRate", QStringLiteral("Baud rate"), preselected.baudRate);
    m_dataBits = addList(form, "cbDataBits", QStringLiteral("Data bits"), preselected.dataBits);
    m_stopBits = addList(form, "cbStopBits", QStringLiteral("Stop bits"), preselected.stopBits);
    m_parity = addList(form, "cbParity", QStringLiteral("Parity"), preselected.parity);
    m_flowControl = addList(form, "cbFlowControl", QStringLiteral("Flow control"), preselected.flowControl);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // The size is fixed before centring because rect() is used there. In a 1920 x 1040 area at 0,0
    // the centres are 959,519 and 115,107, so the dialog goes to 844,412.
    setFixedSize(231, 216);
    if (const QScreen *shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

PortSetup TComSetupFrm::choice() const
{
    PortSetup setup;
    setup.port = m_port->currentIndex() < 0 ? QString() : m_port->currentText();
    setup.baudRate = BaudRate(m_baudRate->currentIndex());
    // The cast undoes the int() of the preselection: row 2 is DataBits::Seven.
    setup.dataBits = DataBits(m_dataBits->currentIndex());
    setup.stopBits = StopBits(m_stopBits->currentIndex());
    setup.parity = Parity(m_parity->currentIndex());
    setup.flowControl = FlowKind(m_flowControl->currentIndex());
    return setup;
}
