/*
 * Tests a serial port class against a pseudo-terminal whose far end the test holds, and the
 * storing of port settings in a registry-style text file. Each test, and each data row, starts
 * with a new line and a new closed port that already carries the line's name. The tests change
 * settings, open the port and read the outcome back from the line itself. The stored-settings
 * tests go through a SettingsStore whose default file lies in a temporary configuration directory,
 * set up once before the first test. Errors are compared as text through errorOf, and the codes in
 * them are errno values.
 */
#include "platform/ComPort.h"
#include "platform/ComPortRecord.h"
#include "platform/SettingsStore.h"
#include "tests/support/ErrorText.h"
#include "tests/support/Files.h"
#include "tests/support/PseudoTerminal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Parent key of the stored ports. The port's object name is added as a subkey, which gives the
// ComPort1 key that record() spells out.
const QString location = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\VediVidos");
const QByteArray storeHeader = "Windows Registry Editor Version 5.00\r\n\r\n";

// What the line should show after open(). The defaults match an untouched port, 19200 baud, 8
// bits, no parity, one stop bit and XON/XOFF both ways, so LineFormat{} serves the design settings
// row. Other rows fill the fields by position, so their order matters.
struct LineFormat
{
    speed_t speed = B19200;
    int bits = 8;
    tcflag_t parityFlags = 0; // PARENB, PARODD, CMSPAR as set
    bool twoStopBits = false;
    bool xonOut = true;
    bool xonIn = true;
    bool ctsRts = false;
};

}
// The macro specialises a Qt template and therefore has to stand at global scope, outside the
// unnamed namespace that holds LineFormat.
Q_DECLARE_METATYPE(LineFormat)
Q_DECLARE_METATYPE(BaudRate)
Q_DECLARE_METATYPE(DataBits)
Q_DECLARE_METATYPE(StopBits)
Q_DECLARE_METATYPE(Parity)
Q_DECLARE_METATYPE(FlowKind)

