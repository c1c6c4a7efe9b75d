// The serial port over real pseudo-terminals: the test plays the adapter on
// the master side, ZR57_COM1 names the slave.
#include "base/language.h"
#include "link/serial/port_errors.h"
#include "link/serial/serial_com_port.h"
#include "support/pseudo_terminal.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>

#include <grp.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Upper limit for the waits below, not a fixed delay: the QTRY macros go on as soon as their
// condition holds, so only a failing test spends the whole time.
constexpr int patience_ms = 10000;

// The 256 values in rising order. Among them are bytes a terminal not in raw mode would change or
// swallow, such as 0x03, 0x0D, 0x11 and 0x13, so an exact comparison also shows that the line is
// raw.
QByteArray every_byte_value()
{
    QByteArray bytes;
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    return bytes;
}

// The text expected when the system refuses the device. The last part comes from strerror, as its
// wording depends on the machine's locale; `code` is an errno value.
QString cant_open(const char *device, int code)
{
    return QStringLiteral("Can't open specified device %1 (Error %2, %3)")
        .arg(QLatin1String(device))
        .arg(code)
        .arg(QString::fromLocal8Bit(std::strerror(code)));
}

// Turns both outcomes of Open into a string, so that one QCOMPARE covers success and failure and
// prints the text that came instead. `problem` and `hint` are written only on a ComPortError;
// after a success they keep what the caller put there. Callers therefore start `problem` at a
// value other than the one they expect.
QString open_error(SerialComPort &port, const char *device, PortProblem *problem = nullptr, QString *hint = nullptr)
{
    try {
        port.Open(QLatin1String(device));
    } catch (const ComPortError &e) {
        if (problem)
            *problem = e.problem();
        if (hint)
            *hint = e.hint();
        return QString::fromStdString(e.what());
    }
    return QStringLiteral("opened");
}

// Processor time used by the calling thread alone, so time spent asleep in the event loop does not
// count. For example, 2 s and 345678901 ns give 2000 + 345 = 2345. The cast comes before the
// multiplication to keep the product in 64 bits.
qint64 thread_cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The far end on a pseudo-terminal named COM1, and the port with a receive
// handler that takes the announced bytes as the link does.
struct Line {
    // Declared before the port, so it is destroyed after it: the port goes while its far end still
    // exists.
    PseudoTerminal pty;
    SerialComPort port;
    QList<int> counts;     // one entry per receive event
    QByteArray bytes;      // what the handler read
    // Starts true and is only ever cleared, so one wrong event among many still shows at the end.
    bool exact_count = true; // every event found exactly `count` bytes waiting

    Line()
    {
        // Must come before the test opens COM1. The variable belongs to the whole process, so any
        // other port opened as COM1 in the same test reaches this same slave.
        qputenv("ZR57_COM1", pty.slave_path().toLocal8Bit());
        // The handler holds `this`, so a Line has to stay where it was made and must not be
        // copied.
        port.OnRxChar = [this](std::int32_t count) {
            counts << count;
            std::uint8_t byte = 0;
            for (int i = 0; i < count; ++i) {
                // A failed read does not end the loop: `bytes` still grows by `count` entries, and
                // the flag tells that fewer were waiting.
                if (!port.ReadChar(byte))
                    exact_count = false;
                bytes.append(static_cast<char>(byte));
            }
            // One read past the count has to fail. A byte that does turn up here is not added to
            // `bytes`, so it would be missing from the comparison too.
            if (port.ReadChar(byte))
                exact_count = false;
        };
    }
    void write(const QByteArray &data)
    {
        for (char c : data)
            port.WriteChar(static_cast<std::uint8_t>(c));
    }
};

} // namespace

// Each test builds its own Line and so has a fresh pseudo-terminal. Sending and receiving are
// checked through the QTRY macros, which run the event loop while they wait.
class TestSerialComPort : public QObject {
    Q_OBJECT
private slots:
    // Qt keeps this setting for the current test function only, hence init, which runs before each
    // of them and before each data row. Any warning then fails the test, even if every comparison
    // passes.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    // Runs after a failed test as well, where a QVERIFY has returned early, so that no device name
    // reaches the next test.
    void cleanup()
    {
        qunsetenv("ZR57_COM1");
        qunsetenv("ZR57_COM4");
    }

    void sends_every_byte_in_order()
    {
        Line line;
        QVERIFY(line.pty.ok());
        line.port.Open("COM1");
        QVERIFY(line.port.IsOpen());
        line.write(every_byte_value());
        // A second run straight after the first also covers the step from 255 back to 0.
        line.write(every_byte_value());
        QTRY_COMPARE_WITH_TIMEOUT(line.pty.received(), every_byte_value() + every_byte_value(), patience_ms);
    }

