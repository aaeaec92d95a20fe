/*
 * Presses the main window's serial buttons and checks what follows in the port component,
 * captions, lamps, stored settings and recorded dialogs. Tests of the window build an AppHarness
 * before they touch ImageForm, and a PseudoTerminal plays the device wherever a port has to open.
 * Answers for the setup dialog are queued before the click that raises it, and the harness keeps
 * the text of what was asked for later comparison. The last tests need no window: they check the
 * preselection and the real setup dialog directly.
 */
#include "app/ImageWin.h"
#include "platform/Error.h"
#include "platform/PortSetup.h"
#include "platform/PortSetupDialog.h"
#include "platform/QtDialogs.h"
#include "platform/SettingsStore.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Controls.h"
#include "tests/support/Files.h"
#include "tests/support/PseudoTerminal.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// The part common to the expected store contents. Alone it is also a complete expectation: a load
// with nothing stored leaves just these lines and no entries.
const QByteArray RecordHead = "Windows Registry Editor Version 5.00\r\n\r\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\VediVidos\\ComPort1]\r\n";

// Reads raw bytes rather than going through SettingsStore, so the comparisons also cover the order
// of the entries, the quoting and the CRLF line ends.
QByteArray storeFile()
{
    return readFile(SettingsStore::defaultFilePath());
}

// Looks ImageForm up on each call, so the reference is good only as long as the window of the
// current test.
ComPort &port()
{
    return ImageForm->ComPort1;
}

// A scripted OK that changes the preselection with `change`.
ScriptedDialogs::PortSetupAnswer okWith(const std::function<void(PortSetup &)> &change)
{
    // `change` is captured by value because the answer runs later, inside the click on the setup
    // button. Locals that `change` itself refers to must still exist then. Fields it leaves alone
    // keep the preselected value, and a filled optional means OK, where Cancel gives nullopt.
    return [change](const PortSetup &preselected, const QStringList &) {
        PortSetup choice = preselected;
        change(choice);
        return std::optional<PortSetup>(choice);
    };
}

}

// Qt Test runs each private slot as a test of its own, and a slot ending in `_data` supplies the
// rows for the slot it is named after. The class has no fields, so nothing is carried from one
// test to the next through it.
class TestPortWindow : public QObject
{
    Q_OBJECT

private slots:
    // The baseline for the later tests. They tell a changed value from an untouched one by these
    // numbers, such as the read multiplier 0, the write multiplier 100 and the buffer sizes 1024
    // and 8096.
    void startState()
    {
        AppHarness harness;
        // The mnemonic matters: the caption is "O&pen" until the port has been open once, and
        // "&Open" after a close. Later tests use the difference to tell a port that never opened
        // from one that was closed.
        QCOMPARE(ImageForm->btnComOpen->text(), QStringLiteral("O&pen"));
        QCOMPARE(ImageForm->lblComm->text(), QStringLiteral("ttyS0"));
        QVERIFY(!ImageForm->ComLed1->isLit());
        QVERIFY(!ImageForm->RxLed->isLit());
        QVERIFY(!ImageForm->TxLed->isLit());
        QCOMPARE(ImageForm->edInBuff->toolTip(), QStringLiteral("Serial comm receive buffer size"));
        QCOMPARE(ImageForm->edOutBuff->toolTip(), QStringLiteral("Serial comm transmit buffer size"));

        const ComPort &p = port();
        QVERIFY(!p.connected());
        QCOMPARE(p.objectName(), QStringLiteral("ComPort1"));
        QCOMPARE(p.port(), QStringLiteral("ttyS0"));
        QCOMPARE(p.baudRate(), BaudRate::Br19200);
        QCOMPARE(p.dataBits(), DataBits::Eight);
        QCOMPARE(p.stopBits(), StopBits::One);
        QCOMPARE(p.parity().bits, Parity::None);
        QVERIFY(!p.parity().check && !p.parity().replace);
        const FlowControlFlags flow = p.flowControl();
        QCOMPARE(flow.kind(), FlowKind::Software);
        QCOMPARE(flow.controlDtr, DtrControl::Enable);
        QCOMPARE(flow.controlRts, RtsControl::Disable);
        QVERIFY(!flow.outDsrFlow && !flow.dsrSensitivity && !flow.txContinueOnXoff);
        QCOMPARE(int(flow.xonChar), 17);
        QCOMPARE(int(flow.xoffChar), 19);
        QVERIFY(p.discardNull());
        QCOMPARE(p.eventChar(), '\0');
        QCOMPARE(p.events(), allPortEvents);
        QCOMPARE(p.inputSize(), 1024);
        QCOMPARE(p.outputSize(), 8096);
        const Timeouts timeouts = p.timeouts();
        QCOMPARE(timeouts.readInterval, -1);
        QCOMPARE(timeouts.readTotalMultiplier, 0);
        QCOMPARE(timeouts.readTotalConstant, 0);
        QCOMPARE(timeouts.writeTotalMultiplier, 100);
        QCOMPARE(timeouts.writeTotalConstant, 1000);
        // `asked` collects the dialogs raised so far, so an empty list shows that starting up
        // reported no error and asked nothing.
        QVERIFY(harness.dialogs().asked.isEmpty());
    }

