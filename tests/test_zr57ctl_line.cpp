// zr57ctl on a production line, against ux40-sim over pseudo-terminals: a
// plan giving each port its own values, the report that keeps what was
// done (also with two programs appending at once), retries after failures
// of the line, and plans refused before any port opens. Every run has a
// limit of a minute; nothing depends on how fast the machine is.
#include "settings/settings_file.h"
#include "support/files.h"
#include "support/pseudo_terminal.h"
#include "support/sample_record.h"
#include "support/ux40_simulator.h"
#include "support/zr57ctl_run.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

const QString program = QStringLiteral(ZR57CTL_PROGRAM);
const QString sim_program = QStringLiteral(UX40_SIM_PROGRAM);

Ctl_run ctl(const QStringList &arguments)
{
    return run_zr57ctl(program, arguments);
}

QList<QJsonObject> json_lines(const QByteArray &text)
{
    QList<QJsonObject> objects;
    for (const QByteArray &line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            qWarning("not a JSON line: %s", line.constData());
        objects << doc.object();
    }
    return objects;
}

int setting(const QString &port, const char *name)
{
    const Ctl_run read = ctl({QStringLiteral("read"), QStringLiteral("-p"), port, QStringLiteral("--json")});
    return json_lines(read.out.toUtf8()).value(0)[QStringLiteral("settings")][QLatin1StringView(name)].toInt(-1);
}

struct Simulators : Ux40Simulators {
    Simulators() : Ux40Simulators(sim_program) {}
};

// zr57ctl started in the background, for a test that acts while it runs.
struct Background_ctl {
    QProcess process;
    QByteArray err;

    explicit Background_ctl(const QStringList &arguments) { process.start(program, arguments); }
    ~Background_ctl()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    // Waits until its standard error holds `text`; false when it did not
    // come.
    bool said(const QString &text)
    {
        QElapsedTimer clock;
        clock.start();
        while (!QString::fromUtf8(err).contains(text) && clock.elapsed() < 30'000
               && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(100);
            err += process.readAllStandardError();
        }
        err += process.readAllStandardError();
        return QString::fromUtf8(err).contains(text);
    }
    void send(int signal) const { ::kill(static_cast<pid_t>(process.processId()), signal); }
};

} // namespace

class TestZr57ctlLine : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }
    QString sample_file()
    {
        QString file = path(QStringLiteral("line.z57"));
        Settings_struct record = sample_record();
        if (!write_settings_file(file, record))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }
    QString plan_file(const QString &name, const QString &text)
    {
        QString file = path(name);
        write_file(file, text.toUtf8());
        return file;
    }