class TestComPort : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Port and line are made anew by init(), while m_config lasts for the whole run, so files
    // written there carry over to later tests unless they are removed.
    std::unique_ptr<ComPort> m_port;
    std::unique_ptr<PseudoTerminal> m_line;

    // Where a SettingsStore built without a path keeps its file; storeWritesTheRecord checks that
    // the two agree.
    QString storePath() const { return m_config.filePath(QStringLiteral("morv-tools/registry.reg")); }

    // The record as the design settings with `port` store it.
    static QByteArray record(const QString &port, const QByteArray &values)
    {
        // The port name goes in unescaped, so a name with a quote or a backslash would not match
        // what the store writes. The values have to be complete lines that end in CR LF.
        return storeHeader + "[HKEY_LOCAL_MACHINE\\Software\\VediVidos\\ComPort1]\r\n\"Port\"=\"" + port.toUtf8()
               + "\"\r\n" + values;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Has to happen before a SettingsStore is built without a path, or the tests would work on
        // the user's own configuration.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }

    void init()
    {
        // Clears what an earlier test stored. remove() just returns false when there is no file,
        // which is fine here.
        QFile::remove(storePath());
        m_line = std::make_unique<PseudoTerminal>();
        QVERIFY(m_line->isOpen());
        m_port = std::make_unique<ComPort>();
        // The object name becomes the last part of the key, so without it the port would not use
        // the key that record() describes.
        m_port->setObjectName(QStringLiteral("ComPort1"));
        m_port->setPort(m_line->portName());
    }

    void cleanup()
    {
        // The port goes first. Dropping the line under an open port would be a hang-up, the case
        // hangUpClosesThePort tests on purpose.
        m_port.reset();
        m_line.reset();
    }

    // ---- line settings ----

    void lineSettingsReachTheKernel_data()
    {
        QTest::addColumn<BaudRate>("rate");
        QTest::addColumn<DataBits>("dataBits");
        QTest::addColumn<StopBits>("stopBits");
        QTest::addColumn<Parity>("parity");
        QTest::addColumn<FlowKind>("flow");
        QTest::addColumn<LineFormat>("expected");

        QTest::newRow("design settings") << BaudRate::Br19200 << DataBits::Eight << StopBits::One << Parity::None
                                         << FlowKind::Software << LineFormat{};
        // Hardware flow control means RTS/CTS alone, with XON/XOFF off in both directions.
        QTest::newRow("9600 8N2 hardware") << BaudRate::Br9600 << DataBits::Eight << StopBits::Two << Parity::None
                                           << FlowKind::Hardware
                                           << LineFormat{B9600, 8, 0, true, false, false, true};
        QTest::newRow("115200 8N1 none") << BaudRate::Br115200 << DataBits::Eight << StopBits::One << Parity::None
                                         << FlowKind::None << LineFormat{B115200, 8, 0, false, false, false, false};
        QTest::newRow("1200 8N2 software") << BaudRate::Br1200 << DataBits::Eight << StopBits::Two << Parity::None
                                           << FlowKind::Software << LineFormat{B1200, 8, 0, true, true, true, false};
    }

    void lineSettingsReachTheKernel()
    {
        QFETCH(BaudRate, rate);
        QFETCH(DataBits, dataBits);
        QFETCH(StopBits, stopBits);
        QFETCH(Parity, parity);
        QFETCH(FlowKind, flow);
        QFETCH(LineFormat, expected);

        m_port->setBaudRate(rate);
        m_port->setDataBits(dataBits);
        m_port->setStopBits(stopBits);
        m_port->setParity({parity});
        // setFlowControl takes the full set of flags, so the current ones are fetched, changed and
        // put back.
        FlowControlFlags flags = m_port->flowControl();
        flags.setKind(flow);
        m_port->setFlowControl(flags);
        // The spy must exist before open(), which reports the new connection exactly once.
        QSignalSpy opened(m_port.get(), &ComPort::connectionChanged);
        m_port->open();
        QVERIFY(m_port->connected());
        QCOMPARE(opened.count(), 1);

        const termios line = m_line->lineSettings();
        QCOMPARE(cfgetospeed(&line), expected.speed);
        QCOMPARE(cfgetispeed(&line), expected.speed);
        QCOMPARE(m_line->characterBits(), expected.bits);
        // The mask leaves just the three parity bits. All rows expect 0 here, because a
        // pseudo-terminal refuses parity.
        QCOMPARE(line.c_cflag & (PARENB | PARODD | CMSPAR), expected.parityFlags);
        QCOMPARE(bool(line.c_cflag & CSTOPB), expected.twoStopBits);
        QCOMPARE(bool(line.c_iflag & IXON), expected.xonOut);
        QCOMPARE(bool(line.c_iflag & IXOFF), expected.xonIn);
        QCOMPARE(bool(line.c_cflag & CRTSCTS), expected.ctsRts);
        QCOMPARE(bool(line.c_iflag & IXANY), false);
        // The XON and XOFF characters, 17 and 19, are set in all rows, even in those whose flow
        // control does not use them.
        QCOMPARE(int(line.c_cc[VSTART]), 17);
        QCOMPARE(int(line.c_cc[VSTOP]), 19);
    }

    void customFlowFlagsReachTheKernel()
    {
        // The two directions are separate: clearing xonXoffOut drops IXON, while IXOFF stays set.
        // 'Q' and 'S' are the plain letters, codes 81 and 83, not the control characters 17 and
        // 19.
        FlowControlFlags flags;
        flags.xonXoffOut = false;
        flags.xonChar = 'Q';
        flags.xoffChar = 'S';
        m_port->setFlowControl(flags);
        m_port->open();
        const termios line = m_line->lineSettings();
        QVERIFY(!(line.c_iflag & IXON));
        QVERIFY(line.c_iflag & IXOFF);
        QCOMPARE(line.c_cc[VSTART], cc_t('Q'));
        QCOMPARE(line.c_cc[VSTOP], cc_t('S'));
    }

    void customRateUsesCustomBaudRate()
    {
        // The custom rate is a plain number of baud, and 2400 has to arrive at the line as the
        // constant B2400.
        m_port->setBaudRate(BaudRate::Custom);
        m_port->setCustomBaudRate(2400);
        m_port->open();
        QCOMPARE(m_line->outputSpeed(), speed_t(B2400));
    }

    void changesOnAnOpenPortApplyAtOnce()
    {
        m_port->open();
        m_port->setBaudRate(BaudRate::Br9600);
        QCOMPARE(m_line->outputSpeed(), speed_t(B9600));

        // changeTogether holds changes back until the lambda returns: inside it the line still
        // runs at 9600, and afterwards it has both the new stop bits and the new rate. A failed
        // QCOMPARE in the lambda leaves the lambda only, not the test.
        m_port->changeTogether([&] {
            m_port->setStopBits(StopBits::Two);
            m_port->setBaudRate(BaudRate::Br4800);
            QCOMPARE(m_line->outputSpeed(), speed_t(B9600));
        });
        QVERIFY(m_line->lineSettings().c_cflag & CSTOPB);
        QCOMPARE(m_line->outputSpeed(), speed_t(B4800));
    }

    void queueSizesAreEven_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("kept");
        // Odd positive sizes lose one, so 1025 becomes 1024 and 1 becomes 0. Negative sizes stay
        // as given, even the odd -3; it is open() that refuses them, as the negative queue row
        // further down shows for -2.
        QTest::newRow("odd") << 1025 << 1024;
        QTest::newRow("even") << 8096 << 8096;
        QTest::newRow("one") << 1 << 0;
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("negative odd") << -3 << -3;
    }

    void queueSizesAreEven()
    {
        QFETCH(int, size);
        QFETCH(int, kept);
        m_port->setInputSize(size);
        m_port->setOutputSize(size);
        QCOMPARE(m_port->inputSize(), kept);
        QCOMPARE(m_port->outputSize(), kept);
    }

    void advisorySettingsAreKept()
    {
        // Nothing on the line is checked for these settings. They must not keep the port from
        // opening, and opening must not alter them.
        m_port->setDiscardNull(false);
        m_port->setEventChar('\n');
        m_port->setEvents(PortEvent::RxChar | PortEvent::TxEmpty);
        m_port->setOutputSize(64);
        m_port->open();
        QVERIFY(m_port->connected());
        QCOMPARE(m_port->discardNull(), false);
        QCOMPARE(m_port->eventChar(), '\n');
        QCOMPARE(m_port->events(), PortEvent::RxChar | PortEvent::TxEmpty);
        QCOMPARE(m_port->outputSize(), 64);
    }

    // ---- open and close ----

    void openFailures_data()
    {
        QTest::addColumn<QString>("portName");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such device") << "ttyMORVmissing" << "Unable to open com port (error code: 2)";
        QTest::newRow("no such path") << "/nonexistent/ttyX" << "Unable to open com port (error code: 2)";
        // An empty name gives the same code 2, ENOENT, as a missing device. loadWithNothingStored
        // builds on this.
        QTest::newRow("empty name") << "" << "Unable to open com port (error code: 2)";
        // 21 is EISDIR: the path exists, but a folder cannot be opened for writing.
        QTest::newRow("a folder") << "/tmp" << "Unable to open com port (error code: 21)";
    }

    void openFailures()
    {
        QFETCH(QString, portName);
        QFETCH(QString, message);
        m_port->setPort(portName);
        // A failed open() must not signal a connection, not even a brief one.
        QSignalSpy changed(m_port.get(), &ComPort::connectionChanged);
        QCOMPARE(errorOf([&] { m_port->open(); }), message);
        QVERIFY(!m_port->connected());
        QCOMPARE(changed.count(), 0);
    }

    // Another program holding the line: the device is busy.
    void portInUseIsBusy()
    {
        ComPort holder;
        holder.setPort(m_line->portName());
        holder.open();
        // 16 is EBUSY. Once the holder closes, the same port object opens without being set up
        // again, so the failed attempt has no lasting effect.
        QCOMPARE(errorOf([&] { m_port->open(); }), QStringLiteral("Unable to open com port (error code: 16)"));
        QVERIFY(!m_port->connected());
        holder.close();
        m_port->open();
        QVERIFY(m_port->connected());
    }

    void refusedSettingsLeaveThePortClosed_data()
    {
        // Each row is a change made while the port is closed. The setters accept it without
        // complaint, and the error comes from open().
        QTest::addColumn<std::function<void(ComPort &)>>("setting");
        QTest::addColumn<QString>("message");
        // termios can express one or two stop bits but not 1.5, so the setting ends in 22, EINVAL.
        QTest::newRow("1.5 stop bits") << std::function([](ComPort &p) { p.setStopBits(StopBits::OneAndHalf); })
                                       << "SetCommState function failed (error code: 22)";
        QTest::newRow("custom rate 0") << std::function([](ComPort &p) {
            p.setBaudRate(BaudRate::Custom);
            p.setCustomBaudRate(0);
        }) << "SetCommState function failed (error code: 22)";
        // A pseudo-terminal always carries 8 bits without parity: it refuses the rest.
        QTest::newRow("7 data bits") << std::function([](ComPort &p) { p.setDataBits(DataBits::Seven); })
                                     << "SetCommState function failed (error code: 22)";
        QTest::newRow("5 data bits") << std::function([](ComPort &p) { p.setDataBits(DataBits::Five); })
                                     << "SetCommState function failed (error code: 22)";
        QTest::newRow("even parity") << std::function([](ComPort &p) { p.setParity({Parity::Even}); })
                                     << "SetCommState function failed (error code: 22)";
        QTest::newRow("mark parity") << std::function([](ComPort &p) { p.setParity({Parity::Mark}); })
                                     << "SetCommState function failed (error code: 22)";
        // Queue sizes fail under another function name than the line settings, so the message
        // tells which group was refused.
        QTest::newRow("negative queue") << std::function([](ComPort &p) { p.setInputSize(-2); })
                                        << "SetupComm function failed (error code: 22)";
    }

    void refusedSettingsLeaveThePortClosed()
    {
        QFETCH(std::function<void(ComPort &)>, setting);
        QFETCH(QString, message);
        setting(*m_port);
        QSignalSpy changed(m_port.get(), &ComPort::connectionChanged);
        QCOMPARE(errorOf([&] { m_port->open(); }), message);
        QVERIFY(!m_port->connected());
        QCOMPARE(changed.count(), 0);
        // The line is free again: the port opens once the setting is sound.
        m_port->setStopBits(StopBits::One);
        // Together these lines undo what any of the rows changed, so one sequence serves them all.
        // A custom rate of 0 may stay behind, as it does not count while a fixed rate is chosen.
        m_port->setBaudRate(BaudRate::Br19200);
        m_port->setDataBits(DataBits::Eight);
        m_port->setParity({});
        m_port->setInputSize(1024);
        m_port->open();
        QVERIFY(m_port->connected());
    }

    void refusedSettingOnAnOpenPortKeepsItOpen()
    {
        m_port->open();
        // On an open port the setter applies the change itself, so the error comes from
        // setStopBits. The port must survive it, unlike a refusal during open().
        QCOMPARE(errorOf([&] { m_port->setStopBits(StopBits::OneAndHalf); }),
                 QStringLiteral("SetCommState function failed (error code: 22)"));
        QVERIFY(m_port->connected());
    }

    void newNameOnAnOpenPortReopensThere()
    {
        PseudoTerminal other;
        m_port->open();
        QSignalSpy changed(m_port.get(), &ComPort::connectionChanged);
        // A new name closes the old line and opens the new one, which gives two signals, first
        // false and then true.
        m_port->setPort(other.portName());
        QVERIFY(m_port->connected());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0).at(0).toBool(), false);
        QCOMPARE(changed.at(1).at(0).toBool(), true);
        m_port->writeString(QStringLiteral("here"));
        QCOMPARE(other.read(4), QByteArray("here"));
        // Nothing may reach the old line any more; 50 ms of silence count as proof.
        QCOMPARE(m_line->readUntilQuiet(50ms), QByteArray());
    }

    void newNameThatCannotOpenLeavesThePortClosed()
    {
        m_port->open();
        // The old line is given up even though the new one cannot be opened, and the port keeps
        // the new name rather than going back to the old one.
        QCOMPARE(errorOf([&] { m_port->setPort(QStringLiteral("ttyMORVmissing")); }),
                 QStringLiteral("Unable to open com port (error code: 2)"));
        QVERIFY(!m_port->connected());
        QCOMPARE(m_port->port(), QStringLiteral("ttyMORVmissing"));
    }

    void hangUpClosesThePort()
    {
        m_port->open();
        QSignalSpy changed(m_port.get(), &ComPort::connectionChanged);
        m_line->hangUp();
        // QTRY_VERIFY keeps the event loop running while it waits, which gives the port the chance
        // to notice the hang-up. A plain QVERIFY could look too early.
        QTRY_VERIFY(!m_port->connected());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), false);
    }

    // ---- traffic ----

    void writeArrivesWhole()
    {
        m_port->open();
        QByteArray expected;
        // Cycles through 43 characters, from '0' to 'Z'. Since 43 divides no power of two, a lost,
        // repeated or swapped block of such a size would break the pattern and show in the
        // comparison.
        for (int i = 0; i < 3000; ++i)
            expected += char('0' + i % 43);
        QSignalSpy transmitting(m_port.get(), &ComPort::transmittingChanged);
        QCOMPARE(m_port->writeString(QString::fromLatin1(expected)), expected.size());
        QCOMPARE(m_line->read(expected.size()), expected);
        // The end of sending may be signalled after writeString has returned, so the second signal
        // is waited for.
        QTRY_COMPARE(transmitting.count(), 2);
        QCOMPARE(transmitting.at(0).at(0).toBool(), true);
        QCOMPARE(transmitting.at(1).at(0).toBool(), false);
    }

    void writeIsCutByItsTimeout()
    {
        // The last two numbers limit a write: 10 ms for each character plus 100 ms. The five
        // characters of hello get 5 * 10 + 100 = 150 ms, and the check below accepts 140 ms or
        // more to leave room for timer rounding.
        m_port->setTimeouts({-1, 0, 0, 10, 100});
        m_port->open();
        QVERIFY(m_line->write(QByteArray(1, char(19)))); // XOFF: the far end holds the line
        // Gives the XOFF time to take effect. If the write started earlier, hello would go out and
        // the count would not be 0.
        QTest::qWait(200);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(m_port->writeString(QStringLiteral("hello")), 0);
        // The upper bound shows that the write does not hang; it is wide so that a busy machine
        // does not fail the test.
        QVERIFY2(clock.elapsed() >= 140 && clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(m_port->connected());

        // What the time-out cut off is gone; the line works again after XON.
        QVERIFY(m_line->write(QByteArray(1, char(17))));
        // No time for each character but 5000 ms in all, which leaves the line time to take in the
        // XON before the write gives up.
        m_port->setTimeouts({-1, 0, 0, 0, 5000});
        QCOMPARE(m_port->writeString(QStringLiteral("next")), 4);
        QCOMPARE(m_line->readUntilQuiet(), QByteArray("next"));
    }

    void writeOnAClosedPortFails()
    {
        // 9 is EBADF: writing does not open the port by itself.
        QCOMPARE(errorOf([&] { m_port->writeString(QStringLiteral("x")); }),
                 QStringLiteral("WriteFile function failed (error code: 9)"));
    }

    void bytesFromTheFarEndAreReported()
    {
        m_port->open();
        QSignalSpy received(m_port.get(), &ComPort::bytesReceived);
        QVERIFY(m_line->write("ping"));
        // Four bytes may be reported in one signal or in several, so the test waits for the first
        // and does not count them.
        QTRY_VERIFY(received.count() > 0);
    }

    // ---- stored settings ----

    void storeWritesTheRecord_data()
    {
        // The setting prepares the port, and values holds the lines expected after the Port line,
        // which record() adds itself.
        QTest::addColumn<std::function<void(ComPort &)>>("setting");
        QTest::addColumn<QByteArray>("values");
        QTest::newRow("design settings") << std::function([](ComPort &) {})
                                         << QByteArray("\"BaudRate\"=\"19200\"\r\n\"StopBits\"=\"1\"\r\n"
                                                       "\"DataBits\"=\"8\"\r\n\"Parity\"=\"None\"\r\n"
                                                       "\"FlowControl\"=\"Software\"\r\n");
        // CustomBaudRate is written only with the Custom rate, directly after BaudRate. The port's
        // own default shows here: hex 2580 is 9600.
        QTest::newRow("custom rate") << std::function([](ComPort &p) { p.setBaudRate(BaudRate::Custom); })
                                     << QByteArray("\"BaudRate\"=\"Custom\"\r\n\"CustomBaudRate\"=dword:00002580\r\n"
                                                   "\"StopBits\"=\"1\"\r\n\"DataBits\"=\"8\"\r\n"
                                                   "\"Parity\"=\"None\"\r\n\"FlowControl\"=\"Software\"\r\n");
        // A pseudo-terminal would refuse seven bits and even parity, but storing does not touch
        // the line, so they can be tested here.
        QTest::newRow("hardware 7E2") << std::function([](ComPort &p) {
            FlowControlFlags flow;
            flow.setKind(FlowKind::Hardware);
            p.setFlowControl(flow);
            p.setDataBits(DataBits::Seven);
            p.setParity({Parity::Even});
            p.setStopBits(StopBits::Two);
            p.setBaudRate(BaudRate::Br256000);
        }) << QByteArray("\"BaudRate\"=\"256000\"\r\n\"StopBits\"=\"2\"\r\n\"DataBits\"=\"7\"\r\n"
                         "\"Parity\"=\"Even\"\r\n\"FlowControl\"=\"Hardware\"\r\n");
        // With one XON/XOFF direction off, the flags match none of the named kinds and are stored
        // as Custom. Which flags were set is not recorded.
        QTest::newRow("custom flow") << std::function([](ComPort &p) {
            FlowControlFlags flow;
            flow.xonXoffIn = false;
            p.setFlowControl(flow);
            p.setParity({Parity::Space});
            p.setStopBits(StopBits::OneAndHalf);
        }) << QByteArray("\"BaudRate\"=\"19200\"\r\n\"StopBits\"=\"1.5\"\r\n\"DataBits\"=\"8\"\r\n"
                         "\"Parity\"=\"Space\"\r\n\"FlowControl\"=\"Custom\"\r\n");
    }

    void storeWritesTheRecord()
    {
        QFETCH(std::function<void(ComPort &)>, setting);
        QFETCH(QByteArray, values);
        // A fixed name keeps the expected file the same, whatever name the pseudo-terminal got.
        m_port->setPort(QStringLiteral("ttyS0"));
        setting(*m_port);
        SettingsStore store;
        QCOMPARE(store.filePath(), storePath());
        storePortSettings(*m_port, store, location);
        QCOMPARE(readFile(storePath()), record(QStringLiteral("ttyS0"), values));
        QVERIFY(!m_port->connected());
    }

    void storeKeepsOtherKeys()
    {
        // A key that belongs to something else has to come through unchanged and keep its place;
        // the port's key follows after a blank line.
        writeFile(storePath(), storeHeader + "[HKEY_CURRENT_USER\\Other]\r\n\"A\"=\"b\"\r\n");
        SettingsStore store;
        m_port->setPort(QStringLiteral("ttyUSB0"));
        storePortSettings(*m_port, store, location);
        // record() starts with the file header, which mid() cuts off because the header stands
        // just once, at the top of the file.
        QCOMPARE(readFile(storePath()),
                 storeHeader + "[HKEY_CURRENT_USER\\Other]\r\n\"A\"=\"b\"\r\n\r\n"
                     + record(QStringLiteral("ttyUSB0"), {}).mid(storeHeader.size())
                     + "\"BaudRate\"=\"19200\"\r\n\"StopBits\"=\"1\"\r\n\"DataBits\"=\"8\"\r\n"
                       "\"Parity\"=\"None\"\r\n\"FlowControl\"=\"Software\"\r\n");
    }

    void storeFailures_data()
    {
        QTest::addColumn<QByteArray>("existing"); // empty: a folder stands where the file goes
        QTest::newRow("folder in the file's place") << QByteArray();
        QTest::newRow("malformed file") << QByteArray("not a registry file\r\n");
    }

    void storeFailures()
    {
        QFETCH(QByteArray, existing);
        if (existing.isEmpty())
            QVERIFY(QDir().mkpath(storePath()));
        else
            writeFile(storePath(), existing);
        SettingsStore store;
        // Storing must fail on a file it cannot parse instead of replacing it; the last check
        // compares the bytes left on disk.
        QCOMPARE(errorOf([&] { storePortSettings(*m_port, store, location); }),
                 QStringLiteral("Failed to store settings"));
        // init() removes a file but not a folder, so one left here would stand in the way of the
        // tests that follow.
        if (existing.isEmpty())
            QVERIFY(QDir().rmdir(storePath()));
        else
            QCOMPARE(readFile(storePath()), existing);
    }

    void loadRestoresWhatWasStored()
    {
        ComPort saved;
        // The same object name as m_port, so that both ports use the same key.
        saved.setObjectName(QStringLiteral("ComPort1"));
        saved.setPort(QStringLiteral("ttyUSB3"));
        saved.setBaudRate(BaudRate::Custom);
        // A rate outside the fixed list, so it can only come back through CustomBaudRate, as hex
        // 7a12.
        saved.setCustomBaudRate(31250);
        saved.setDataBits(DataBits::Six);
        saved.setStopBits(StopBits::Two);
        saved.setParity({Parity::Odd});
        FlowControlFlags flow;
        flow.setKind(FlowKind::None);
        saved.setFlowControl(flow);
        // Timeouts and queue sizes are not part of the record. m_port has to keep its own values,
        // the 100, 0 and 1024 in the last three checks, rather than take the 3, 7 and 64 set here.
        saved.setTimeouts({-1, 7, 0, 3, 9});
        saved.setInputSize(64);
        SettingsStore store;
        storePortSettings(saved, store, location);

        loadPortSettings(*m_port, store, location);
        QCOMPARE(m_port->port(), QStringLiteral("ttyUSB3"));
        QCOMPARE(m_port->baudRate(), BaudRate::Custom);
        QCOMPARE(m_port->customBaudRate(), 31250);
        QCOMPARE(m_port->dataBits(), DataBits::Six);
        QCOMPARE(m_port->stopBits(), StopBits::Two);
        QCOMPARE(m_port->parity().bits, Parity::Odd);
        QCOMPARE(m_port->flowControl().kind(), FlowKind::None);
        QCOMPARE(m_port->timeouts().writeTotalMultiplier, 100);
        QCOMPARE(m_port->timeouts().readTotalMultiplier, 0);
        QCOMPARE(m_port->inputSize(), 1024);
    }

    void loadMatchesTexts_data()
    {
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<BaudRate>("rate");
        QTest::addColumn<StopBits>("stopBits");
        QTest::addColumn<DataBits>("dataBits");
        QTest::addColumn<Parity>("parity");
        QTest::addColumn<FlowKind>("flow");
        // Value names and texts both match in any letter case. The number, hex 4b0, is the 1200
        // that loadMatchesTexts expects for the Custom rate.
        QTest::newRow("any letter case")
            << QByteArray("\"baudrate\"=\"CUSTOM\"\r\n\"CustomBaudRate\"=dword:000004b0\r\n\"STOPBITS\"=\"2\"\r\n"
                          "\"DataBits\"=\"5\"\r\n\"Parity\"=\"mARK\"\r\n\"FlowControl\"=\"hardware\"\r\n")
            << BaudRate::Custom << StopBits::Two << DataBits::Five << Parity::Mark << FlowKind::Hardware;
        // A text must match exactly to count: 19201 is not rounded to a known rate but gives 9600.
        // The Parity text ends in a Cyrillic letter that looks like a Latin e, so it is unknown
        // too and None comes from the default.
        QTest::newRow("unknown texts take the defaults, flow unchanged")
            << QByteArray("\"BaudRate\"=\"19201\"\r\n\"StopBits\"=\"3\"\r\n\"DataBits\"=\"\"\r\n"
                          "\"Parity\"=\"Nonе\"\r\n\"FlowControl\"=\"Xon\"\r\n")
            << BaudRate::Br9600 << StopBits::One << DataBits::Eight << Parity::None << FlowKind::Hardware;
        // Custom says nothing about single flags, so loading keeps those the port has, hardware
        // flow control in this test. Values that are absent take the same defaults as unknown
        // texts.
        QTest::newRow("Custom flow leaves the flags")
            << QByteArray("\"BaudRate\"=\"110\"\r\n\"FlowControl\"=\"Custom\"\r\n")
            << BaudRate::Br110 << StopBits::One << DataBits::Eight << Parity::None << FlowKind::Hardware;
        QTest::newRow("None flow") << QByteArray("\"FlowControl\"=\"NONE\"\r\n") << BaudRate::Br9600 << StopBits::One
                                   << DataBits::Eight << Parity::None << FlowKind::None;
    }

    void loadMatchesTexts()
    {
        QFETCH(QByteArray, values);
        QFETCH(BaudRate, rate);
        QFETCH(StopBits, stopBits);
        QFETCH(DataBits, dataBits);
        QFETCH(Parity, parity);
        QFETCH(FlowKind, flow);
        // Starts from hardware flow and seven data bits, which differ from an untouched port. A
        // value reset by loading can then be told from one left alone.
        FlowControlFlags hardware;
        hardware.setKind(FlowKind::Hardware);
        m_port->setFlowControl(hardware);
        m_port->setDataBits(DataBits::Seven);
        writeFile(storePath(), record(QStringLiteral("ttyS1"), values));

        SettingsStore store;
        loadPortSettings(*m_port, store, location);
        QCOMPARE(m_port->port(), QStringLiteral("ttyS1"));
        QCOMPARE(m_port->baudRate(), rate);
        QCOMPARE(m_port->stopBits(), stopBits);
        QCOMPARE(m_port->dataBits(), dataBits);
        QCOMPARE(m_port->parity().bits, parity);
        QCOMPARE(m_port->flowControl().kind(), flow);
        if (rate == BaudRate::Custom)
            QCOMPARE(m_port->customBaudRate(), 1200);
    }

    void loadWithNothingStored()
    {
        FlowControlFlags hardware;
        hardware.setKind(FlowKind::Hardware);
        m_port->setFlowControl(hardware);
        m_port->setStopBits(StopBits::Two);
        SettingsStore store;
        // Loading has defaults of its own, which are not the design settings: the rate becomes
        // 9600 instead of 19200 and the port name becomes empty. Flow control alone keeps its
        // earlier value here.
        loadPortSettings(*m_port, store, location);
        QCOMPARE(m_port->port(), QString());
        QCOMPARE(m_port->baudRate(), BaudRate::Br9600);
        QCOMPARE(m_port->stopBits(), StopBits::One);
        QCOMPARE(m_port->dataBits(), DataBits::Eight);
        QCOMPARE(m_port->parity().bits, Parity::None);
        QCOMPARE(m_port->flowControl(), hardware);
        // Loading creates the key, as saving does.
        QCOMPARE(readFile(storePath()), storeHeader + "[HKEY_LOCAL_MACHINE\\Software\\VediVidos\\ComPort1]\r\n");
        QCOMPARE(errorOf([&] { m_port->open(); }), QStringLiteral("Unable to open com port (error code: 2)"));
    }

    void loadWithNothingStoredOnAnOpenPort()
    {
        m_port->open();
        SettingsStore store;
        // A missing name loads as an empty one, and an open port moves to its new name at once.
        // That move fails, so the load fails and the port ends up closed.
        QCOMPARE(errorOf([&] { loadPortSettings(*m_port, store, location); }),
                 QStringLiteral("Failed to load settings"));
        QVERIFY(!m_port->connected());
        QCOMPARE(m_port->port(), QString());
    }

    void loadReopensUnderANewName()
    {
        PseudoTerminal other;
        m_port->open();
        // The stored name differs from the open line's, so loading has to move the port and also
        // bring the new rate and stop bits to the other line.
        writeFile(storePath(), record(other.portName(), "\"BaudRate\"=\"2400\"\r\n\"StopBits\"=\"2\"\r\n"));
        SettingsStore store;
        loadPortSettings(*m_port, store, location);
        QVERIFY(m_port->connected());
        QCOMPARE(m_port->port(), other.portName());
        QCOMPARE(other.outputSpeed(), speed_t(B2400));
        QVERIFY(other.lineSettings().c_cflag & CSTOPB);
    }

    void loadFailures_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Tells how far the load got. Port is read first, so ttyS2 means that a later value
        // failed, while ttyS0 means that Port itself or the file as a whole did.
        QTest::addColumn<QString>("portAfter");
        QTest::newRow("number where a text belongs")
            << record(QStringLiteral("ttyS2"), "\"BaudRate\"=\"300\"\r\n\"Parity\"=dword:00000001\r\n") << "ttyS2";
        // The Custom rate needs its number. Loading does not fall back to a default here, as it
        // does for an unknown rate text.
        QTest::newRow("custom rate without its number")
            << record(QStringLiteral("ttyS2"), "\"BaudRate\"=\"Custom\"\r\n") << "ttyS2";
        QTest::newRow("custom rate as text")
            << record(QStringLiteral("ttyS2"), "\"BaudRate\"=\"Custom\"\r\n\"CustomBaudRate\"=\"9600\"\r\n") << "ttyS2";
        QTest::newRow("port as number") << (storeHeader + "[HKEY_LOCAL_MACHINE\\Software\\VediVidos\\ComPort1]\r\n"
                                                          "\"Port\"=dword:00000001\r\n")
                                        << "ttyS0";
        // The key is well formed, but the header line is missing, so the file is refused before
        // Port is looked at.
        QTest::newRow("malformed file") << QByteArray("[HKEY_LOCAL_MACHINE\\Software\\VediVidos\\ComPort1]\r\n")
                                        << "ttyS0";
    }

    void loadFailures()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, portAfter);
        m_port->setPort(QStringLiteral("ttyS0"));
        writeFile(storePath(), file);
        SettingsStore store;
        QCOMPARE(errorOf([&] { loadPortSettings(*m_port, store, location); }),
                 QStringLiteral("Failed to load settings"));
        // What was read before the failure keeps its effect.
        QCOMPARE(m_port->port(), portAfter);
    }

    // What was read before a failure takes effect on the open line too.
    void failedLoadStillAppliesWhatItReadToAnOpenPort()
    {
        m_port->open();
        // The rate is read before the stop bits, whose number in place of a text ends the load.
        // The 2400 read by then must still reach the line, and the port stays open since its name
        // did not change.
        writeFile(storePath(), record(m_line->portName(), "\"BaudRate\"=\"2400\"\r\n\"StopBits\"=dword:00000002\r\n"));
        SettingsStore store;
        QCOMPARE(errorOf([&] { loadPortSettings(*m_port, store, location); }),
                 QStringLiteral("Failed to load settings"));
        QVERIFY(m_port->connected());
        QCOMPARE(m_port->baudRate(), BaudRate::Br2400);
        QCOMPARE(m_line->outputSpeed(), speed_t(B2400));
    }

    // ---- the store file ----

    void storeReadsWhatItWrites()
    {
        // A file of its own, apart from the one that init() clears.
        const QString path = m_config.filePath(QStringLiteral("roundtrip/registry.reg"));
        SettingsStore written(path);
        // Quotes and backslashes are escaped in names as well as in texts, so both carry one of
        // each.
        written.setValue(QStringLiteral("HKEY_CURRENT_USER\\A"), QStringLiteral("Quote\"And\\Slash"),
                         StoredValue::fromText(QStringLiteral("C:\\dir \"x\"")));
        written.setValue(QStringLiteral("HKEY_CURRENT_USER\\A"), QStringLiteral("Big"),
                         StoredValue::fromNumber(0xFFFFFFFFu));
        // A key without values still gets its heading line and is found again after reading.
        written.createKey(QStringLiteral("HKEY_CURRENT_USER\\Empty"));
        QVERIFY(written.write());
        QCOMPARE(readFile(path),
                 storeHeader + "[HKEY_CURRENT_USER\\A]\r\n\"Quote\\\"And\\\\Slash\"=\"C:\\\\dir \\\"x\\\"\"\r\n"
                               "\"Big\"=dword:ffffffff\r\n\r\n[HKEY_CURRENT_USER\\Empty]\r\n");

        SettingsStore read(path);
        QVERIFY(read.read());
        // Lookup ignores letter case in keys and in value names, while the text that comes back
        // keeps its own spelling.
        QCOMPARE(read.value(QStringLiteral("hkey_current_user\\a"), QStringLiteral("QUOTE\"and\\slash")),
                 StoredValue::fromText(QStringLiteral("C:\\dir \"x\"")));
        QCOMPARE(read.value(QStringLiteral("HKEY_CURRENT_USER\\A"), QStringLiteral("big")),
                 StoredValue::fromNumber(0xFFFFFFFFu));
        QVERIFY(read.hasKey(QStringLiteral("HKEY_CURRENT_USER\\EMPTY")));
        // A name written in another letter case replaces the value and keeps its spelling.
        read.setValue(QStringLiteral("hkey_current_user\\a"), QStringLiteral("BIG"), StoredValue::fromNumber(1));
        QVERIFY(read.fileText().contains("\"Big\"=dword:00000001\r\n"));
        QVERIFY(!read.fileText().contains("BIG"));
    }

    void storeReadsLineFeedsAndBlankLines()
    {
        const QString path = m_config.filePath(QStringLiteral("lf.reg"));
        // Mixes bare LF, CR LF and extra blank lines. Hex digits are read in upper case too,
        // although the store writes them in lower case: 0000000A is 10.
        writeFile(path, "Windows Registry Editor Version 5.00\n\n\n[K]\n\"A\"=\"1\"\n\n\n"
                        "[L]\r\n\"B\"=dword:0000000A\n");
        SettingsStore store(path);
        QVERIFY(store.read());
        QCOMPARE(store.value(QStringLiteral("K"), QStringLiteral("A")), StoredValue::fromText(QStringLiteral("1")));
        QCOMPARE(store.value(QStringLiteral("L"), QStringLiteral("B")), StoredValue::fromNumber(10));
    }

    void malformedStoreFilesAreReadFailures_data()
    {
        QTest::addColumn<QByteArray>("content");
        // An empty file counts as malformed, whereas a file that does not exist is no error, as
        // loadWithNothingStored shows.
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("no header") << QByteArray("[K]\r\n\"A\"=\"1\"\r\n");
        QTest::newRow("value before any key") << (storeHeader + "\"A\"=\"1\"\r\n");
        // Seven hex digits where the store writes eight; a short number is refused, not padded.
        QTest::newRow("short number") << (storeHeader + "[K]\r\n\"A\"=dword:0000001\r\n");
        QTest::newRow("not hex") << (storeHeader + "[K]\r\n\"A\"=dword:0000000g\r\n");
        QTest::newRow("open quote") << (storeHeader + "[K]\r\n\"A\"=\"1\r\n");
        QTest::newRow("text after the value") << (storeHeader + "[K]\r\n\"A\"=\"1\" x\r\n");
        QTest::newRow("other type") << (storeHeader + "[K]\r\n\"A\"=hex:01,02\r\n");
        QTest::newRow("empty key") << (storeHeader + "[]\r\n");
        QTest::newRow("unclosed key") << (storeHeader + "[K\r\n");
        QTest::newRow("stray line") << (storeHeader + "[K]\r\nhello\r\n");
        // The length is given because the zero byte would otherwise end the array after two bytes.
        QTest::newRow("binary") << QByteArray("\xff\xfe\x00\x01\x02", 5);
    }

    void malformedStoreFilesAreReadFailures()
    {
        QFETCH(QByteArray, content);
        const QString path = m_config.filePath(QStringLiteral("bad.reg"));
        writeFile(path, content);
        SettingsStore store(path);
        // Puts K into the store before reading. A failed read must leave no such key behind,
        // neither this one nor the valid [K] that several rows hold ahead of their bad line.
        store.createKey(QStringLiteral("K"));
        QVERIFY(!store.read());
        QVERIFY(!store.hasKey(QStringLiteral("K")));
    }
};

// The tests need an event loop for signals and waiting but no display, so a QCoreApplication is
// enough. The moc output has to follow the class, which is defined in this .cpp.
QTEST_GUILESS_MAIN(TestComPort)
#include "tst_comport.moc"