    void openAndCloseOnALine()
    {
        AppHarness harness;
        PseudoTerminal line;
        // Sets the name on the component, past the setup dialog. The label lblComm is therefore
        // not updated and still reads ttyS0 at the end of this test.
        port().setPort(line.portName());

        click(ImageForm->btnComOpen);
        QVERIFY(port().connected());
        QCOMPARE(ImageForm->btnComOpen->text(), QStringLiteral("Cl&ose"));
        QVERIFY(ImageForm->ComLed1->isLit());
        // Reads the settings back from the terminal, which proves that they reached the driver and
        // were not merely kept in the component's fields.
        const termios settings = line.lineSettings();
        QCOMPARE(cfgetospeed(&settings), speed_t(B19200));
        QCOMPARE(line.characterBits(), 8);
        // Clear flags mean no parity, one stop bit and no RTS/CTS. Software flow control shows as
        // IXON and IXOFF both set, one for each direction.
        QVERIFY(!(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS)));
        QVERIFY(settings.c_iflag & IXON);
        QVERIFY(settings.c_iflag & IXOFF);
        // The multiplier was 0 at the start, so 5 shows that the click took over the timeout field
        // before opening. The 100 for writing equals its start value and shows only that it was
        // not disturbed.
        QCOMPARE(port().timeouts().readTotalMultiplier, 5);
        QCOMPARE(port().timeouts().writeTotalMultiplier, 100);

        // 18 characters of command and 2048 of data make 2066 bytes, more than the input buffer of
        // 1024 but within the output buffer of 8096. They must arrive whole and in order.
        const QByteArray command = "@0]40]00]00]80]40]" + QByteArray(2048, 'F');
        QCOMPARE(port().writeString(QString::fromLatin1(command)), command.size());
        QCOMPARE(line.read(command.size()), command);

        QVERIFY(!ImageForm->RxLed->isLit());
        QVERIFY(line.write("ok"));
        // Received bytes are noticed through the event loop, so the lamp has to be waited for. A
        // plain check right after the write could run too early.
        QTRY_VERIFY(ImageForm->RxLed->isLit());

        click(ImageForm->btnComOpen);
        QVERIFY(!port().connected());
        QCOMPARE(ImageForm->btnComOpen->text(), QStringLiteral("&Open"));
        QVERIFY(!ImageForm->ComLed1->isLit());
        // Closing puts out the connection lamp only; the receive lamp stays as the last data left
        // it.
        QVERIFY(ImageForm->RxLed->isLit());