    void receives_every_byte_with_its_count()
    {
        Line line;
        QVERIFY(line.pty.ok());
        line.port.Open("COM1");
        line.pty.send(every_byte_value());
        // The bytes may come in one event or in several; only their sequence is fixed, so the
        // joined bytes are compared.
        QTRY_COMPARE_WITH_TIMEOUT(line.bytes, every_byte_value(), patience_ms);
        QVERIFY(line.exact_count);
        for (int count : line.counts)
            QVERIFY(count > 0);
        std::uint8_t byte = 0;
        // Nothing may be left over once the handler has taken what was announced.
        QVERIFY(!line.port.ReadChar(byte));
    }

    void drops_input_from_before_the_opening()
    {
        Line line;
        QVERIFY(line.pty.ok());
        QVERIFY(line.pty.hold_slave());
        line.pty.send("old");
        // The old bytes must already be waiting on the slave when the port opens. Without this
        // wait they could arrive after the opening and rightly count as new input.
        QTRY_COMPARE_WITH_TIMEOUT(line.pty.slave_input(), 3, patience_ms);
        line.port.Open("COM1");
        std::uint8_t byte = 0;
        QVERIFY(!line.port.ReadChar(byte));
        line.pty.send("new");
        // Compared whole: had the old input survived, this would read "oldnew".
        QTRY_COMPARE_WITH_TIMEOUT(line.bytes, QByteArray("new"), patience_ms);
    }

    void no_event_after_close()
    {
        Line line;
        QVERIFY(line.pty.ok());
        line.port.Open("COM1");
        line.pty.send("a");
        // Shows that events do arrive while the port is open; otherwise the silence checked below
        // would prove nothing.
        QTRY_COMPARE_WITH_TIMEOUT(line.bytes, QByteArray("a"), patience_ms);
        const QList<int> counts = line.counts;
        line.pty.send("bc");
        // Closed straight after the send, with no wait between, so the event for "bc" may still be
        // on its way.
        line.port.Close();
        QVERIFY(!line.port.IsOpen());
        // Runs the event loop, giving a late event the chance to be delivered and change `counts`.
        QTest::qWait(500);
        QCOMPARE(line.counts, counts);
        std::uint8_t byte = 0;
        QVERIFY(!line.port.ReadChar(byte));
    }

    void closed_port_sends_nothing()
    {
        Line line;
        QVERIFY(line.pty.ok());
        line.write("never opened");
        // Closing a port that was never opened must do no harm and leave it able to open.
        line.port.Close();
        line.port.Open("COM1");
        line.port.Close();
        line.write("closed");
        line.port.Open("COM1");
        line.write("open");
        // An exact match shows that the two earlier texts were neither sent nor kept for a later
        // opening.
        QTRY_COMPARE_WITH_TIMEOUT(line.pty.received(), QByteArray("open"), patience_ms);
    }

    void reopens_after_close()
    {
        Line line;
        QVERIFY(line.pty.ok());
        // Both ends collect over all rounds, so the expected text grows with them: "first", then
        // "firstsecond", then "firstsecondthird".
        QByteArray so_far;
        for (const char *round : {"first", "second", "third"}) {
            line.port.Open("COM1");
            line.write(round);
            line.pty.send(round);
            so_far += round;
            QTRY_COMPARE_WITH_TIMEOUT(line.bytes, so_far, patience_ms);
            QTRY_COMPARE_WITH_TIMEOUT(line.pty.received(), so_far, patience_ms);
            // Closed only after both directions have arrived, since a closing or the next opening
            // may drop what is still under way.
            line.port.Close();
        }
    }

    void held_port_cannot_be_opened()
    {
        Line line;
        QVERIFY(line.pty.ok());
        line.port.Open("COM1");
        SerialComPort second;
        // Other than the expected Busy, so a value left unwritten fails the comparison.
        PortProblem problem = PortProblem::Other;
        QString hint;
        QCOMPARE(open_error(second, "COM1", &problem, &hint), cant_open("COM1", EBUSY));
        QCOMPARE(problem, PortProblem::Busy);
        QVERIFY2(hint.contains(QStringLiteral("занят другой программой")) && hint.contains(line.pty.slave_path()),
                 qPrintable(hint));
        QVERIFY(!second.IsOpen());
        // The refused attempt must not disturb the holder: its line still receives.
        line.pty.send("still mine");
        QTRY_COMPARE_WITH_TIMEOUT(line.bytes, QByteArray("still mine"), patience_ms);
        line.port.Close();
        // The same object that was refused opens once the holder lets go, so a failed Open leaves
        // it usable.
        QCOMPARE(open_error(second, "COM1"), QStringLiteral("opened"));
    }