private slots:
    // Four fixtures with their own numbers and addresses, one of them
    // without its module: the three others are written and verified with
    // their own values, and the report keeps all four.
    void plan_gives_each_port_its_values()
    {
        Simulators s;
        QStringList ports;
        for (int i = 0; i < 4; ++i)
            ports << s.start(i == 1 ? QStringList{QStringLiteral("--no-module")} : QStringList{});
        QString text = QStringLiteral("port;Number_board;rs485_adres\r\n");
        for (int i = 3; i >= 0; --i) // any order in the file
            text += QStringLiteral("%1;%2;%3\r\n").arg(ports[i]).arg(101 + i).arg(201 + i);
        const QString plan = plan_file(QStringLiteral("four.csv"), text);
        const QString report = path(QStringLiteral("four.jsonl"));

        const Ctl_run run = ctl({QStringLiteral("write"), sample_file(), QStringLiteral("--plan"), plan,
                                 QStringLiteral("--set"), QStringLiteral("LED_bright=3"), QStringLiteral("--verify"),
                                 QStringLiteral("--store"), QStringLiteral("--report"), report});
        QCOMPARE(run.code, 1);
        QCOMPARE(run.err, QStringLiteral("%1: Модуль ЖР57 не обнаружен.\n").arg(ports[1]));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(run.out.contains(ports[i] + QStringLiteral(": настройки записаны, проверены")), i != 1);
            if (i == 1)
                continue;
            QCOMPARE(setting(ports[i], "Number_board"), 101 + i);
            QCOMPARE(setting(ports[i], "RS485_adres"), 201 + i);
            QCOMPARE(setting(ports[i], "LED_bright"), 3); // --set for all
        }

        const QList<QJsonObject> lines = json_lines(read_file(report));
        QCOMPARE(lines.size(), 4);
        // The report is in the ports' natural order, which is not the order
        // the simulators started in when a lower device number was free.
        const auto line_of = [&lines](const QString &port) {
            for (const QJsonObject &line : lines)
                if (line[QStringLiteral("port")].toString() == port)
                    return line;
            return QJsonObject();
        };
        for (int i = 0; i < 4; ++i) {
            const QJsonObject o = line_of(ports[i]);
            QCOMPARE(o[QStringLiteral("port")].toString(), ports[i]);
            QCOMPARE(o[QStringLiteral("device")].toString(), ports[i]);
            QCOMPARE(o[QStringLiteral("command")].toString(), QStringLiteral("write"));
            QCOMPARE(o[QStringLiteral("fields")][QStringLiteral("Number_board")].toInt(), 101 + i);
            QCOMPARE(o[QStringLiteral("fields")][QStringLiteral("RS485_adres")].toInt(), 201 + i);
            QCOMPARE(o[QStringLiteral("ok")].toBool(), i != 1);
            QCOMPARE(o[QStringLiteral("verified")].toBool(), i != 1);
            QCOMPARE(o[QStringLiteral("stored")].toBool(), i != 1);
            QCOMPARE(o[QStringLiteral("error")].toString(), i == 1 ? QStringLiteral("module_not_found") : QString());
            QCOMPARE(o[QStringLiteral("version")].toString(), i == 1 ? QString() : QStringLiteral("1.01"));
            QCOMPARE(o[QStringLiteral("attempts")].toArray().size(), 1);
            QVERIFY(!o[QStringLiteral("host")].toString().isEmpty());
            QVERIFY(o.contains(QStringLiteral("serial"))); // null: a pseudo-terminal has none
            const QDateTime time = QDateTime::fromString(o[QStringLiteral("time")].toString(), Qt::ISODateWithMs);
            QVERIFY(time.isValid() && time.timeSpec() != Qt::LocalTime);
        }
    }

    // Plans that cannot be used end the run with 2, naming the row and the
    // field, before any port is opened.
    void bad_plans_open_no_port_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("rows"); // %1, %2: the two ports
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        const QStringList good{QStringLiteral("%1,11"), QStringLiteral("%2,12")};
        QTest::newRow("unknown port column") << QStringLiteral("device,Number_board") << good << QStringList{}
                                             << QStringLiteral("строка 1: первый столбец должен называться port");
        QTest::newRow("unknown field") << QStringLiteral("port,Number_boards") << good << QStringList{}
                                       << QStringLiteral("строка 1: нет поля «Number_boards»");
        QTest::newRow("bad value in row 3")
            << QStringLiteral("port,Number_board") << QStringList{QStringLiteral("%1,11"), QStringLiteral("%2,x")}
            << QStringList{} << QStringLiteral("строка 3, поле Number_board («Номер модуля (тип модуля)»): «x»: ");
        QTest::newRow("duplicate port")
            << QStringLiteral("port,Number_board") << QStringList{QStringLiteral("%1,11"), QStringLiteral("%1,12")}
            << QStringList{} << QStringLiteral("строка 3: порт %1 уже задан в строке 2");
        QTest::newRow("field in --set too") << QStringLiteral("port,Number_board") << good
                                            << QStringList{QStringLiteral("--set"), QStringLiteral("number_board=3")}
                                            << QStringLiteral("поле Number_board («Номер модуля (тип модуля)») задано и в --set");
        QTest::newRow("-p port not in the plan")
            << QStringLiteral("port,Number_board") << QStringList{QStringLiteral("%1,11")}
            << QStringList{QStringLiteral("-p"), QStringLiteral("%2"), QStringLiteral("-p"), QStringLiteral("%1")}
            << QStringLiteral("-p %2: в плане");
    }
    void bad_plans_open_no_port()
    {
        QFETCH(QString, header);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        Simulators s;
        const QString a = s.start();
        const QString b = s.start();
        auto ports = [&a, &b](QString text) {
            return text.replace(QStringLiteral("%1"), a).replace(QStringLiteral("%2"), b);
        };
        const QString plan = plan_file(QStringLiteral("bad.csv"), ports((QStringList{header} + rows).join(QLatin1Char('\n'))));
        const QString trace = path(QStringLiteral("bad.trace"));
        QFile::remove(trace);
        QStringList arguments{QStringLiteral("write"), sample_file(), QStringLiteral("--plan"), plan,
                              QStringLiteral("--trace"), trace};
        for (const QString &option : std::as_const(options))
            arguments << ports(option);
        const Ctl_run run = ctl(arguments);
        QCOMPARE(run.code, 2);
        QVERIFY2(run.err.contains(ports(message)), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        // No port was opened, and no frame went out: the trace the program
        // has left says so, and the simulators have logged none.
        const QString traced = QString::fromUtf8(read_file(trace));
        QVERIFY2(!traced.contains(QStringLiteral("порт открыт")) && !traced.contains(QStringLiteral("→")),
                 qPrintable(traced));
        QVERIFY(!s.any_frame());
    }

    // A first attempt that the line fails is made good by the second; both
    // are in the report and in the trace. A refusal by the adapter and a
    // verify difference are no failure of the line: they are not retried.
    void retries_after_a_failure_of_the_line()
    {
        Simulators s;
        const QString silent_once = s.start({QStringLiteral("--no-answer=1")});
        const QString missing_once = s.start({QStringLiteral("--no-module=1")});
        const QString report = path(QStringLiteral("retries.jsonl"));
        const QString trace = path(QStringLiteral("retries.trace"));
        const Ctl_run run = ctl({QStringLiteral("write"), sample_file(), QStringLiteral("-p"), silent_once,
                                 QStringLiteral("-p"), missing_once, QStringLiteral("--verify"), QStringLiteral("--retries"),
                                 QStringLiteral("2"), QStringLiteral("--report"), report, QStringLiteral("--trace"), trace});
        QCOMPARE(run.code, 0);
        // A port's line goes in as the port ends: found by its port.
        const QList<QJsonObject> lines = json_lines(read_file(report));
        QCOMPARE(lines.size(), 2);
        const QMap<QString, QString> first_codes{{silent_once, QStringLiteral("no_answer")},
                                                 {missing_once, QStringLiteral("module_not_found")}};
        for (const QJsonObject &line : lines) {
            QCOMPARE(line[QStringLiteral("ok")].toBool(), true);
            const QJsonArray attempts = line[QStringLiteral("attempts")].toArray();
            QCOMPARE(attempts.size(), 2);
            QCOMPARE(attempts[0][QStringLiteral("error")].toString(),
                     first_codes.value(line[QStringLiteral("port")].toString()));
            QCOMPARE(attempts[1][QStringLiteral("status")].toString(), QStringLiteral("done"));
        }
        QCOMPARE(QString::fromUtf8(read_file(trace)).count(QStringLiteral("попытка 2 из 3")), 2);

        // Not the line's fault: one attempt only.
        const QString refusing = s.start({QStringLiteral("--write-error")});
        const QString corrupting = s.start({QStringLiteral("--corrupt-write")});
        const QString refused_report = path(QStringLiteral("refused.jsonl"));
        const Ctl_run refused = ctl({QStringLiteral("write"), sample_file(), QStringLiteral("-p"), refusing,
                                     QStringLiteral("-p"), corrupting, QStringLiteral("--verify"),
                                     QStringLiteral("--retries"), QStringLiteral("2"), QStringLiteral("--report"),
                                     refused_report});
        QCOMPARE(refused.code, 1);
        const QList<QJsonObject> refused_lines = json_lines(read_file(refused_report));
        QCOMPARE(refused_lines.size(), 2);
        for (const QJsonObject &o : refused_lines) {
            QCOMPARE(o[QStringLiteral("attempts")].toArray().size(), 1);
            QCOMPARE(o[QStringLiteral("status")].toString(),
                     o[QStringLiteral("port")].toString() == corrupting ? QStringLiteral("differs")
                                                                       : QStringLiteral("failed"));
        }
    }

    // Two programs appending to one report at once: every line whole, none
    // lost.
    void two_programs_append_to_one_report()
    {
        Simulators s;
        QStringList ports;
        for (int i = 0; i < 4; ++i)
            ports << s.start();
        const QString report = path(QStringLiteral("shared.jsonl"));
        const QString file = sample_file();
        constexpr int rounds = 3;
        for (int round = 0; round < rounds; ++round) {
            QProcess first;
            QProcess second;
            first.start(program, {QStringLiteral("info"), QStringLiteral("-p"), ports[0], QStringLiteral("-p"), ports[1],
                                  QStringLiteral("--report"), report});
            second.start(program, {QStringLiteral("write"), file, QStringLiteral("-p"), ports[2], QStringLiteral("-p"),
                                   ports[3], QStringLiteral("--report"), report});
            QVERIFY(first.waitForFinished(60'000));
            QVERIFY(second.waitForFinished(60'000));
            QCOMPARE(first.exitCode(), 0);
            QCOMPARE(second.exitCode(), 0);
        }
        const QByteArray bytes = read_file(report);
        QVERIFY(bytes.endsWith('\n'));
        const QList<QJsonObject> lines = json_lines(bytes);
        QCOMPARE(lines.size(), 4 * rounds);
        QMap<QString, int> per_port;
        for (const QJsonObject &o : lines) {
            QVERIFY(o[QStringLiteral("ok")].toBool()); // a whole line parses
            ++per_port[o[QStringLiteral("port")].toString()];
        }
        for (const QString &port : std::as_const(ports))
            QCOMPARE(per_port.value(port), rounds);
    }

    // write --dry-run connects and reads, shows what a write would change
    // and sends no write frame; 3 when something would change.
    void dry_run_writes_nothing()
    {
        Simulators s;
        const QString fresh = s.start();
        const QString same = s.start();
        QCOMPARE(ctl({QStringLiteral("write"), sample_file(), QStringLiteral("-p"), same}).code, 0);
        // Each run has had the answers to its frames when it ends, and the
        // simulator logs a frame before it answers it.
        auto write_frames = [&s] {
            int frames = 0;
            for (const auto &sim : s.sims)
                frames += static_cast<int>(sim->log().count(QStringLiteral(" rx 42 ")));
            return frames;
        };
        const int before = write_frames();
        QCOMPARE(before, 1);

        const Ctl_run run = ctl({QStringLiteral("write"), sample_file(), QStringLiteral("-p"), same, QStringLiteral("-p"),
                                 fresh, QStringLiteral("--dry-run")});
        QCOMPARE(run.code, 3);
        QCOMPARE(run.err, QString());
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(lines.contains(same + QStringLiteral(": запись ничего не изменила бы")));
        QVERIFY(lines.contains(fresh + QStringLiteral(": запись изменила бы (поле, подпись, сейчас в модуле, будет записано):")));
        QVERIFY(std::any_of(lines.begin(), lines.end(), [&fresh](const QString &line) {
            return line.startsWith(fresh + QStringLiteral(": Number_board\t")) && line.contains(QStringLiteral("057"))
                && line.contains(QStringLiteral("019"));
        }));
        for (const QString &line : lines) // several ports: each line names its own
            QVERIFY2(line.startsWith(same + QStringLiteral(": ")) || line.startsWith(fresh + QStringLiteral(": ")),
                     qPrintable(line));
        QCOMPARE(write_frames(), before);
        QCOMPARE(setting(fresh, "Number_board"), 57);

        // The report tells a dry run from a write.
        const QString report = path(QStringLiteral("dry.jsonl"));
        QCOMPARE(ctl({QStringLiteral("write"), sample_file(), QStringLiteral("-p"), fresh, QStringLiteral("--dry-run"),
                      QStringLiteral("--report"), report})
                     .code,
                 3);
        const QJsonObject line = json_lines(read_file(report)).value(0);
        QCOMPARE(line[QStringLiteral("dry_run")].toBool(), true);
        QCOMPARE(line[QStringLiteral("error")].toString(), QStringLiteral("would_change"));

        // Nothing to change: 0; -q prints nothing for what went well.
        const Ctl_run quiet = ctl({QStringLiteral("write"), sample_file(), QStringLiteral("-p"), same,
                                   QStringLiteral("--dry-run"), QStringLiteral("-q")});
        QCOMPARE(quiet.code, 0);
        QCOMPARE(quiet.out, QString());
    }

    // --timeout: a slow adapter is waited for, or given up on sooner.
    void timeout_sets_the_wait_for_a_reply()
    {
        Simulators s;
        const QString slow = s.start({QStringLiteral("--turnaround"), QStringLiteral("1200")});
        const Ctl_run patient = ctl({QStringLiteral("info"), QStringLiteral("-p"), slow, QStringLiteral("--timeout"),
                                     QStringLiteral("5000")});
        QCOMPARE(patient.code, 0);
        const Ctl_run impatient = ctl({QStringLiteral("info"), QStringLiteral("-p"), slow, QStringLiteral("--timeout"),
                                       QStringLiteral("300"), QStringLiteral("--json")});
        QCOMPARE(impatient.code, 1);
        QCOMPARE(json_lines(impatient.out.toUtf8()).value(0)[QStringLiteral("error")].toString(),
                 QStringLiteral("no_answer"));
    }

    // "-" reads a settings file from standard input, -o - writes one to
    // standard output: a module copied to another through a pipe.
    void settings_through_a_pipe()
    {
        Simulators s;
        const QString from = s.start();
        const QString to = s.start();
        QCOMPARE(ctl({QStringLiteral("write"), sample_file(), QStringLiteral("-p"), from}).code, 0);
        const Ctl_run copy = run_in_shell(program, QStringLiteral("\"$ZR57CTL\" read -p %1 -o - | \"$ZR57CTL\" write - -p %2 "
                                                                  "--verify").arg(from, to));
        QCOMPARE(copy.code, 0);
        QCOMPARE(copy.out, QStringLiteral("%1: настройки записаны, проверены\n").arg(to));
        QCOMPARE(setting(to, "Number_board"), 19);
        const Ctl_run damaged = run_in_shell(program, QStringLiteral("echo 1 | \"$ZR57CTL\" show -"));
        QCOMPARE(damaged.code, 2);
    }

    // One ux40-sim serving several lines (--lines), each module its own: a
    // plan's values land on their own lines.
    void one_simulator_serves_many_lines()
    {
        QProcess sim;
        sim.start(sim_program, {QStringLiteral("--lines"), QStringLiteral("3")});
        QStringList ports;
        while (ports.size() < 3 && sim.waitForReadyRead(10'000))
            while (sim.canReadLine())
                ports << QString::fromUtf8(sim.readLine()).trimmed();
        QCOMPARE(ports.size(), 3);
        QString text = QStringLiteral("port,Number_board\n");
        for (int i = 0; i < 3; ++i)
            text += QStringLiteral("%1,%2\n").arg(ports[i]).arg(31 + i);
        const Ctl_run run = ctl({QStringLiteral("write"), sample_file(), QStringLiteral("--plan"),
                                 plan_file(QStringLiteral("three.csv"), text), QStringLiteral("--verify")});
        QCOMPARE(run.code, 0);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(setting(ports[i], "Number_board"), 31 + i);
        sim.terminate();
        QVERIFY(sim.waitForFinished(10'000));
        QCOMPARE(sim.exitCode(), 0);
    }

    // A port's line is in the report as soon as the port has ended: a run
    // killed while another port still waits keeps it.
    void report_line_as_each_port_ends()
    {
        Simulators s;
        const QString done = s.start();
        PseudoTerminal silent; // a line nobody answers on, waited for long
        QVERIFY(silent.ok());
        const QString report = path(QStringLiteral("killed.jsonl"));
        QFile::remove(report);
        Background_ctl run({QStringLiteral("info"), QStringLiteral("-p"), done, QStringLiteral("-p"),
                            silent.slave_path(), QStringLiteral("--timeout"), QStringLiteral("600000"),
                            QStringLiteral("--report"), report});
        QTRY_VERIFY_WITH_TIMEOUT(read_file(report).endsWith('\n'), 30'000);
        QCOMPARE(run.process.state(), QProcess::Running);
        run.send(SIGKILL);
        QVERIFY(run.process.waitForFinished(30'000));
        const QList<QJsonObject> lines = json_lines(read_file(report));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0][QStringLiteral("port")].toString(), done);
        QCOMPARE(lines[0][QStringLiteral("ok")].toBool(), true);
    }

    // Another program holds the report's lock: zr57ctl says that it waits;
    // the line goes in once the lock is free, and Ctrl+C ends the wait (the
    // line not written named).
    void report_lock_wait_is_said_and_ends_data()
    {
        QTest::addColumn<bool>("ctrl_c");
        QTest::newRow("lock released") << false;
        QTest::newRow("Ctrl+C") << true;
    }
    void report_lock_wait_is_said_and_ends()
    {
        QFETCH(bool, ctrl_c);
        Simulators s;
        const QString port = s.start();
        const QString report = path(QStringLiteral("locked.jsonl"));
        QFile::remove(report);
        Held_lock other(report);
        Background_ctl run({QStringLiteral("info"), QStringLiteral("-p"), port, QStringLiteral("--report"), report});
        QVERIFY2(run.said(QStringLiteral("отчёт %1 занят другой программой: жду").arg(report)), run.err.constData());
        if (ctrl_c)
            run.send(SIGINT);
        else
            other.release();
        QVERIFY(run.process.waitForFinished(30'000));
        run.err += run.process.readAllStandardError();
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        if (ctrl_c) {
            QCOMPARE(run.process.exitCode(), 130);
            QVERIFY2(run.err.contains(QStringLiteral("отчёт %1 не записан: ожидание прервано (нет строк портов %2)")
                                          .arg(report, port)
                                          .toUtf8()),
                     run.err.constData());
            QCOMPARE(read_file(report), QByteArray());
        } else {
            QCOMPARE(run.process.exitCode(), 0);
            QCOMPARE(json_lines(read_file(report)).size(), 1);
        }
    }

    // A report that cannot be written fails the run once the modules are
    // done, and says so.
    void report_not_written_fails_the_run()
    {
        Simulators s;
        const QString port = s.start();
        const Ctl_run run = ctl({QStringLiteral("write"), sample_file(), QStringLiteral("-p"), port, QStringLiteral("--set"),
                                 QStringLiteral("Number_board=77"), QStringLiteral("--report"), QStringLiteral("/dev/full")});
        QCOMPARE(run.code, 1);
        QCOMPARE(run.out, QStringLiteral("%1: настройки записаны\n").arg(port));
        QVERIFY2(run.err.startsWith(QStringLiteral("zr57ctl: отчёт /dev/full не записан: ")), qPrintable(run.err));
        QCOMPARE(setting(port, "Number_board"), 77);
    }
};

QTEST_GUILESS_MAIN(TestZr57ctlLine)
#include "test_zr57ctl_line.moc"