        click(ImageForm->btnComOpen);
        QVERIFY(port().connected());
        QCOMPARE(ImageForm->btnComOpen->text(), QStringLiteral("Cl&ose"));
        QCOMPARE(ImageForm->lblComm->text(), QStringLiteral("ttyS0"));
        QVERIFY(harness.dialogs().asked.isEmpty());
    }

    void txLampCoversTheWrite()
    {
        AppHarness harness;
        PseudoTerminal line;
        port().setPort(line.portName());
        click(ImageForm->btnComOpen);
        QList<bool> lampDuringChange;
        // The slot records the lamp, not the signal's argument. The test therefore passes only if
        // the lamp has already changed by the time this slot is called, for switching on as well
        // as off.
        connect(&port(), &ComPort::transmittingChanged, this,
                [&](bool) { lampDuringChange << ImageForm->TxLed->isLit(); });
        port().writeString(QStringLiteral("@3]40]0000]40]80]"));
        // Exactly two changes are expected, on and then off, for one write. The inner parentheses
        // keep the comma in the braces from splitting the macro's arguments.
        QTRY_COMPARE(lampDuringChange, (QList<bool>{true, false}));
        QVERIFY(!ImageForm->TxLed->isLit());
    }

    void queueSizesAreEven()
    {
        AppHarness harness;
        PseudoTerminal line;
        port().setPort(line.portName());
        // Odd sizes are rounded down to the next even number: 1025 gives 1024. The `$` marks a
        // hexadecimal number, so `$21` is 33 and gives 32.
        ImageForm->edInBuff->setText(QStringLiteral("1025"));
        ImageForm->edOutBuff->setText(QStringLiteral("$21"));
        click(ImageForm->btnComOpen);
        QVERIFY(port().connected());
        QCOMPARE(port().inputSize(), 1024);
        QCOMPARE(port().outputSize(), 32);
    }

    void badFieldStopsTheOpen_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("readMultiplier");
        QTest::addColumn<int>("writeMultiplier");
        QTest::addColumn<int>("inputSize");
        // The fields are taken over in the order of these rows, and the first bad one ends the
        // work without undoing the earlier ones. With edInBuff bad, the multipliers are already 7
        // and 9 but the input size is still 1024; with edOutBuff bad, the input size is 64 as
        // well.
        QTest::newRow("edRTO") << "edRTO" << 0 << 100 << 1024;
        QTest::newRow("edWTO") << "edWTO" << 7 << 100 << 1024;
        QTest::newRow("edInBuff") << "edInBuff" << 7 << 9 << 1024;
        QTest::newRow("edOutBuff") << "edOutBuff" << 7 << 9 << 64;
    }

    void badFieldStopsTheOpen()
    {
        QFETCH(QString, field);
        QFETCH(int, readMultiplier);
        QFETCH(int, writeMultiplier);
        QFETCH(int, inputSize);
        AppHarness harness;
        PseudoTerminal line;
        port().setPort(line.portName());
        ImageForm->edRTO->setText(QStringLiteral("7"));
        ImageForm->edWTO->setText(QStringLiteral("9"));
        ImageForm->edInBuff->setText(QStringLiteral("64"));
        // Spoils one field after the valid values are in place. The name must be the object name
        // of a line edit, since findChild returns null for an unknown one.
        ImageForm->findChild<QLineEdit *>(field)->setText(QStringLiteral("abc"));

        click(ImageForm->btnComOpen);
        // Comparing the whole list also proves that there is only one message, so no later field
        // is tried and no attempt to open follows.
        QCOMPARE(harness.dialogs().asked, QStringList{"error: 'abc' is not a valid integer value."});
        QCOMPARE(port().timeouts().readTotalMultiplier, readMultiplier);
        QCOMPARE(port().timeouts().writeTotalMultiplier, writeMultiplier);
        QCOMPARE(port().inputSize(), inputSize);
        // The output size is the last field read, so it keeps its start value whichever row is
        // run.
        QCOMPARE(port().outputSize(), 8096);
        QVERIFY(!port().connected());
        QVERIFY(!ImageForm->ComLed1->isLit());
        QCOMPARE(ImageForm->btnComOpen->text(), QStringLiteral("O&pen"));
    }

    void missingPortIsReported()
    {
        AppHarness harness;
        port().setPort(QStringLiteral("ttyMORVmissing"));
        click(ImageForm->btnComOpen);
        // Code 2 is the system's ENOENT, no such file or directory, passed on in the message.
        QCOMPARE(harness.dialogs().asked, QStringList{"error: Unable to open com port (error code: 2)"});
        QVERIFY(!port().connected());
        QVERIFY(!ImageForm->ComLed1->isLit());
        QCOMPARE(ImageForm->btnComOpen->text(), QStringLiteral("O&pen"));
    }

    void captionFollowsThePortOnEveryPath()
    {
        AppHarness harness;
        PseudoTerminal line;
        port().setPort(line.portName());
        click(ImageForm->btnComOpen);

        // A send closes the port and its reopen fails.
        port().close();
        port().setPort(QStringLiteral("ttyMORVmissing"));
        QVERIFY(harness.dialogs().asked.isEmpty());
        // Called directly, open() throws to its caller; the click is what turns the failure into a
        // dialog. The caption must already be right here, although no button was pressed since the
        // port was closed.
        QVERIFY_THROWS_EXCEPTION(Error, port().open());
        QCOMPARE(ImageForm->btnComOpen->text(), QStringLiteral("&Open"));
        QVERIFY(!ImageForm->ComLed1->isLit());

        // A click acts on the real state: it opens.
        port().setPort(line.portName());
        click(ImageForm->btnComOpen);
        QVERIFY(port().connected());
        QCOMPARE(ImageForm->btnComOpen->text(), QStringLiteral("Cl&ose"));

        // An unplugged device closes the port.
        line.hangUp();
        // The hang-up is noticed only while events are processed, hence the wait. Caption and lamp
        // need no wait of their own, because they change together with the connection.
        QTRY_VERIFY(!port().connected());
        QCOMPARE(ImageForm->btnComOpen->text(), QStringLiteral("&Open"));
        QVERIFY(!ImageForm->ComLed1->isLit());
    }

    void saveThenLoad()
    {
        AppHarness harness;
        // The values differ from the start state in all of the six settings, so a setting that was
        // not saved would show in the file.
        harness.dialogs().portSetupAnswers << okWith([](PortSetup &s) {
            s.port = QStringLiteral("ttyUSB7");
            s.baudRate = BaudRate::Br9600;
            s.stopBits = StopBits::Two;
            s.dataBits = DataBits::Seven;
            s.parity = Parity::Odd;
            s.flowControl = FlowKind::Hardware;
        });
        click(ImageForm->btnComSetup);
        QCOMPARE(ImageForm->lblComm->text(), QStringLiteral("ttyUSB7"));
        click(ImageForm->btnCommSave);
        QCOMPARE(storeFile(), RecordHead + "\"Port\"=\"ttyUSB7\"\r\n\"BaudRate\"=\"9600\"\r\n\"StopBits\"=\"2\"\r\n"
                                           "\"DataBits\"=\"7\"\r\n\"Parity\"=\"Odd\"\r\n"
                                           "\"FlowControl\"=\"Hardware\"\r\n");
        QVERIFY(!port().connected());

        // A second set that differs from the stored one in each setting. Without it the load could
        // do nothing and the test would still pass.
        harness.dialogs().portSetupAnswers << okWith([](PortSetup &s) {
            s.port = QStringLiteral("ttyS3");
            s.baudRate = BaudRate::Br115200;
            s.stopBits = StopBits::One;
            s.dataBits = DataBits::Eight;
            s.parity = Parity::Space;
            s.flowControl = FlowKind::None;
        });
        click(ImageForm->btnComSetup);
        // Timeouts and buffer sizes are not part of the stored record. The odd values 11, 12, 200
        // and 300 match no defaults, so a load that reset them would be caught.
        port().setTimeouts({-1, 11, 0, 12, 1000});
        port().setInputSize(200);
        port().setOutputSize(300);

        click(ImageForm->Button3);
        QCOMPARE(port().port(), QStringLiteral("ttyUSB7"));
        QCOMPARE(port().baudRate(), BaudRate::Br9600);
        QCOMPARE(port().stopBits(), StopBits::Two);
        QCOMPARE(port().dataBits(), DataBits::Seven);
        QCOMPARE(port().parity().bits, Parity::Odd);
        QCOMPARE(port().flowControl().kind(), FlowKind::Hardware);
        QCOMPARE(port().timeouts().readTotalMultiplier, 11);
        QCOMPARE(port().timeouts().writeTotalMultiplier, 12);
        QCOMPARE(port().inputSize(), 200);
        QCOMPARE(port().outputSize(), 300);
        // Loading does not touch the label: it still names the port of the second setup, while the
        // component is back on ttyUSB7.
        QCOMPARE(ImageForm->lblComm->text(), QStringLiteral("ttyS3"));
        // Filters by kind because `asked` also holds the two setup dialogs here.
        QCOMPARE(harness.dialogs().shown(QStringLiteral("error")), QStringList());
    }

    void customRateIsStoredWithItsNumber()
    {
        AppHarness harness;
        harness.dialogs().portSetupAnswers << okWith([](PortSetup &s) {
            // The port is named explicitly because the preselection is empty when ttyS0 is not
            // among the listed ports.
            s.port = QStringLiteral("ttyS0");
            s.baudRate = BaudRate::Custom;
        });
        click(ImageForm->btnComSetup);
        click(ImageForm->btnCommSave);
        // The number gets an entry of its own, which a standard rate does not have. It is written
        // as eight hexadecimal digits: 00002580 is 9600, the component's own value, as the dialog
        // choice carries no number.
        QCOMPARE(storeFile(), RecordHead + "\"Port\"=\"ttyS0\"\r\n\"BaudRate\"=\"Custom\"\r\n"
                                           "\"CustomBaudRate\"=dword:00002580\r\n\"StopBits\"=\"1\"\r\n"
                                           "\"DataBits\"=\"8\"\r\n\"Parity\"=\"None\"\r\n"
                                           "\"FlowControl\"=\"Software\"\r\n");
    }

    void saveFailureIsReported()
    {
        AppHarness harness;
        // Puts a directory where the file belongs, so that it cannot be opened for writing. Unlike
        // removed permissions, this also works for a privileged user.
        QVERIFY(QDir().mkpath(SettingsStore::defaultFilePath()));
        click(ImageForm->btnCommSave);
        QCOMPARE(harness.dialogs().asked, QStringList{"error: Failed to store settings."});
    }

    void loadWithNothingStoredWhileClosed()
    {
        AppHarness harness;
        FlowControlFlags flow = port().flowControl();
        // Switching off one direction gives flags that differ from the start state, so the later
        // comparison can tell flags left alone from flags set back to software flow control.
        flow.xonXoffIn = false;
        port().setFlowControl(flow);
        click(ImageForm->Button3);
        QVERIFY(harness.dialogs().asked.isEmpty());
        // Missing entries do not mean "leave as is": the name becomes empty and the rate 9600, not
        // the 19200 of the start state. Only the flow control is kept.
        QCOMPARE(port().port(), QString());
        QCOMPARE(port().baudRate(), BaudRate::Br9600);
        QCOMPARE(port().stopBits(), StopBits::One);
        QCOMPARE(port().dataBits(), DataBits::Eight);
        QCOMPARE(port().parity().bits, Parity::None);
        QCOMPARE(port().flowControl(), flow);
        QCOMPARE(ImageForm->lblComm->text(), QStringLiteral("ttyS0"));
        // The load itself creates the record, with the section line but no entries.
        QCOMPARE(storeFile(), RecordHead);

        click(ImageForm->btnComOpen);
        QCOMPARE(harness.dialogs().asked, QStringList{"error: Unable to open com port (error code: 2)"});
        QVERIFY(!port().connected());
    }

    void loadWithNothingStoredWhileOpen()
    {
        AppHarness harness;
        PseudoTerminal line;
        port().setPort(line.portName());
        click(ImageForm->btnComOpen);
        // As in the closed case, nothing stored means an empty port name, with which the
        // connection cannot go on. The user sees one message about loading, not one about opening,
        // and the port ends up closed.
        click(ImageForm->Button3);
        QCOMPARE(harness.dialogs().asked, QStringList{"error: Failed to load settings."});
        QVERIFY(!port().connected());
        QVERIFY(!ImageForm->ComLed1->isLit());
        QCOMPARE(ImageForm->btnComOpen->text(), QStringLiteral("&Open"));
    }

    void setupCancelChangesNothingButTheLabel()
    {
        AppHarness harness;
        PseudoTerminal line;
        port().setPort(line.portName());
        port().setStopBits(StopBits::Two);
        // No answer is queued, which counts as Cancel. The recorded text lists port, rate, data
        // bits, stop bits, parity and flow control, in that order.
        click(ImageForm->btnComSetup);
        // The line is no system serial port, so no port is preselected.
        QCOMPARE(harness.dialogs().asked, QStringList{"setup: |19200|8|2|None|Software"});
        QCOMPARE(port().port(), line.portName());
        QCOMPARE(port().stopBits(), StopBits::Two);
        // The label started as ttyS0, so even a cancelled setup brings it up to date with the
        // component.
        QCOMPARE(ImageForm->lblComm->text(), line.portName());
    }

    void setupOkWithoutAPortEmptiesTheName()
    {
        AppHarness harness;
        PseudoTerminal line;
        port().setPort(line.portName());
        // OK with nothing changed still returns the empty preselection, because the terminal is
        // not a listed port, and that empty name is applied.
        harness.dialogs().portSetupAnswers << okWith([](PortSetup &) {});
        click(ImageForm->btnComSetup);
        QCOMPARE(port().port(), QString());
        QCOMPARE(ImageForm->lblComm->text(), QString());
    }

    void setupOkOnAnOpenPortAppliesOneChange()
    {
        AppHarness harness;
        PseudoTerminal first;
        PseudoTerminal second;
        port().setPort(first.portName());
        click(ImageForm->btnComOpen);
        // Created after the first open, so that this open is not counted.
        QSignalSpy changed(&port(), &ComPort::connectionChanged);
        harness.dialogs().portSetupAnswers << okWith([&](PortSetup &s) {
            s.port = second.portName();
            s.baudRate = BaudRate::Br2400;
            s.stopBits = StopBits::Two;
        });
        click(ImageForm->btnComSetup);
        QVERIFY(port().connected());
        // One close and one reopen. Applying the three changed settings separately, with a reopen
        // for each, would give more signals.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(second.outputSpeed(), speed_t(B2400));
        QVERIFY(second.lineSettings().c_cflag & CSTOPB);
        QCOMPARE(ImageForm->lblComm->text(), second.portName());
        QCOMPARE(ImageForm->btnComOpen->text(), QStringLiteral("Cl&ose"));
    }

    void setupOkThatCannotReopenKeepsTheLabel()
    {
        AppHarness harness;
        PseudoTerminal line;
        port().setPort(line.portName());
        click(ImageForm->btnComOpen);
        harness.dialogs().portSetupAnswers << okWith([](PortSetup &s) { s.port = QStringLiteral("ttyMORVmissing"); });
        click(ImageForm->btnComSetup);
        QCOMPARE(harness.dialogs().shown(QStringLiteral("error")),
                 QStringList{"Unable to open com port (error code: 2)"});
        QVERIFY(!port().connected());
        // The label is not updated when applying the choice fails, in contrast to a cancelled
        // setup.
        QCOMPARE(ImageForm->lblComm->text(), QStringLiteral("ttyS0"));
        QCOMPARE(ImageForm->btnComOpen->text(), QStringLiteral("&Open"));
    }

    void setupCustomFlowLeavesTheFlags()
    {
        AppHarness harness;
        FlowControlFlags flow = port().flowControl();
        // With only one direction of XON/XOFF left, the flags fit none of the named kinds and are
        // presented as Custom.
        flow.xonXoffOut = false;
        port().setFlowControl(flow);
        harness.dialogs().portSetupAnswers << okWith([](PortSetup &s) { s.parity = Parity::Even; });
        click(ImageForm->btnComSetup);
        QVERIFY(harness.dialogs().asked.first().endsWith(QStringLiteral("|Custom")));
        // Custom has no flags of its own to apply, so the existing ones must survive an OK. The
        // changed parity proves that the rest of the choice was applied.
        QCOMPARE(port().flowControl(), flow);
        QCOMPARE(port().parity().bits, Parity::Even);
    }

    void preselectionNamesOnlyListedPorts_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("preselected");
        // The name must match an entry of the list exactly, including letter case. Otherwise
        // nothing is preselected.
        QTest::newRow("listed") << "ttyS1" << "ttyS1";
        QTest::newRow("not listed") << "ttyS0" << "";
        QTest::newRow("other letter case") << "TTYS1" << "";
    }

    void preselectionNamesOnlyListedPorts()
    {
        QFETCH(QString, current);
        QFETCH(QString, preselected);
        ComPort p;
        p.setPort(current);
        QCOMPARE(portSetupFor(p, {"ttyACM0", "ttyS1"}).port, preselected);
    }

    void realSetupDialogAnswers_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void realSetupDialogAnswers()
    {
        QFETCH(bool, ok);
        // portSetup() blocks in the dialog's own event loop, so the clicks must be scheduled
        // beforehand. The timer fires inside that loop, when the dialog is the active modal
        // widget.
        QTimer::singleShot(0, this, [ok] {
            auto *dialog = qobject_cast<TComSetupFrm *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Index 2 is Even, after None and Odd. The choice is changed in both rows, so Cancel
            // must discard a real change.
            dialog->findChild<QComboBox *>(QStringLiteral("cbParity"))->setCurrentIndex(2);
            const auto button = ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel;
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(button), Qt::LeftButton);
        });
        PortSetup preselected;
        PortSetup expected = preselected;
        expected.parity = Parity::Even;
        QtDialogs real;
        const auto answer = real.portSetup(preselected, {"ttyS0"});
        QCOMPARE(answer, ok ? std::optional(expected) : std::nullopt);
    }

    void setupDialogLists()
    {
        const QStringList ports{"ttyACM0", "ttyS1", "ttyUSB0"};
        PortSetup preselected;
        preselected.port = QStringLiteral("ttyS1");
        preselected.baudRate = BaudRate::Br57600;
        preselected.stopBits = StopBits::Two;
        preselected.flowControl = FlowKind::Custom;
        TComSetupFrm dialog(preselected, ports);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Setup"));
        QCOMPARE(dialog.findChild<QGroupBox *>()->title(), QStringLiteral(" Settings "));
        QCOMPARE(dialog.size(), QSize(231, 216));

        // The lists are used by position below, in the order of the labels: 0 is the port, 1 the
        // rate, 2 the data bits, 3 the stop bits, 4 the parity and 5 the flow control.
        const QList<QComboBox *> lists = dialog.findChildren<QComboBox *>();
        QCOMPARE(lists.size(), 6);
        QStringList labels;
        for (QLabel *label : dialog.findChildren<QLabel *>())
            labels << label->text();
        QCOMPARE(labels, (QStringList{"Port", "Baud rate", "Data bits", "Stop bits", "Parity", "Flow control"}));
        const auto entries = [](QComboBox *list) {
            QStringList texts;
            for (int i = 0; i < list->count(); ++i)
                texts << list->itemText(i);
            return texts;
        };
        QCOMPARE(entries(lists.at(0)), ports);
        QCOMPARE(entries(lists.at(1)),
                 (QStringList{"Custom", "110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400",
                              "56000", "57600", "115200", "128000", "256000"}));
        QCOMPARE(entries(lists.at(2)), (QStringList{"5", "6", "7", "8"}));
        QCOMPARE(entries(lists.at(3)), (QStringList{"1", "1.5", "2"}));
        QCOMPARE(entries(lists.at(4)), (QStringList{"None", "Odd", "Even", "Mark", "Space"}));
        QCOMPARE(entries(lists.at(5)), (QStringList{"Hardware", "Software", "None", "Custom"}));
        for (QComboBox *list : lists)
            QVERIFY(!list->isEditable());
        // What was preselected comes back unchanged, including Custom flow control, so opening the
        // dialog alters no setting by itself.
        QCOMPARE(dialog.choice(), preselected);

        // Index 0 of the rates is Custom and index 3 of the parities is Mark; choice() must follow
        // the lists, not the values passed in.
        lists.at(1)->setCurrentIndex(0);
        lists.at(4)->setCurrentIndex(3);
        preselected.baudRate = BaudRate::Custom;
        preselected.parity = Parity::Mark;
        QCOMPARE(dialog.choice(), preselected);

        preselected.port = QStringLiteral("ttyS9");
        TComSetupFrm unlisted(preselected, ports);
        // An unlisted port selects no entry at all, instead of falling back to the first one, and
        // choice() then gives an empty name.
        QCOMPARE(unlisted.findChild<QComboBox *>()->currentIndex(), -1);
        QCOMPARE(unlisted.choice().port, QString());
    }
};

// Supplies main() with the QApplication that the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestPortWindow)
#include "tst_portwindow.moc"