    void line_settings_data()
    {
        QTest::addColumn<QString>("field"); // of termios, or a speed
        QTest::addColumn<uint>("bits");
        QTest::addColumn<uint>("expected"); // those of `bits` that are set
        // A speed is compared whole, hence all bits in the mask.
        QTest::newRow("receives at 19200 bit/s") << "ispeed" << ~0u << uint(B19200);
        QTest::newRow("sends at 19200 bit/s") << "ospeed" << ~0u << uint(B19200);
        // The data size is a field of several bits, so the mask is CSIZE and the result must equal
        // CS8. In the rows that expect 0, every bit named must be clear.
        QTest::newRow("8 data bits") << "cflag" << uint(CSIZE) << uint(CS8);
        QTest::newRow("no parity") << "cflag" << uint(PARENB) << 0u;
        QTest::newRow("1 stop bit") << "cflag" << uint(CSTOPB) << 0u;
        QTest::newRow("no RTS/CTS flow control") << "cflag" << uint(CRTSCTS) << 0u;
        QTest::newRow("modem lines ignored, receiver on") << "cflag" << uint(CLOCAL | CREAD) << uint(CLOCAL | CREAD);
        QTest::newRow("no XON/XOFF either way") << "iflag" << uint(IXON | IXOFF | IXANY) << 0u;
        QTest::newRow("no parity check or marking") << "iflag" << uint(INPCK | PARMRK) << 0u;
        QTest::newRow("raw input bytes")
            << "iflag" << uint(ISTRIP | INLCR | IGNCR | ICRNL | BRKINT | IGNBRK | IUCLC) << 0u;
        QTest::newRow("raw output") << "oflag" << uint(OPOST) << 0u;
        QTest::newRow("no line editing, echo or signals")
            << "lflag" << uint(ICANON | ECHO | ECHONL | ISIG | IEXTEN) << 0u;
    }

    // The line as Open leaves it, read back from the terminal's settings:
    // 19200 bit/s both ways, 8N1, no flow control, raw bytes both ways.
    void line_settings()
    {
        QFETCH(QString, field);
        QFETCH(uint, bits);
        QFETCH(uint, expected);
        Line line;
        QVERIFY(line.pty.ok());
        line.port.Open("COM1");
        termios settings{};
        // Read while the port is open, so these are the settings in force.
        QVERIFY(line.pty.slave_settings(settings));
        const std::map<QString, uint> fields = {
            {"ispeed", ::cfgetispeed(&settings)}, {"ospeed", ::cfgetospeed(&settings)},
            {"cflag", settings.c_cflag},          {"iflag", settings.c_iflag},
            {"oflag", settings.c_oflag},          {"lflag", settings.c_lflag},
        };
        // For "no parity" this is c_cflag & PARENB, which must be 0. A field name missing from the
        // map makes at() throw rather than pass unnoticed.
        QCOMPARE(fields.at(field) & bits, expected);
    }

    void failed_opening_data()
    {
        QTest::addColumn<QString>("device"); // ZR57_COM4; "@" stands for a scratch folder
        QTest::addColumn<QString>("error");
        QTest::addColumn<PortProblem>("problem");
        QTest::addColumn<QString>("hint"); // what the hint says, among other things
        QTest::newRow("no such device") << "@/ttyUSB9" << "Specified device not found (COM4)." << PortProblem::NotFound
                                        << "COM4 на этой машине — устройство @/ttyUSB9, а его нет";
        QTest::newRow("a folder") << "@" << cant_open("COM4", EISDIR) << PortProblem::Other << "";
        // A plain file can be opened, but it is no terminal and refuses terminal settings with
        // ENOTTY.
        QTest::newRow("a plain file") << "@/plain" << cant_open("COM4", ENOTTY) << PortProblem::Other << "";
    }
    void failed_opening()
    {
        QFETCH(QString, device);
        QFETCH(QString, error);
        QFETCH(PortProblem, problem);
        QFETCH(QString, hint);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        QFile plain(scratch.filePath("plain"));
        // Opening for writing creates the file the "a plain file" row needs; the other rows ignore
        // it.
        QVERIFY(plain.open(QIODevice::WriteOnly));
        qputenv("ZR57_COM4", device.replace(QLatin1Char('@'), scratch.path()).toLocal8Bit());
        SerialComPort port;
        // No row expects BadName, so it shows when Open has not reported a problem.
        PortProblem met = PortProblem::BadName;
        QString said;
        QCOMPARE(open_error(port, "COM4", &met, &said), error);
        QCOMPARE(met, problem);
        hint.replace(QLatin1Char('@'), scratch.path());
        // An empty expectation means no hint at all. It needs its own check because every string
        // contains the empty one.
        QVERIFY2(hint.isEmpty() ? said.isEmpty() : said.contains(hint), qPrintable(said));
        QVERIFY(!port.IsOpen());
    }

