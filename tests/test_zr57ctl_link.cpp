// zr57ctl against the ux40-sim program over pseudo-terminals: every command
// that talks to a module, several ports at once, faults of the module and
// the line with their codes for machines, signals, and output that cannot
// be written. Every run has a limit of a minute; nothing depends on how fast
// the machine is.
#include "cli/natural_order.h"
#include "settings/settings_file.h"
#include "support/files.h"
#include "support/pseudo_terminal.h"
#include "support/sample_record.h"
#include "support/ux40_simulator.h"
#include "support/zr57ctl_run.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace {

// Both macros must expand to string literals, because QStringLiteral takes nothing else. The tests
// run exactly the programs these paths name and do not search for them by name.
const QString program = QStringLiteral(ZR57CTL_PROGRAM);
const QString sim_program = QStringLiteral(UX40_SIM_PROGRAM);

// For commands that run to their end undisturbed: the result holds the exit code and both outputs
// as text. A test that has to act while zr57ctl is running, such as sending a signal or playing
// the adapter, starts the program through Background_run or QProcess instead.
Ctl_run ctl(const QStringList &arguments, const Ctl_setting &setting = {})
{
    return run_zr57ctl(program, arguments, setting);
}

// The sorted list makes two objects comparable by their set of keys, whatever the order in which
// the program wrote them.
QStringList keys_of(const QJsonObject &o)
{
    QStringList keys = o.keys();
    keys.sort();
    return keys;
}

// Takes one object from each non-empty line. A line that is no JSON object still adds an empty
// one, so a size check counts it. The tests take the first with value(0), which gives an empty
// object where nothing was printed, so the test fails on a comparison and not on an index.
QList<QJsonObject> json_lines(const QString &out)
{
    QList<QJsonObject> objects;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        objects << QJsonDocument::fromJson(line.toUtf8()).object();
    return objects;
}

// An absent field reads as 0, the same as a field that holds 0. The values the tests expect here
// (17, 19, 23, 57, 65535) are all different from 0, so a missing field cannot pass for a right
// one.
int field(const QJsonObject &o, const char *name)
{
    return o[QStringLiteral("settings")][QLatin1StringView(name)].toInt();
}

// The replies of a module with version 1.01 and frequency 1200 to the
// requests of `info`.
QByteArray module_reply(const QByteArray &request)
{
    // Each pair is a request and its reply in hex. Numbers go low byte first: 65 00 is 0x0065 =
    // 101, which is version 1.01, and b0 04 is 0x04b0 = 1200, the frequency.
    static const QList<std::pair<QByteArray, QByteArray>> replies{
        {"102830", "102800"}, {"102030", "102000"}, {"408000", "408000"},
        {"4480280200", "448028026500"}, {"44801d0200", "44801d02b004"},
    };
    for (const auto &[asked, reply] : replies)
        if (request == QByteArray::fromHex(asked))
            return QByteArray::fromHex(reply);
    // An unknown request gives no bytes. play_adapter() passes on nothing but the requests of its
    // own list, so that list and the table above have to be kept alike.
    return {};
}

// The test plays the adapter on `line` while `program` runs: every request
// that module_reply() knows is answered with what `reply_to` gives for it.
void play_adapter(PseudoTerminal &line, QProcess &program,
                  const std::function<QByteArray(const QByteArray &request)> &reply_to)
{
    // Every request the program may send in these tests must stand here. One that is missing would
    // stay at the front of what was heard, match nothing, and block all requests behind it until
    // the deadline.
    static const QList<QByteArray> requests{QByteArray::fromHex("102830"), QByteArray::fromHex("102030"),
                                            QByteArray::fromHex("408000"), QByteArray::fromHex("4480280200"),
                                            QByteArray::fromHex("44801d0200")};
    // Counts the bytes already answered. received() is treated as everything heard since the
    // start, so the part still open begins at this offset.
    qsizetype taken = 0;
    const QDeadlineTimer deadline(60'000);
    // The deadline ends the loop but fails nothing by itself: the callers compare the exit status,
    // the exit code and the output afterwards.
    while (program.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        // This is both the pause between two looks at the line and the way QProcess learns that
        // the program has ended: no event loop runs here, so without a wait call state() would not
        // change.
        program.waitForFinished(5);
        const QByteArray heard = line.received().mid(taken);
        // A request that has arrived in part matches nothing and is looked at again on the next
        // pass. No request in the list is the beginning of another, so their order does not
        // matter.
        for (const QByteArray &request : requests)
            if (heard.startsWith(request)) {
                // Once `taken` has moved on, `heard` still begins with the answered request, so
                // the loop is left at once and the rest is cut anew on the next pass.
                taken += request.size();
                line.send(reply_to(request));
                break;
            }
    }
}

// Simulators that end with the test.
struct Simulators : Ux40Simulators {
    // Fixes the simulator's path, so a test needs no more than `Simulators s;` followed by
    // s.start(options), which gives the path of the port to use.
    Simulators() : Ux40Simulators(sim_program) {}
};

} // namespace

// One object runs all the slots, so dir_ and the files in it are shared by all tests and data
// rows. A test that checks that a file does not exist needs a name no other test writes. The exit
// codes checked are 0 for done, 1 for a port or an output that failed, 2 for a run refused before
// it began, 3 for settings that differ, and 128 plus the signal's number after a signal.
class TestZr57ctlLink : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Only builds the path: nothing is created, so it serves just as well for names that must not
    // exist, such as ttyNONE.
    QString path(const QString &name) const { return dir_.filePath(name); }
    // Writes the sample settings anew at each call, always under the same name, and gives the
    // path. Its module number is 19 while a fresh simulator has 57, which is how the tests tell
    // whether a write has reached the module.
    QString sample_file()
    {
        QString file = path(QStringLiteral("line.z57"));
        Settings_struct record = sample_record();
        // QVERIFY returns without a value and so cannot stand in a function that returns a string.
        // A sample that cannot be written ends the whole program here.
        if (!write_settings_file(file, record))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }

