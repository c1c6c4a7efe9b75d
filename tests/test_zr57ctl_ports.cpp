// The ports a technician has, from the command line: `zr57ctl ports` and
// its probe that opens nothing, ZR57CTL_PORT as the default port, and a
// serial device server that refuses the line settings (the one failure
// ser2net cannot play), with its own code.
#include "link/ports/found_ports.h"
#include "support/pseudo_terminal.h"
#include "support/scripted_server.h"
#include "support/ux40_simulator.h"
#include "support/zr57ctl_run.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the built zr57ctl as a user would and checks its exit code, output and error text;
// found_ports, FoundPort and probe_port are also called directly. A slot that needs a device makes
// its own, from a pseudo terminal, the UX40 simulator or a scripted server, so the slots share
// nothing but these two constant paths. Across them, exit code 0 means success, 2 a command line
// or port setting that was turned down, and 1 a failure met while talking to the server.
const QString program = QStringLiteral(ZR57CTL_PROGRAM);
const QString sim_program = QStringLiteral(UX40_SIM_PROGRAM);

} // namespace

// QTest calls each private slot as a test of its own. A failed QVERIFY or QCOMPARE returns from
// the slot at once, so whatever must be cleaned up has to hang on a destructor.
class TestZr57ctlPorts : public QObject {
    Q_OBJECT
private slots:
    // Every port found is listed, one line (or JSON object) each, with the
    // same keys whatever is known of it.
    void ports_lists_what_the_machine_has()
    {
        // This list is the expectation for both runs below, so the machine's ports must not change
        // in between. With no ports the counts are all 0 and the loop checks nothing.
        const std::vector<FoundPort> found = found_ports();
        const Ctl_run text = run_zr57ctl(program, {QStringLiteral("ports")});
        QCOMPARE(text.code, 0);
        // The last line needs its newline too: two ports make two.
        QCOMPARE(text.out.count(QLatin1Char('\n')), qsizetype(found.size()));
        const Ctl_run json = run_zr57ctl(program, {QStringLiteral("ports"), QStringLiteral("--json")});
        QCOMPARE(json.code, 0);
        const QStringList lines = json.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), qsizetype(found.size()));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QJsonObject o = QJsonDocument::fromJson(lines[i].toUtf8()).object();
            QStringList keys = o.keys();
            keys.sort();
            // The match is exact, so a key added to the JSON output has to be added here, in
            // sorted place.
            QCOMPARE(keys, (QStringList{"available", "description", "device", "error", "manufacturer", "message",
                                        "name", "serial_number", "stable_name", "vid_pid"}));
            // Ports must come out in the order found_ports gives them.
            QCOMPARE(o[QStringLiteral("device")].toString(), found[std::size_t(i)].device);
        }
        // The ports command takes no -p, and says so with the code for a wrong command line.
        const Ctl_run wrong = run_zr57ctl(program, {QStringLiteral("ports"), QStringLiteral("-p"), "COM1"});
        QCOMPARE(wrong.code, 2);
    }

    // Fills a FoundPort by hand, so no hardware is needed. With only a device path, that path is
    // the name and the summary is empty; once a stable name takes over, the path moves to the end
    // of the summary.
    void stable_names_and_summary()
    {
        FoundPort port;
        port.device = QStringLiteral("/dev/ttyUSB0");
        QCOMPARE(port.name(), port.device);
        QCOMPARE(port.summary(), QString());
        port.stable_name = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_A12345-if00-port0");
        port.description = QStringLiteral("FT232R USB UART");
        port.manufacturer = QStringLiteral("FTDI");
        port.serial_number = QStringLiteral("A12345");
        port.vendor_id = 0x0403;
        port.product_id = 0x6001;
        QCOMPARE(port.name(), port.stable_name);
        // Both numbers are padded to four hexadecimal digits: 0x0403 gives 0403, not 403.
        QCOMPARE(port.vid_pid(), QStringLiteral("0403:6001"));
        QCOMPARE(port.summary(), QStringLiteral("FT232R USB UART, FTDI, A12345, 0403:6001, /dev/ttyUSB0"));
    }

    // The probe tells a free device from a missing one, from a file that is
    // no device and from one another program holds, and opens none of them:
    // a line that DTR would raise stays as it was.
    void probe_opens_nothing()
    {
        PseudoTerminal line;
        QVERIFY(line.ok());
        const PortAvailability free = probe_port(line.slave_path());
        QVERIFY2(free.available, qPrintable(free.reason));
        QCOMPARE(free.reason, QString());

        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("ttyNONE"));
        QCOMPARE(probe_port(missing).problem, PortProblem::NotFound);
        QCOMPARE(probe_port(missing).reason, QStringLiteral("устройство не найдено"));
        QFile plain(dir.filePath(QStringLiteral("file")));
        // Opening for writing creates the file; without it the probe would find nothing there and
        // answer NotFound.
        QVERIFY(plain.open(QIODevice::WriteOnly));
        QCOMPARE(probe_port(plain.fileName()).problem, PortProblem::NotSerial);

        QProcess holder;
        // With the terminal as its standard input, sleep holds the line open from another process
        // without reading from it.
        holder.setStandardInputFile(line.slave_path());
        holder.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(holder.waitForStarted());
        const PortAvailability held = probe_port(line.slave_path());
        QVERIFY(!held.available);
        QCOMPARE(held.problem, PortProblem::Busy);
        // The reason names the holder by program and process id, such as "sleep 4321", so the user
        // can find it.
        QVERIFY2(held.reason.contains(QStringLiteral("sleep %1").arg(holder.processId())), qPrintable(held.reason));
        holder.kill();
        // kill() only sends the signal. The line is free once the process has gone, and probing
        // sooner could still report Busy.
        holder.waitForFinished();
        QVERIFY(probe_port(line.slave_path()).available);
    }

    void zr57ctl_port_is_the_default_port()
    {
        Ux40Simulator sim(sim_program);
        const QString device = sim.start({});
        QVERIFY(!device.isEmpty());
        Ctl_setting env;
        // One entry holds the whole setting. The later cases assign a new list instead of
        // appending, so that only one ZR57CTL_PORT is ever passed.
        env.environment << QStringLiteral("ZR57CTL_PORT=") + device;
        const Ctl_run run = run_zr57ctl(program, {QStringLiteral("info")}, env);
        QCOMPARE(run.code, 0);
        QVERIFY2(run.out.startsWith(device + QStringLiteral(": версия ПО 1.01")), qPrintable(run.out));
        // -p wins over it.
        env.environment = {QStringLiteral("ZR57CTL_PORT=/dev/ttyNONE")};
        // The variable now names a missing device, so success shows that the port came from -p.
        QCOMPARE(run_zr57ctl(program, {QStringLiteral("info"), QStringLiteral("-p"), device}, env).code, 0);
        const Ctl_run none = run_zr57ctl(program, {QStringLiteral("info")});
        QCOMPARE(none.code, 2);
        QVERIFY(none.err.contains(QStringLiteral("ZR57CTL_PORT")));
        // Its errors name the variable, not a -p that was never given.
        env.environment = {QStringLiteral("ZR57CTL_PORT=tcp://plant-box")};
        const Ctl_run bad = run_zr57ctl(program, {QStringLiteral("info")}, env);
        QCOMPARE(bad.code, 2);
        QVERIFY2(bad.err.startsWith(QStringLiteral("zr57ctl: ZR57CTL_PORT=«tcp://plant-box»: не указан номер порта TCP")),
                 qPrintable(bad.err));
        // A port pattern is turned down with its own wording, again under the variable's name;
        // startsWith leaves the rest of the message free.
        env.environment = {QStringLiteral("ZR57CTL_PORT=/dev/ttyNONE*")};
        const Ctl_run pattern = run_zr57ctl(program, {QStringLiteral("info")}, env);
        QCOMPARE(pattern.code, 2);
        QVERIFY2(pattern.err.startsWith(QStringLiteral("zr57ctl: ZR57CTL_PORT: шаблон портов «/dev/ttyNONE*»")),
                 qPrintable(pattern.err));
    }

    // Plays the server side of an RFC 2217 session in a fixed order: take the client's opening
    // bytes, agree to the COM port option, take its settings, then report a speed other than the
    // one asked for. The client has to notice the difference by itself, as the answer is otherwise
    // well formed.
    void settings_refused_by_the_server()
    {
        using namespace telnet_bytes;
        ScriptedServer server([](Peer &peer) {
            peer.read_at_least(15);
            peer.write(bytes({IAC, DO, COM}));
            peer.read_settings();
            // The speed travels as four bytes, highest first: 0x2580 is 9600, where the client
            // asked for 19200.
            peer.write(sb(101, bytes({0, 0, 0x25, '\x80'}))); // stays at 9600
            peer.read_at_least(1);
        });
        const QString port = server.address("rfc2217");
        const Ctl_run run = run_zr57ctl(program, {QStringLiteral("info"), QStringLiteral("-p"), port,
                                                  QStringLiteral("--json")});
        // The command line is valid and the server was reached, hence 1 and not 2.
        QCOMPARE(run.code, 1);
        // With --json the failure is one object on standard output. Output that does not parse
        // gives an empty object, and the comparisons below then fail.
        const QJsonObject o = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(o[QStringLiteral("error")].toString(), QStringLiteral("settings_refused"));
        QCOMPARE(o[QStringLiteral("message")].toString(),
                 QStringLiteral("сервер не установил параметры линии 19200 бит/с, 8N1: скорость 19200 бит/с "
                                "(ответ 9600)"));
    }
};

// The guiless main makes a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestZr57ctlPorts)
#include "test_zr57ctl_ports.moc"