    // The kind of failure from what the system said, on any machine.
    void problems_data()
    {
        QTest::addColumn<int>("error"); // QSerialPort::SerialPortError
        QTest::addColumn<int>("code");
        QTest::addColumn<PortProblem>("problem");
        QTest::newRow("not found") << int(QSerialPort::DeviceNotFoundError) << ENOENT << PortProblem::NotFound;
        QTest::newRow("no permission") << int(QSerialPort::PermissionError) << EACCES << PortProblem::NoPermission;
        // OpenError alone does not settle the kind: with EPERM, EBUSY, ENXIO and EISDIR it stands
        // for four different problems, so the system's code has to decide.
        QTest::newRow("not permitted") << int(QSerialPort::OpenError) << EPERM << PortProblem::NoPermission;
        QTest::newRow("exclusive elsewhere") << int(QSerialPort::OpenError) << EBUSY << PortProblem::Busy;
        // A lock file of another program gives no system text; its code is
        // the nearest one (system_error_code).
        QTest::newRow("locked elsewhere") << int(QSerialPort::PermissionError) << EBUSY << PortProblem::Busy;
        QTest::newRow("no such device behind a node") << int(QSerialPort::OpenError) << ENXIO << PortProblem::NotFound;
        QTest::newRow("a folder") << int(QSerialPort::OpenError) << EISDIR << PortProblem::Other;
    }

    void problems()
    {
        QFETCH(int, error);
        QFETCH(int, code);
        QFETCH(PortProblem, problem);
        QCOMPARE(open_problem(static_cast<QSerialPort::SerialPortError>(error), code), problem);
    }

    // No permission: the hint names the group that may open the device.
    void permission_hint_names_the_group()
    {
        QTemporaryDir scratch;
        const QString device = scratch.filePath(QStringLiteral("ttyUSB0"));
        QFile node(device);
        QVERIFY(node.open(QIODevice::WriteOnly));
        const group *dialout = ::getgrnam("dialout");
        // Giving a file to a group takes membership of it or root rights, so the test is skipped
        // where either the group or the right is lacking. The group id is used at once, as
        // getgrnam's result lies in storage that later calls may overwrite.
        if (!dialout || ::chown(QFile::encodeName(device).constData(), ::getuid(), dialout->gr_gid) != 0)
            QSKIP("no group dialout to give the file to");
        const QString hint = port_problem_hint(PortProblem::NoPermission, device, device);
        QVERIFY2(hint.contains(QStringLiteral("группы dialout")) &&
                     hint.contains(QStringLiteral("sudo adduser $USER dialout")),
                 qPrintable(hint));
    }

    // In English for those who chose it: the error box shows the hint under
    // the system's text in the window's language.
    void hints_in_english()
    {
        lang::use_language(lang::Language::English);
        QStringList hints;
        // Three problems with two names each, a COM name and a device path, give six hints.
        for (const PortProblem problem : {PortProblem::NotFound, PortProblem::NoPermission, PortProblem::Busy})
            for (const char *name : {"COM1", "/dev/ttyUSB0"})
                hints << port_problem_hint(problem, QLatin1String(name), QStringLiteral("/dev/ttyUSB0"));
        // The language is shared by the whole process. It is set back before the first check,
        // because a failing check returns at once and would leave English to the tests that
        // follow.
        lang::use_language(lang::Language::Russian);
        for (const QString &hint : hints) {
            QVERIFY(!hint.isEmpty());
            QVERIFY2(!hint.contains(QRegularExpression(QStringLiteral("\\p{Cyrillic}"))), qPrintable(hint));
        }
        // Also shows that the switch back to Russian took effect.
        QVERIFY(port_problem_hint(PortProblem::Busy, QStringLiteral("COM1"), QStringLiteral("/dev/ttyUSB0"))
                    .contains(QStringLiteral("занят")));
    }

    // The far end goes away while the port is open: the port closes once and
    // quietly, and spends no time on the dead device afterwards.
    void hang_up_closes_the_port()
    {
        Line line;
        QVERIFY(line.pty.ok());
        line.port.Open("COM1");
        line.pty.hang_up();
        QTRY_VERIFY_WITH_TIMEOUT(!line.port.IsOpen(), patience_ms);
        // Taken after the port has closed, so the work of closing is not counted.
        const qint64 cpu_before = thread_cpu_ms();
        QTest::qWait(1000);
        // A loop woken again and again by the dead device would use close to the full 1000 ms; an
        // idle one uses almost none. Half of it leaves room for slow machines.
        QVERIFY2(thread_cpu_ms() - cpu_before < 500, "busy after the hang-up");
        QVERIFY(line.counts.isEmpty());
        // Writing and closing after the port has closed itself must pass quietly; a Qt warning
        // here would fail the test through init.
        line.write("to nobody");
        line.port.Close();
    }
};

// Guiless gives the event loop the port needs without requiring a display.
QTEST_GUILESS_MAIN(TestSerialComPort)
#include "test_serial_com_port.moc"