private slots:
    void info_tells_version_can_and_frequency()
    {
        Simulators s;
        // With a swing of 0 the frequency stays at exactly 1200, so the whole line of output can
        // be compared.
        const QString port = s.start({QStringLiteral("--rpm"), QStringLiteral("1200"), QStringLiteral("--rpm-swing"),
                                      QStringLiteral("0")});
        const Ctl_run run = ctl({QStringLiteral("info"), QStringLiteral("-p"), port});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out, QStringLiteral("%1: версия ПО 1.01, CAN2.0B поддерживается, измеренная частота 1200\n").arg(port));

        const QString no_can = s.start({QStringLiteral("--no-can")});
        const Ctl_run json = ctl({QStringLiteral("info"), QStringLiteral("-p"), no_can, QStringLiteral("--json")});
        QCOMPARE(json.code, 0);
        const QJsonObject o = json_lines(json.out).value(0);
        // The word is the version times a hundred: 100 is shown as 1.00, just as 101 is shown as
        // 1.01.
        QCOMPARE(o[QStringLiteral("version_word")].toInt(), 100);
        QCOMPARE(o[QStringLiteral("version")].toString(), QStringLiteral("1.00"));
        QCOMPARE(o[QStringLiteral("can")].toBool(), false);
        QCOMPARE(o[QStringLiteral("ok")].toBool(), true);
        // This simulator was given no --rpm, so its frequency is not fixed by the test and just
        // has to be above zero.
        QVERIFY(o[QStringLiteral("Freq")].toInt() > 0);
    }

    void read_shows_the_settings_or_saves_them()
    {
        Simulators s;
        const QString port = s.start();
        const Ctl_run shown = ctl({QStringLiteral("read"), QStringLiteral("-p"), port});
        QCOMPARE(shown.code, 0);
        QVERIFY(shown.out.startsWith(QStringLiteral("%1: настройки прочитаны\n").arg(port)));
        QVERIFY(shown.out.contains(QStringLiteral("Версия ПО")));
        // A row holds the title, the value as shown and the field's name. The brackets of the
        // title are escaped because they would otherwise form a group, and the number of spaces
        // between the columns is left open.
        QVERIFY(shown.out.contains(QRegularExpression(QStringLiteral("Номер модуля \\(тип модуля\\) +057 +Number_board"))));

        // The folder is used for this output alone, so the list of its files below also shows that
        // no temporary file was left beside the settings.
        QDir(path(QStringLiteral("out"))).mkpath(QStringLiteral("."));
        // The name is given without an ending on purpose: zr57ctl has to add .z57 itself and name
        // the full path in its message.
        const QString file = path(QStringLiteral("out/module"));
        const Ctl_run saved = ctl({QStringLiteral("read"), QStringLiteral("-p"), port, QStringLiteral("-o"), file});
        QCOMPARE(saved.code, 0);
        QVERIFY(saved.out.contains(file + QStringLiteral(".z57"))); // the window's rule for the name
        QCOMPARE(QDir(path(QStringLiteral("out"))).entryList(QDir::Files), QStringList{QStringLiteral("module.z57")});
        const Ctl_run again = ctl({QStringLiteral("show"), file + QStringLiteral(".z57")});
        QCOMPARE(again.code, 0);
        // section() with 1, 1 cuts out the second line of what show prints. That line must stand
        // word for word in what read printed for the module.
        QVERIFY(shown.out.contains(again.out.section(QLatin1Char('\n'), 1, 1))); // same texts

        // Something that cannot take a settings file under the name (here a
        // named pipe) is refused before the port opens: the module is not
        // read for nothing.
        const QString pipe = path(QStringLiteral("out/pipe.z57"));
        // mkfifo fails when the name already exists, so no other test may use it. Mode 0600 lets
        // the user running the test write to it, so the refusal is not a matter of permissions.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // A second set of simulators, because those of `s` have already answered requests.
        // any_frame() on this set therefore speaks only of the refused runs.
        Simulators fresh;
        const QString untouched = fresh.start();
        // The refusal has to be the same with and without --json: code 2, nothing on standard
        // output, the reason as text on standard error.
        for (const bool json : {false, true}) {
            QStringList arguments{QStringLiteral("read"), QStringLiteral("-p"), untouched, QStringLiteral("-o"), pipe};
            if (json)
                arguments << QStringLiteral("--json");
            const Ctl_run refused = ctl(arguments);
            QCOMPARE(refused.code, 2);
            QVERIFY(refused.out.isEmpty());
            QVERIFY2(refused.err.startsWith(
                         QStringLiteral("zr57ctl: не удалось записать файл %1: это именованный канал, а не файл").arg(pipe)),
                     qPrintable(refused.err));
        }
        // Checked after both runs, so neither of them may have sent the module a single frame.
        QVERIFY(!fresh.any_frame());
    }

    // diff against a module: the module's settings read as a source; a
    // module that cannot be read is a failed line, told by its port.
    void diff_against_a_module()
    {
        Simulators s;
        const QString port = s.start();
        const QString file = path(QStringLiteral("module.z57"));
        // The file is read from the module itself, so the comparison that follows must find no
        // difference.
        QCOMPARE(ctl({QStringLiteral("read"), QStringLiteral("-p"), port, QStringLiteral("-o"), file}).code, 0);
        // The prefix port: marks a source of diff as a port; an argument without it is taken as a
        // file.
        const Ctl_run same = ctl({QStringLiteral("diff"), file, QStringLiteral("port:") + port});
        QCOMPARE(same.code, 0);
        QVERIFY(same.out.contains(QStringLiteral("совпадают")));

        // The name lies in the test's own folder and is never created, so the device is missing on
        // every machine.
        const QString missing = path(QStringLiteral("ttyNONE"));
        const Ctl_run failed = ctl({QStringLiteral("diff"), QStringLiteral("port:") + port, QStringLiteral("port:") + missing});
        QCOMPARE(failed.code, 1);
        // The first source could be read, yet nothing is printed for it: there is no half a
        // comparison on standard output.
        QCOMPARE(failed.out, QString());
        QVERIFY2(failed.err.startsWith(missing + QStringLiteral(": устройство не найдено\n")), qPrintable(failed.err));
    }

    // The production line: a file, a number of its own, written, checked,
    // stored; the module still holds it after a restart.
    void write_set_verify_store_survives_a_restart()
    {
        Simulators s;
        const QString nvram = path(QStringLiteral("nvram.z57"));
        // Both simulators get the same memory file, which is the one thing that passes from the
        // first to the second.
        const QStringList options{QStringLiteral("--nvram"), nvram};
        const QString port = s.start(options);
        // The values of --set replace those of the file before the write, so the numbers read back
        // below differ from the sample's 19 and show that both steps took place.
        const Ctl_run run = ctl({QStringLiteral("write"), QStringLiteral("-p"), port, sample_file(),
                                 QStringLiteral("--set"), QStringLiteral("Number_board=017"), QStringLiteral("--set"),
                                 QStringLiteral("RS485_adres=23"), QStringLiteral("--verify"), QStringLiteral("--store")});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out,
                 QStringLiteral("%1: настройки записаны, проверены, сохранены в энергонезависимой памяти\n").arg(port));
        // Dropping the simulator ends it before the next one starts. What is read afterwards can
        // therefore come only from the memory file, not from a module that is still running.
        s.sims.clear(); // the module is switched off

        const QString again = s.start(options);
        const Ctl_run read = ctl({QStringLiteral("read"), QStringLiteral("-p"), again, QStringLiteral("--json")});
        QCOMPARE(read.code, 0);
        const QJsonObject o = json_lines(read.out).value(0);
        // The leading zero of 017 is not a sign of octal: the number is 17, where an octal reading
        // would give 15.
        QCOMPARE(field(o, "Number_board"), 17);
        QCOMPARE(field(o, "RS485_adres"), 23);
        // Not named by --set. 65535 is the largest unsigned 16-bit number; a conversion through a
        // signed one would turn it into -1.
        QCOMPARE(field(o, "CAN_Number_modul"), 65535);
        // "settings" holds the bare number, "shown" the text as a user sees it, here filled up to
        // three digits.
        QCOMPARE(o[QStringLiteral("shown")][QStringLiteral("Number_board")].toString(), QStringLiteral("017"));
    }

    // Two rounds with the same file: a write without store is lost by the reset (19 goes back to
    // the simulator's 57), a write with store outlives it (19 stays).
    void reset_drops_what_store_did_not_keep()
    {
        Simulators s;
        const QString port = s.start();
        QCOMPARE(ctl({QStringLiteral("write"), QStringLiteral("-p"), port, sample_file()}).code, 0);
        const Ctl_run reset = ctl({QStringLiteral("reset"), QStringLiteral("-p"), port});
        QCOMPARE(reset.code, 0);
        QCOMPARE(reset.out, QStringLiteral("%1: модуль сброшен\n").arg(port));
        QCOMPARE(field(json_lines(ctl({"read", "-p", port, "--json"}).out).value(0), "Number_board"), 57);

        // The reset above has thrown the first write away, so the file has to be written again
        // before there is anything to store.
        QCOMPARE(ctl({QStringLiteral("write"), QStringLiteral("-p"), port, sample_file()}).code, 0);
        const Ctl_run store = ctl({QStringLiteral("store"), QStringLiteral("-p"), port});
        QCOMPARE(store.code, 0);
        QCOMPARE(store.out, QStringLiteral("%1: настройки сохранены в энергонезависимой памяти\n").arg(port));
        // The reset must come between store and read; without it the 19 could just as well come
        // from the module's working settings.
        QCOMPARE(ctl({QStringLiteral("reset"), QStringLiteral("-p"), port}).code, 0);
        QCOMPARE(field(json_lines(ctl({"read", "-p", port, "--json"}).out).value(0), "Number_board"), 19);
    }

    void verify_catches_a_module_that_did_not_take_the_write()
    {
        Simulators s;
        const QString nvram = path(QStringLiteral("untouched.z57"));
        // The write is confirmed although the settings in the module are not those that were sent,
        // so nothing but the read-back of --verify can notice it. The memory file has a name of
        // its own, because its absence is checked below.
        const QString port = s.start({QStringLiteral("--corrupt-write=1"), QStringLiteral("--nvram"), nvram});
        const Ctl_run run = ctl({QStringLiteral("write"), QStringLiteral("-p"), port, sample_file(),
                                 QStringLiteral("--verify"), QStringLiteral("--store")});
        // 3 tells a module that answered but holds other settings from a port that failed, which
        // gives 1. The store that was also asked for must not follow.
        QCOMPARE(run.code, 3);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(QStringLiteral("RS485_set_param\t«Разрешить изменение парметров по интерф. RS485»")),
                 qPrintable(run.err));
        QVERIFY(!QFile::exists(nvram)); // nothing was stored

        // Here the adapter itself reports the error, so the run ends at the write with code 1, and
        // there is nothing to verify.
        const QString refusing = s.start({QStringLiteral("--write-error=1")});
        const Ctl_run refused = ctl({QStringLiteral("write"), QStringLiteral("-p"), refusing, sample_file(),
                                     QStringLiteral("--verify")});
        QCOMPARE(refused.code, 1);
        QVERIFY(refused.out.isEmpty());
        QVERIFY2(refused.err.startsWith(QStringLiteral("%1: запись не выполнена: ").arg(refusing)), qPrintable(refused.err));
    }

    void four_ports_one_faulty()
    {
        Simulators s;
        QStringList ports;
        QStringList arguments{QStringLiteral("write"), sample_file(), QStringLiteral("--set"),
                              QStringLiteral("Number_board=21"), QStringLiteral("--verify")};
        for (int i = 0; i < 4; ++i) {
            // The faulty port is the third of four, so ports before and after it must come through
            // unharmed.
            ports << s.start(i == 2 ? QStringList{QStringLiteral("--no-module")} : QStringList{});
            arguments << QStringLiteral("-p") << ports.constLast();
        }
        const Ctl_run run = ctl(arguments);
        // One failed port makes the whole run end with 1, although the other three were written
        // and checked.
        QCOMPARE(run.code, 1);
        // Compares "is reported as written" with "is not the faulty one", so the same line asks
        // for the message on three ports and for its absence on the third.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(run.out.contains(ports[i] + QStringLiteral(": настройки записаны, проверены")), i != 2);
        // The full comparison also shows that the three good ports put nothing on standard error.
        QCOMPARE(run.err, QStringLiteral("%1: Модуль ЖР57 не обнаружен.\n").arg(ports[2]));

        // The operator adds --json to the list itself. The same four ports are used again, so the
        // first run must have given them back.
        const Ctl_run json = ctl(arguments << QStringLiteral("--json"));
        QCOMPARE(json.code, 1);
        const QList<QJsonObject> objects = json_lines(json.out);
        QCOMPARE(objects.size(), 4);
        // Plain text order would put a port ending in 10 before one ending in 9. The numbers of
        // pseudo-terminals depend on what else is open on the machine, so the expected order has
        // to be worked out at run time.
        QStringList in_order = ports; // the ports in natural order, whatever the order of -p
        cli::sort_naturally(in_order);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(objects[i][QStringLiteral("port")].toString(), in_order[i]);
            QCOMPARE(objects[i][QStringLiteral("ok")].toBool(), in_order[i] != ports[2]);
        }
    }

    // Each line is the frequency the module measured: the simulator's, held
    // steady.
    void monitor_counts_and_stops()
    {
        Simulators s;
        const QString port = s.start({QStringLiteral("--rpm"), QStringLiteral("1234"), QStringLiteral("--rpm-swing"),
                                      QStringLiteral("0")});
        const Ctl_run run = ctl({QStringLiteral("monitor"), QStringLiteral("-p"), port, QStringLiteral("--count"),
                                 QStringLiteral("3"), QStringLiteral("--csv")});
        QCOMPARE(run.code, 0);
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One heading and the three readings asked for by --count 3.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("время,порт,частота"));
        // The port is escaped because it becomes part of an expression. The time may carry a
        // fraction of a second, and since ^ and $ bind the whole line, nothing may follow the
        // frequency.
        const QRegularExpression line(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT[0-9:.]+,%1,1234$")
                                          .arg(QRegularExpression::escape(port)));
        for (qsizetype i = 1; i < lines.size(); ++i)
            QVERIFY2(line.match(lines[i]).hasMatch(), qPrintable(lines[i]));
    }

    // Ctrl+C ends a monitor as «Отключить» does: the closing request goes
    // out and the port is closed; the port is free again afterwards.
    void ctrl_c_closes_every_port()
    {
        Simulators s;
        const QString port = s.start();
        Background_run monitor(program, {QStringLiteral("monitor"), QStringLiteral("-p"), port}, path(QStringLiteral("trace.log")));
        QVERIFY(monitor.process.waitForStarted());
        // A whole line of output means that the connection stands and a reading has come in. A
        // signal sent earlier would interrupt the handshake instead of a running monitor.
        QTRY_VERIFY_WITH_TIMEOUT(monitor.process.canReadLine(), 30'000);

        // Held: a second program cannot open the port.
        const Ctl_run busy = ctl({QStringLiteral("info"), QStringLiteral("-p"), port});
        QCOMPARE(busy.code, 1);
        QVERIFY2(busy.err.startsWith(port + QStringLiteral(": устройство занято другой программой\n  ")),
                 qPrintable(busy.err));
        QVERIFY(busy.err.contains(QStringLiteral("fuser -v ") + port));

        monitor.send(SIGINT);
        QVERIFY(monitor.ended());
        // 130 is 128 + 2, the number of SIGINT: the status a shell gives for a program ended by
        // Ctrl+C.
        QCOMPARE(monitor.process.exitCode(), 130);
        const QString trace = monitor.trace_text();
        // In the trace → marks what zr57ctl sent and ← what it received; bytes and description are
        // separated by tabs.
        QVERIFY(trace.contains(QStringLiteral("→\t10 28 30\tзапрос режима 28h")));
        QVERIFY(trace.contains(QStringLiteral("порт закрыт")));
        QCOMPARE(ctl({QStringLiteral("info"), QStringLiteral("-p"), port}).code, 0); // free again
    }

    // Interrupted right after the image went out, zr57ctl waits for the
    // module's answer and closes the connection; the next command on the
    // port finds it clean.
    void interrupted_write_leaves_nothing_owed()
    {
        Simulators s;
        // The slow turnaround keeps the answer back long enough for the signal to fall between the
        // image and its confirmation.
        const QString port = s.start({QStringLiteral("--turnaround"), QStringLiteral("400")});
        Background_run write(program, {QStringLiteral("write"), QStringLiteral("-p"), port, sample_file()},
                             path(QStringLiteral("write.log")));
        // Waits for the image in the trace, not for a span of time, so the signal cannot come
        // before the write on a slow machine.
        QVERIFY(write.reached(QStringLiteral("→\t42 80 00 28")));
        write.send(SIGINT);
        QVERIFY(write.ended());
        QCOMPARE(write.process.exitCode(), 130);
        const QString err = QString::fromUtf8(write.process.readAllStandardError());
        // The confirmation came in after the signal, so the message can say that the settings were
        // written. The exit status is 130 all the same.
        QCOMPARE(err, QStringLiteral("%1: прервано: настройки записаны\n").arg(port));
        const QString trace = write.trace_text();
        // The tab after the third byte makes sure that these three bytes are the whole frame and
        // not the start of a longer one.
        const qsizetype confirmed = trace.indexOf(QStringLiteral("←\t42 80 00\t"));
        QVERIFY(confirmed > 0);
        // The same closing bytes also occur in the handshake, so the search starts at the
        // confirmation. If they are not found the result is -1, which fails the comparison.
        QVERIFY(trace.indexOf(QStringLiteral("→\t10 28 30"), confirmed) > confirmed); // then the closing request

        const Ctl_run info = ctl({QStringLiteral("info"), QStringLiteral("-p"), port, QStringLiteral("--trace"),
                                  QStringLiteral("-")});
        QCOMPARE(info.code, 0);
        // With --trace - the trace goes to standard error. A confirmation of the earlier write
        // that still came in would show there with these words.
        QVERIFY2(!info.err.contains(QStringLiteral("Параметры успешно переданы")), qPrintable(info.err));
    }

    // Bytes that a program before left waiting in the port (here a stale
    // reply to a write) are dropped when zr57ctl opens it: its first request
    // is answered by the reply to it. The test plays the adapter.
    void a_port_starts_clean()
    {
        PseudoTerminal line;
        // The other end is held open before anything is sent, so the bytes can wait in the port
        // while no program has it open.
        QVERIFY(line.ok() && line.hold_slave());
        line.send(QByteArray::fromHex("428000"));
        // All three bytes must be waiting before zr57ctl starts. If they came in after it had
        // opened the port, this would be the case of the next test.
        QTRY_COMPARE_WITH_TIMEOUT(line.slave_input(), 3, 30'000);

        QProcess info;
        info.start(program, {QStringLiteral("info"), QStringLiteral("-p"), line.slave_path()});
        QVERIFY(info.waitForStarted());
        // Comes back when the program has ended or the minute is over; only then are the exit
        // status and the output looked at.
        play_adapter(line, info, module_reply);
        QCOMPARE(info.exitStatus(), QProcess::NormalExit);
        QCOMPARE(info.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(info.readAllStandardOutput()),
                 QStringLiteral("%1: версия ПО 1.01, CAN2.0B поддерживается, измеренная частота 1200\n")
                     .arg(line.slave_path()));
    }

    // A reply still owed to a program before (ended by two quick Ctrl+C)
    // comes in just after the first request: it is dropped and the answer
    // awaited; where none comes, the request is asked once more. The test
    // plays the adapter: the first mode request gets only the stale reply.
    void stale_reply_on_opening_is_dropped()
    {
        PseudoTerminal line;
        QVERIFY(line.ok());
        QProcess info;
        info.start(program, {QStringLiteral("info"), QStringLiteral("-p"), line.slave_path()});
        QVERIFY(info.waitForStarted());
        int mode_requests = 0;
        play_adapter(line, info, [&mode_requests](const QByteArray &request) {
            // The order of the two conditions matters: the counter goes up for a mode request
            // alone, because && does not reach it for any other. On the first one the stale frame
            // is sent in place of the answer, and the later ones are answered properly.
            if (request == QByteArray::fromHex("102830") && ++mode_requests == 1)
                return QByteArray::fromHex("448020080000000000000000");
            return module_reply(request);
        });
        QCOMPARE(info.exitStatus(), QProcess::NormalExit);
        QCOMPARE(info.exitCode(), 0);
        QCOMPARE(mode_requests, 3); // the first, once more, the closing one
        QCOMPARE(QString::fromUtf8(info.readAllStandardOutput()),
                 QStringLiteral("%1: версия ПО 1.01, CAN2.0B поддерживается, измеренная частота 1200\n")
                     .arg(line.slave_path()));
    }

    // A signal that comes when the task is done (the closing exchange
    // running) changes nothing: the words, --json and the exit status all
    // say done.
    void signal_after_the_task_data()
    {
        // Each row names the last request of its task, since the signal must fall after the answer
        // to that one and not just after any exchange.
        QTest::addColumn<QStringList>("arguments"); // "@" stands for a settings file
        QTest::addColumn<QString>("request");       // the last request of the task, as the trace shows it
        QTest::addColumn<QString>("said");
        QTest::newRow("read -o") << QStringList{"read", "-o", "@"} << "→\t44 80 20 08 00"
                                 << "настройки прочитаны и записаны в файл";
        // The store request is found by its description in the trace; the row for read gives the
        // bytes instead. Both are plain text to search for.
        QTest::newRow("write --verify --store") << QStringList{"write", "@", "--verify", "--store"}
                                                << "сохранение настроек в энергонезависимой памяти"
                                                << "настройки записаны, проверены, сохранены в энергонезависимой памяти";
    }
    void signal_after_the_task()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, request);
        QFETCH(QString, said);
        Simulators s;
        // The slow turnaround stretches the closing exchange, so that it is still running when the
        // signal arrives.
        const QString port = s.start({QStringLiteral("--turnaround"), QStringLiteral("400")});
        // For read the file is the target and must come into being; for write it is the source and
        // must exist beforehand.
        const QString file = arguments.first() == u"read" ? path(QStringLiteral("after.z57")) : sample_file();
        arguments.replaceInStrings(QStringLiteral("@"), file);
        Background_run run(program, arguments + QStringList{QStringLiteral("-p"), port}, path(QStringLiteral("after.log")));
        QVERIFY(run.reached(request));
        // Its reply, then the closing request.
        const QDeadlineTimer deadline(30'000);
        // Looks for three things in this order: the task's last request, the first reply after it,
        // and the closing request after that reply. Searching for 10 28 30 from the start would
        // find the one of the handshake and send the signal far too early. The trace is read
        // afresh at each call because it is still growing.
        auto closing_sent = [&run, &request] {
            const QString trace = run.trace_text();
            const qsizetype asked = trace.indexOf(request);
            const qsizetype answered = trace.indexOf(QStringLiteral("←"), asked);
            return answered > 0 && trace.indexOf(QStringLiteral("→\t10 28 30"), answered) > answered;
        };
        while (!closing_sent() && !deadline.hasExpired())
            QTest::qWait(10);
        // Asked once more, so that a loop that ended by its deadline is a failure here and not a
        // signal at the wrong moment.
        QVERIFY(closing_sent());
        run.send(SIGINT);
        QVERIFY(run.ended());
        // 0 and not 130: the signal found nothing left to interrupt.
        QCOMPARE(run.process.exitCode(), 0);
        const QString out = QString::fromUtf8(run.process.readAllStandardOutput());
        QVERIFY2(out.contains(said), qPrintable(out));
        QVERIFY2(!out.contains(QStringLiteral("прервано")), qPrintable(out));
        QCOMPARE(QString::fromUtf8(run.process.readAllStandardError()), QString());
        if (arguments.first() == u"read")
            QVERIFY(QFile::exists(file));
    }

    // Polls that keep failing are said on standard error after a few in a
    // row; the monitor goes on until it is ended.
    void monitor_tells_polls_that_keep_failing()
    {
        Simulators s;
        const QString port = s.start({QStringLiteral("--split=5-")}); // every reply after the handshake
        Background_run monitor(program, {QStringLiteral("monitor"), QStringLiteral("-p"), port},
                               path(QStringLiteral("spoilt.log")));
        QVERIFY(monitor.process.waitForStarted());
        QString err;
        const QDeadlineTimer deadline(30'000);
        // Standard error may come in pieces, so they are gathered until a line is complete. The
        // deadline covers a monitor that stays silent.
        while (!err.contains(QLatin1Char('\n')) && !deadline.hasExpired()) {
            monitor.process.waitForReadyRead(50);
            err += QString::fromUtf8(monitor.process.readAllStandardError());
        }
        QCOMPARE(err, QStringLiteral("%1: частота не получена 3 раза подряд: ответ модуля UX40 неполон или не "
                                     "подходит к запросу\n")
                          .arg(port));
        // The failure was told, but the program must not have ended because of it.
        QCOMPARE(monitor.process.state(), QProcess::Running);
        monitor.send(SIGINT);
        QVERIFY(monitor.ended());
        QCOMPARE(monitor.process.exitCode(), 130);
        // Not one poll gave a frequency, so not a single line may have been printed as a reading.
        QCOMPARE(monitor.process.readAllStandardOutput(), QByteArray());
    }

    // A write the module never answers: the message says what may have
    // reached it.
    void interrupted_write_without_an_answer()
    {
        Simulators s;
        const QString port = s.start({QStringLiteral("--no-answer=5")}); // four requests of the handshake first
        Background_run write(program, {QStringLiteral("write"), QStringLiteral("-p"), port, sample_file(), QStringLiteral("--json")},
                             path(QStringLiteral("silent.log")));
        // The image has gone out and its answer will never come. This is the counterpart of
        // interrupted_write_leaves_nothing_owed(), where the confirmation still arrives and the
        // words are "written".
        QVERIFY(write.reached(QStringLiteral("→\t42 80 00 28")));
        write.send(SIGINT);
        QVERIFY(write.ended());
        QCOMPARE(write.process.exitCode(), 130);
        // With --json the interruption is told as an object on standard output, with the step it
        // fell into as "stage".
        const QJsonObject o = json_lines(QString::fromUtf8(write.process.readAllStandardOutput())).value(0);
        QCOMPARE(o[QStringLiteral("status")].toString(), QStringLiteral("interrupted"));
        QCOMPARE(o[QStringLiteral("error")].toString(), QStringLiteral("interrupted"));
        QCOMPARE(o[QStringLiteral("stage")].toString(), QStringLiteral("write"));
        QCOMPARE(o[QStringLiteral("message")].toString(),
                 QStringLiteral("прервано: образ отправлен, подтверждение не получено"));
        // Even with an answer missing, the port has to be closed in an orderly way before the
        // program ends.
        QVERIFY(write.trace_text().contains(QStringLiteral("порт закрыт")));
    }

    void signals_end_the_ports_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("status");
        // The cast gives the value the int type of the column, which QFETCH checks. The expected
        // statuses are 128 + 15 = 143 for SIGTERM and 128 + 1 = 129 for SIGHUP.
        QTest::newRow("SIGTERM") << int(SIGTERM) << 128 + SIGTERM;
        QTest::newRow("SIGHUP") << int(SIGHUP) << 128 + SIGHUP;
    }

    void signals_end_the_ports()
    {
        QFETCH(int, signal);
        QFETCH(int, status);
        Simulators s;
        const QString port = s.start({QStringLiteral("--turnaround"), QStringLiteral("200")});
        const QString file = path(QStringLiteral("hup.z57"));
        Background_run read(program, {QStringLiteral("read"), QStringLiteral("-p"), port, QStringLiteral("-o"), file},
                            path(QStringLiteral("signal.log")));
        // The signal is sent as soon as the port is open. The slow turnaround makes the handshake
        // last, so the settings cannot have been read by then.
        QVERIFY(read.reached(QStringLiteral("порт открыт")));
        read.send(signal);
        QVERIFY(read.ended());
        QCOMPARE(read.process.exitCode(), status);
        QCOMPARE(QString::fromUtf8(read.process.readAllStandardError()), QStringLiteral("%1: прервано\n").arg(port));
        QVERIFY(read.trace_text().contains(QStringLiteral("порт закрыт")));
        // The star also finds names that go on after .z57, so a temporary file left beside the
        // target would be noticed as well.
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("hup.z57*")}), QStringList());
    }

    // A second Ctrl+C does not wait for the closing exchange.
    void second_ctrl_c_ends_at_once()
    {
        Simulators s;
        const QString port = s.start({QStringLiteral("--turnaround"), QStringLiteral("400")});
        Background_run info(program, {QStringLiteral("info"), QStringLiteral("-p"), port}, path(QStringLiteral("twice.log")));
        // This is the first request of the handshake, whose answer is held back by the turnaround.
        // The signals therefore come before a connection stands, as the last check confirms.
        QVERIFY(info.reached(QStringLiteral("→\t10 28 30")));
        info.send(SIGINT);
        info.send(SIGINT);
        QVERIFY(info.ended());
        QCOMPARE(info.process.exitCode(), 130);
        // Ending at once leaves out the wait for the module, not the closing of the port.
        QVERIFY(info.trace_text().contains(QStringLiteral("порт закрыт")));
        QVERIFY(!info.trace_text().contains(QStringLiteral("соединение установлено")));
    }

    // The report, the trace and a reading that could not be written fail
    // the run; a reader that went away ends it quietly, the port closed.
    void output_that_is_not_written()
    {
        Simulators s;
        const QString port = s.start();
        Ctl_setting full;
        // /dev/full is a Linux device that can be opened but fails every write with "no space left
        // on device", so a full disk needs no preparation.
        full.stdout_file = QStringLiteral("/dev/full");
        // The three outputs differ in kind: a line of text, a JSON object and the readings of a
        // monitor. All must end in the same message and code.
        for (const QStringList &arguments : {QStringList{"info", "-p", port}, QStringList{"read", "-p", port, "--json"},
                                             QStringList{"monitor", "-p", port, "--count", "1"}}) {
            const Ctl_run run = ctl(arguments, full);
            QCOMPARE(run.code, 1);
            QCOMPARE(run.err, QStringLiteral("zr57ctl: стандартный вывод не записан: нет места на устройстве\n"));
        }
        // Here standard output is in order and just the trace fails. The run still ends with 1,
        // and the message names the trace's file.
        const Ctl_run trace = ctl({QStringLiteral("info"), QStringLiteral("-p"), port, QStringLiteral("--trace"),
                                   QStringLiteral("/dev/full")});
        QCOMPARE(trace.code, 1);
        QCOMPARE(trace.err, QStringLiteral("zr57ctl: журнал обмена /dev/full не записан: нет места на устройстве\n"));

        const QString log = path(QStringLiteral("pipe.log"));
        // head leaves after two lines, so a later write of the monitor meets a closed pipe.
        // PIPESTATUS belongs to bash and gives the status of the monitor, where $? would give that
        // of head.
        const Ctl_run pipe = run_in_shell(
            program, QStringLiteral("\"$ZR57CTL\" monitor -p %1 --trace %2 | head -2; echo ${PIPESTATUS[0]}").arg(port, log));
        QCOMPARE(pipe.out.split(QLatin1Char('\n')).value(2), QStringLiteral("141"));
        QCOMPARE(pipe.err, QString());
        const QString trace_text = QString::fromUtf8(read_file(log));
        QVERIFY(trace_text.contains(QStringLiteral("→\t10 28 30\tзапрос режима 28h")));
        QVERIFY(trace_text.contains(QStringLiteral("порт закрыт")));
    }

    // Two names of one device are one port, taken once: whatever the
    // second name (the tool's alias, the short form, a link, a path from
    // the working folder), the device is opened once.
    void one_device_under_two_names_data()
    {
        QTest::addColumn<QString>("second"); // "@": the device's path without /dev/; "~": the test's folder
        QTest::newRow("COM1") << "COM1";
        QTest::newRow("short form") << "@";
        QTest::newRow("symbolic link") << "~/names/adapter";
        QTest::newRow("relative path") << "names/adapter";
    }
    void one_device_under_two_names()
    {
        QFETCH(QString, second);
        Simulators s;
        const QString port = s.start();
        // The short form below is made by cutting off the first five characters, which is right
        // only for a path that begins with /dev/.
        QVERIFY(port.startsWith(QStringLiteral("/dev/")));
        QDir(dir_.path()).mkpath(QStringLiteral("names"));
        // The rows share the folder, and QFile::link does not replace a link that exists. The one
        // left by the row before points to another simulator and has to go first.
        QFile::remove(path(QStringLiteral("names/adapter")));
        QVERIFY(QFile::link(port, path(QStringLiteral("names/adapter"))));
        // mid(5) drops "/dev/", so /dev/pts/3 becomes pts/3. COM1 and the relative path hold
        // neither mark and stay as they are.
        second.replace(QLatin1Char('@'), port.mid(5)).replace(QLatin1Char('~'), dir_.path());
        Ctl_setting com1;
        // Tells zr57ctl which device its name COM1 stands for. It is set for all rows, though just
        // the first one uses it.
        com1.environment << QStringLiteral("ZR57_COM1=") + port;
        // The shell changes into the test's folder first, because the relative path names/adapter
        // has a meaning only from there.
        const Ctl_run run = run_in_shell(
            program, QStringLiteral("cd '%1' && \"$ZR57CTL\" info -p %2 -p %3 --json").arg(dir_.path(), port, second),
            com1);
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const QList<QJsonObject> objects = json_lines(run.out);
        // Two -p were given, but one object comes back, and its "device" is the real path, not the
        // second name.
        QCOMPARE(objects.size(), 1);
        QCOMPARE(objects[0][QStringLiteral("device")].toString(), port);
    }

    // read -o into a folder with ports whose paths end alike, and a file
    // name that is no UTF-8.
    void output_files_as_named()
    {
        Simulators s;
        const QString first = s.start();
        const QString second = s.start();
        QDir(dir_.path()).mkpath(QStringLiteral("by-id"));
        QDir(dir_.path()).mkpath(QStringLiteral("by-path"));
        QDir(dir_.path()).mkpath(QStringLiteral("read"));
        // Both links are called adapter. Files named after the last part of the path alone would
        // overwrite each other, so the folder's name has to become part of the file's name.
        QVERIFY(QFile::link(first, path(QStringLiteral("by-id/adapter"))));
        QVERIFY(QFile::link(second, path(QStringLiteral("by-path/adapter"))));
        // -o names an existing folder here, so every port gets a file of its own in it.
        const Ctl_run run = ctl({QStringLiteral("read"), QStringLiteral("-p"), path(QStringLiteral("by-id/adapter")),
                                 QStringLiteral("-p"), path(QStringLiteral("by-path/adapter")), QStringLiteral("-o"),
                                 path(QStringLiteral("read"))});
        QCOMPARE(run.code, 0);
        QStringList files = QDir(path(QStringLiteral("read"))).entryList(QDir::Files);
        // entryList() sorts by name, so the order is fixed. The outer round brackets keep the
        // macro from splitting the list at its comma.
        QCOMPARE(files, (QStringList{QStringLiteral("by-id_adapter.z57"), QStringLiteral("by-path_adapter.z57")}));

        // The byte ff occurs in no UTF-8 text, so the name is made by the shell's $'…' quoting and
        // not passed through a QString. The module is the same as that of by-id_adapter.z57, so
        // cmp must find equal files. The status of the chain is kept in a variable, because the rm
        // after it would hide it.
        const Ctl_run odd = run_in_shell(program, QStringLiteral("cd '%1' && \"$ZR57CTL\" read -p %2 -o $'out\\xff' && "
                                                                 "cmp -s $'out\\xff.z57' read/by-id_adapter.z57; "
                                                                 "status=$?; rm -f $'out\\xff.z57'; exit $status")
                                                      .arg(dir_.path(), first));
        QCOMPARE(odd.code, 0);
    }

    // Every port's object has the same keys for a command, whatever came of
    // it, and a stable code for what went wrong. The replies that cannot be
    // taken (cut short, bytes in front, the reply of another request, the
    // request's own bytes) fail the step; a write, reset or store that went
    // out without its confirmation is told apart ("unconfirmed").
    void json_codes_data()
    {
        QTest::addColumn<QStringList>("sim");       // options; empty: no simulator, the port is `port`
        QTest::addColumn<QStringList>("arguments"); // "PORT" stands for the port
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("outcome"); // "status" of the object
        QTest::addColumn<QString>("message"); // how it begins; empty: not compared
        const QStringList info{"info", "-p", "PORT", "--json"};
        const QStringList read{"read", "-p", "PORT", "--json"};
        const QStringList write{"write", "-p", "PORT", "@", "--verify", "--json"};
        const QStringList write_store{"write", "-p", "PORT", "@", "--store", "--json"};
        const QStringList reset{"reset", "-p", "PORT", "--json"};
        // The rows for a missing device and for a regular file bring their own path; in all others
        // the port is empty and json_codes() starts a simulator with the row's options.
        const QString regular = path(QStringLiteral("regular-file"));
        const QString unconfirmed = QStringLiteral("unconfirmed");
        const QString unfit = QStringLiteral("ответ модуля UX40 неполон или не подходит к запросу");
        write_file(regular, "x");
        QTest::newRow("no device") << QStringList{} << info << path("ttyNONE") << 1 << "device_not_found" << "connect"
                                   << "failed" << "";
        QTest::newRow("no serial port") << QStringList{} << info << regular << 1 << "not_a_serial_port" << "connect"
                                        << "failed" << "";
        QTest::newRow("no module") << QStringList{"--no-module"} << info << "" << 1 << "module_not_found" << "connect"
                                   << "failed" << "";
        QTest::newRow("mode refused") << QStringList{"--mode-unsupported"} << info << "" << 1 << "mode_unsupported"
                                      << "connect" << "failed" << "";
        QTest::newRow("no answer") << QStringList{"--no-answer=1"} << info << "" << 1 << "no_answer" << "connect"
                                   << "failed" << "";
        QTest::newRow("adapter error") << QStringList{"--read-error=2"} << read << "" << 1 << "adapter_error" << "read"
                                       << "failed" << "";
        // The handshake takes four requests, so the fifth reply is the first one that belongs to
        // the reading of the settings.
        QTest::newRow("read cut short") << QStringList{"--split=5"} << read << "" << 1 << "bad_reply" << "read"
                                        << "failed" << "чтение не выполнено: " + unfit;
        // --wrong-for picks the request by its first bytes. The replies have the right form but
        // belong to another request, so they can be told only by comparing them with what was
        // asked.
        QTest::newRow("read of 10 answered by that of 20") << QStringList{"--wrong-reply", "--wrong-for=448010"} << read << "" << 1
                                                           << "bad_reply" << "read" << "failed" << "";
        QTest::newRow("read of 00 answered by that of 20") << QStringList{"--wrong-reply", "--wrong-for=448000"} << read << "" << 1
                                                           << "bad_reply" << "read" << "failed" << "";
        QTest::newRow("write refused") << QStringList{"--write-error=1"} << write << "" << 1 << "adapter_error"
                                       << "write" << "failed" << "запись не выполнена: ";
        // The read-back cut short is a failed line, not a difference.
        QTest::newRow("read-back cut short") << QStringList{"--split=6"} << write << "" << 1 << "bad_reply" << "verify"
                                             << "failed" << "";
        QTest::newRow("module differs") << QStringList{"--corrupt-write=1"} << write << "" << 3 << "verify_differs"
                                        << "verify" << "differs" << "";
        // The byte 55 is put in front of the confirmation. The image was sent, so the outcome is
        // "unconfirmed" and not "failed".
        QTest::newRow("write confirmed behind a stray byte")
            << QStringList{"--stray=5", "--stray-bytes", "55"} << write << "" << 1 << "bad_reply" << "write"
            << unconfirmed << "образ отправлен, подтверждение не получено: " + unfit;
        QTest::newRow("write confirmation split") << QStringList{"--split=5"} << write << "" << 1 << "bad_reply"
                                                  << "write" << unconfirmed << "";
        // This row uses the arguments without --verify, so the store follows the write directly
        // and is request 6.
        QTest::newRow("store confirmation split")
            << QStringList{"--split=6"} << write_store << "" << 1 << "bad_reply" << "store" << unconfirmed
            << "запрос сохранения отправлен, подтверждение не получено: " + unfit;
        QTest::newRow("reset answered by another reply")
            << QStringList{"--wrong-reply", "--wrong-for=4280e2"} << reset << "" << 1 << "bad_reply" << "reset"
            << unconfirmed
            << "запрос сброса отправлен, подтверждение не получено: " + unfit;
        // The open range 5- spoils every reply from the fifth on, so asking for the frequency
        // again does not help either.
        QTest::newRow("every frequency reply split") << QStringList{"--split=5-"} << info << "" << 1 << "bad_reply"
                                                     << "poll" << "failed" << "";
        QTest::newRow("a line that echoes") << QStringList{"--echo"} << info << "" << 1 << "echo" << "connect"
                                            << "failed" << "Линия возвращает посланные байты: модуль UX40 не отвечает";
    }

    void json_codes()
    {
        QFETCH(QStringList, sim);
        QFETCH(QStringList, arguments);
        QFETCH(QString, port);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(QString, stage);
        QFETCH(QString, outcome);
        QFETCH(QString, message);
        Simulators s;
        // Every row also needs a module without faults: the same command is run on it at the end
        // to compare the keys.
        const QString good = s.start();
        if (port.isEmpty())
            port = s.start(sim);
        // Works on a copy, so the arguments keep their marks and can be filled in twice, once for
        // the faulty port and once for the good one.
        auto with = [&arguments, this](const QString &on) {
            QStringList a = arguments;
            a.replaceInStrings(QStringLiteral("PORT"), on);
            a.replaceInStrings(QStringLiteral("@"), sample_file());
            return a;
        };
        const Ctl_run run = ctl(with(port));
        QCOMPARE(run.code, status);
        const QJsonObject o = json_lines(run.out).value(0);
        QCOMPARE(o[QStringLiteral("error")].toString(), error);
        QCOMPARE(o[QStringLiteral("stage")].toString(), stage);
        QCOMPARE(o[QStringLiteral("status")].toString(), outcome);
        QCOMPARE(o[QStringLiteral("ok")].toBool(), false);
        QVERIFY(!o[QStringLiteral("message")].toString().isEmpty());
        // Every text starts with an empty one, so the rows with an empty message pass here; that
        // there is a message at all is checked above.
        QVERIFY2(o[QStringLiteral("message")].toString().startsWith(message),
                 qPrintable(o[QStringLiteral("message")].toString()));

        const QJsonObject done = json_lines(ctl(with(good)).out).value(0);
        QCOMPARE(done[QStringLiteral("ok")].toBool(), true);
        // isNull() is false for a key that is absent. This therefore asks that "error" be written
        // out as null on success too, which the equal keys below depend on.
        QVERIFY(done[QStringLiteral("error")].isNull());
        QCOMPARE(keys_of(o), keys_of(done));
        // The inner filter finds keys that contain this one in any case, the outer one keeps those
        // that match it as a whole. Each key finds itself, so the size is 1; with both Freq and
        // freq present it would be 2.
        for (const QString &key : keys_of(done)) // no two keys that differ only in case
            QCOMPARE(keys_of(done).filter(key, Qt::CaseInsensitive).filter(QRegularExpression(
                         QStringLiteral("^%1$").arg(key), QRegularExpression::CaseInsensitiveOption)).size(),
                     1);
    }

    void trace_logs_frames_and_events()
    {
        Simulators s;
        const QString port = s.start();
        const Ctl_run run = ctl({QStringLiteral("info"), QStringLiteral("-p"), port, QStringLiteral("--trace"),
                                 QStringLiteral("-")});
        QCOMPARE(run.code, 0);
        // The tabs are part of the expected text: they show that the port, the direction, the
        // bytes and the description stand in columns of their own.
        const QString tab = QStringLiteral("\t");
        // An event such as opening the port has a dot in place of the arrow and a dash in place of
        // the bytes. In the version's reply 65 00 is 101, told as 1.01.
        for (const QString &expected :
             {tab + port + tab + QStringLiteral("·\t-\tпорт открыт: ") + port,
              tab + port + tab + QStringLiteral("→\t44 80 28 02 00\tзапрос версии"),
              tab + port + tab + QStringLiteral("←\t44 80 28 02 65 00\tответ: версия 1.01"),
              QStringLiteral("запрос частоты"), QStringLiteral("соединение установлено"), QStringLiteral("порт закрыт")})
            QVERIFY2(run.err.contains(expected), qPrintable(expected));
        // The multiline option lets ^ match at the start of any line, not just of the whole text.
        // The time has thousandths of a second and is followed by a tab.
        QVERIFY(run.err.contains(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\t"),
                                                    QRegularExpression::MultilineOption)));
    }

    void ports_that_cannot_serve_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << path(QStringLiteral("ttyNONE")) << "устройство не найдено";
        const QString regular = path(QStringLiteral("regular-file"));
        // The file has to exist, otherwise this row would meet the same "not found" as the one
        // before.
        write_file(regular, "x");
        QTest::newRow("regular file") << regular << "не последовательный порт (не терминал)";
        // /dev/null is a character device, unlike the regular file, but no terminal either, and it
        // gets a message of its own.
        QTest::newRow("not a terminal") << "/dev/null" << "устройство не открывается: не терминал";
    }

    void ports_that_cannot_serve()
    {
        QFETCH(QString, port);
        QFETCH(QString, message);
        Simulators s;
        const QString good = s.start();
        // The bad port comes first on the command line, so the good one must be read although a
        // failure came before it. -o names the test's folder.
        const Ctl_run run = ctl({QStringLiteral("read"), QStringLiteral("-p"), port, QStringLiteral("-p"), good,
                                 QStringLiteral("-o"), path(QStringLiteral("."))});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.startsWith(port + QStringLiteral(": ")) && run.err.contains(message), qPrintable(run.err));
        // The good port's result is reported as usual, while the exit code 1 tells of the other
        // one.
        QVERIFY(run.out.contains(good + QStringLiteral(": настройки прочитаны и записаны")));
    }

    // Nothing half-done is reported as done, and no file is left behind.
    void module_stops_answering()
    {
        Simulators s;
        // The fifth request is the write: four of the handshake come first.
        const QString mid_write = s.start({QStringLiteral("--no-answer=5")});
        const Ctl_run write = ctl({QStringLiteral("write"), QStringLiteral("-p"), mid_write, sample_file()});
        QCOMPARE(write.code, 1);
        // The handshake went well, but a write without its confirmation may not appear on standard
        // output as done.
        QVERIFY(write.out.isEmpty());
        // The frame went out: whether the module took it is not known.
        QCOMPARE(write.err, QStringLiteral("%1: образ отправлен, подтверждение не получено: Нет ответа от модуля "
                                           "UX40\n")
                                .arg(mid_write));

        const QString reading = s.start({QStringLiteral("--read-error=2")}); // the first read is the version
        const QString file = path(QStringLiteral("never.z57"));
        const Ctl_run read = ctl({QStringLiteral("read"), QStringLiteral("-p"), reading, QStringLiteral("-o"), file});
        QCOMPARE(read.code, 1);
        QVERIFY2(read.err.startsWith(reading + QStringLiteral(": чтение не выполнено: ")), qPrintable(read.err));
        // The name is used by no other test, so a file found here could only come from the reading
        // that failed.
        QVERIFY(!QFile::exists(file));
    }
};

// A single TestZr57ctlLink is made and its private slots are run in the order of their
// declaration, each with the rows of its _data slot where there is one. The class with Q_OBJECT
// stands in this source and not in a header, so the moc output has to be included after it.
QTEST_MAIN(TestZr57ctlLink)
#include "test_zr57ctl_link.moc"
