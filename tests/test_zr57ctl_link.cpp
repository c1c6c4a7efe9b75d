// zr57ctl against the ux40-sim program over pseudo-terminals: every command
// that talks to a module, several ports at once, faults of the module and
// the line, and Ctrl+C. Every run has a limit of a minute; nothing depends on
// how fast the machine is.
#include "settings/settings_file.h"
#include "support/files.h"
#include "support/sample_record.h"
#include "support/ux40_simulator.h"
#include "support/zr57ctl_run.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <memory>
#include <vector>

namespace {

const QString program = QStringLiteral(ZR57CTL_PROGRAM);
const QString sim_program = QStringLiteral(UX40_SIM_PROGRAM);

Ctl_run ctl(const QStringList &arguments)
{
    return run_zr57ctl(program, arguments);
}

QList<QJsonObject> json_lines(const QString &out)
{
    QList<QJsonObject> objects;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        objects << QJsonDocument::fromJson(line.toUtf8()).object();
    return objects;
}

int field(const QJsonObject &o, const char *name)
{
    return o[QStringLiteral("settings")][QLatin1StringView(name)].toInt();
}

// Simulators that end with the test.
struct Simulators {
    std::vector<std::unique_ptr<Ux40Simulator>> sims;

    QString start(const QStringList &options = {})
    {
        sims.push_back(std::make_unique<Ux40Simulator>(sim_program));
        QString device = sims.back()->start(options);
        if (device.isEmpty())
            qFatal("ux40-sim did not start");
        return device;
    }
};

} // namespace

class TestZr57ctlLink : public QObject {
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

private slots:
    void info_tells_version_can_and_frequency()
    {
        Simulators s;
        const QString port = s.start({QStringLiteral("--rpm"), QStringLiteral("1200"), QStringLiteral("--rpm-swing"),
                                      QStringLiteral("0")});
        const Ctl_run run = ctl({QStringLiteral("info"), QStringLiteral("-p"), port});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out, QStringLiteral("%1: версия ПО 1.01, CAN2.0B поддерживается, измеренная частота 1200\n").arg(port));

        const QString no_can = s.start({QStringLiteral("--no-can")});
        const Ctl_run json = ctl({QStringLiteral("info"), QStringLiteral("-p"), no_can, QStringLiteral("--json")});
        QCOMPARE(json.code, 0);
        const QJsonObject o = json_lines(json.out).value(0);
        QCOMPARE(o[QStringLiteral("Version")].toInt(), 100);
        QCOMPARE(o[QStringLiteral("can")].toBool(), false);
        QCOMPARE(o[QStringLiteral("ok")].toBool(), true);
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
        QVERIFY(shown.out.contains(QRegularExpression(QStringLiteral("Номер модуля \\(тип модуля\\) +057 +Number_board"))));

        QDir(path(QStringLiteral("out"))).mkpath(QStringLiteral("."));
        const QString file = path(QStringLiteral("out/module"));
        const Ctl_run saved = ctl({QStringLiteral("read"), QStringLiteral("-p"), port, QStringLiteral("-o"), file});
        QCOMPARE(saved.code, 0);
        QVERIFY(saved.out.contains(file + QStringLiteral(".z57"))); // the window's rule for the name
        QCOMPARE(QDir(path(QStringLiteral("out"))).entryList(QDir::Files), QStringList{QStringLiteral("module.z57")});
        const Ctl_run again = ctl({QStringLiteral("show"), file + QStringLiteral(".z57")});
        QCOMPARE(again.code, 0);
        QVERIFY(shown.out.contains(again.out.section(QLatin1Char('\n'), 1, 1))); // same texts

        // A file that cannot be written fails the port, whatever stood
        // under its name before (here a pipe, which is never written to).
        const QString pipe = path(QStringLiteral("out/pipe.z57"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        for (const bool json : {false, true}) {
            QStringList arguments{QStringLiteral("read"), QStringLiteral("-p"), port, QStringLiteral("-o"), pipe};
            if (json)
                arguments << QStringLiteral("--json");
            const Ctl_run refused = ctl(arguments);
            QCOMPARE(refused.code, 1);
            QVERIFY(refused.out.contains(json ? QStringLiteral("\"ok\":false") : QString()));
            QVERIFY(json || refused.err.contains(QStringLiteral("файл %1 не записан: ").arg(pipe)));
        }
    }

    // The production line: a file, a number of its own, written, checked,
    // stored; the module still holds it after a restart.
    void write_set_verify_store_survives_a_restart()
    {
        Simulators s;
        const QString nvram = path(QStringLiteral("nvram.z57"));
        const QStringList options{QStringLiteral("--nvram"), nvram};
        const QString port = s.start(options);
        const Ctl_run run = ctl({QStringLiteral("write"), QStringLiteral("-p"), port, sample_file(),
                                 QStringLiteral("--set"), QStringLiteral("Number_board=017"), QStringLiteral("--set"),
                                 QStringLiteral("RS485_adres=23"), QStringLiteral("--verify"), QStringLiteral("--store")});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out,
                 QStringLiteral("%1: настройки записаны, проверены, сохранены в энергонезависимой памяти\n").arg(port));
        s.sims.clear(); // the module is switched off

        const QString again = s.start(options);
        const Ctl_run read = ctl({QStringLiteral("read"), QStringLiteral("-p"), again, QStringLiteral("--json")});
        QCOMPARE(read.code, 0);
        const QJsonObject o = json_lines(read.out).value(0);
        QCOMPARE(field(o, "Number_board"), 17);
        QCOMPARE(field(o, "RS485_adres"), 23);
        QCOMPARE(field(o, "CAN_Number_modul"), 65535);
        QCOMPARE(o[QStringLiteral("shown")][QStringLiteral("Number_board")].toString(), QStringLiteral("017"));
    }

    void reset_drops_what_store_did_not_keep()
    {
        Simulators s;
        const QString port = s.start();
        QCOMPARE(ctl({QStringLiteral("write"), QStringLiteral("-p"), port, sample_file()}).code, 0);
        const Ctl_run reset = ctl({QStringLiteral("reset"), QStringLiteral("-p"), port});
        QCOMPARE(reset.code, 0);
        QCOMPARE(reset.out, QStringLiteral("%1: модуль сброшен\n").arg(port));
        QCOMPARE(field(json_lines(ctl({"read", "-p", port, "--json"}).out).value(0), "Number_board"), 57);

        QCOMPARE(ctl({QStringLiteral("write"), QStringLiteral("-p"), port, sample_file()}).code, 0);
        const Ctl_run store = ctl({QStringLiteral("store"), QStringLiteral("-p"), port});
        QCOMPARE(store.code, 0);
        QCOMPARE(store.out, QStringLiteral("%1: настройки сохранены в энергонезависимой памяти\n").arg(port));
        QCOMPARE(ctl({QStringLiteral("reset"), QStringLiteral("-p"), port}).code, 0);
        QCOMPARE(field(json_lines(ctl({"read", "-p", port, "--json"}).out).value(0), "Number_board"), 19);
    }

    void verify_catches_a_module_that_did_not_take_the_write()
    {
        Simulators s;
        const QString nvram = path(QStringLiteral("untouched.z57"));
        const QString port = s.start({QStringLiteral("--corrupt-write=1"), QStringLiteral("--nvram"), nvram});
        const Ctl_run run = ctl({QStringLiteral("write"), QStringLiteral("-p"), port, sample_file(),
                                 QStringLiteral("--verify"), QStringLiteral("--store")});
        QCOMPARE(run.code, 3);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(QStringLiteral("RS485_set_param\t«Разрешить изменение парметров по интерф. RS485»")),
                 qPrintable(run.err));
        QVERIFY(!QFile::exists(nvram)); // nothing was stored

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
            ports << s.start(i == 2 ? QStringList{QStringLiteral("--no-module")} : QStringList{});
            arguments << QStringLiteral("-p") << ports.constLast();
        }
        const Ctl_run run = ctl(arguments);
        QCOMPARE(run.code, 1);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(run.out.contains(ports[i] + QStringLiteral(": настройки записаны, проверены")), i != 2);
        QCOMPARE(run.err, QStringLiteral("%1: Модуль ЖР57 не обнаружен.\n").arg(ports[2]));

        const Ctl_run json = ctl(arguments << QStringLiteral("--json"));
        QCOMPARE(json.code, 1);
        const QList<QJsonObject> objects = json_lines(json.out);
        QCOMPARE(objects.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(objects[i][QStringLiteral("port")].toString(), ports[i]);
            QCOMPARE(objects[i][QStringLiteral("ok")].toBool(), i != 2);
        }
    }

    void monitor_counts_and_stops()
    {
        Simulators s;
        const QString port = s.start();
        const Ctl_run run = ctl({QStringLiteral("monitor"), QStringLiteral("-p"), port, QStringLiteral("--count"),
                                 QStringLiteral("3"), QStringLiteral("--csv")});
        QCOMPARE(run.code, 0);
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("время,порт,частота"));
        QVERIFY(lines[3].contains(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT[0-9:.]+,%1,\\d+$")
                                                         .arg(QRegularExpression::escape(port)))));
    }

    void ctrl_c_closes_every_port()
    {
        Simulators s;
        const QString port = s.start();
        QProcess monitor;
        monitor.start(program, {QStringLiteral("monitor"), QStringLiteral("-p"), port, QStringLiteral("--trace"),
                                path(QStringLiteral("trace.log"))});
        QVERIFY(monitor.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(monitor.canReadLine(), 30'000);

        // Held: a second program cannot open the port.
        const Ctl_run busy = ctl({QStringLiteral("info"), QStringLiteral("-p"), port});
        QCOMPARE(busy.code, 1);
        QVERIFY2(busy.err.startsWith(port + QStringLiteral(": Can't open specified device")), qPrintable(busy.err));

        ::kill(static_cast<pid_t>(monitor.processId()), SIGINT);
        QVERIFY(monitor.waitForFinished(30'000));
        QCOMPARE(monitor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(monitor.exitCode(), 130);
        QVERIFY(read_file(path(QStringLiteral("trace.log"))).contains("порт закрыт"));
        QCOMPARE(ctl({QStringLiteral("info"), QStringLiteral("-p"), port}).code, 0); // free again
    }

    void trace_logs_frames_and_events()
    {
        Simulators s;
        const QString port = s.start();
        const Ctl_run run = ctl({QStringLiteral("info"), QStringLiteral("-p"), port, QStringLiteral("--trace"),
                                 QStringLiteral("-")});
        QCOMPARE(run.code, 0);
        const QString tab = QStringLiteral("\t");
        for (const QString &expected :
             {tab + port + tab + QStringLiteral("·\t-\tпорт открыт: ") + port,
              tab + port + tab + QStringLiteral("→\t44 80 28 02 00\tзапрос версии"),
              tab + port + tab + QStringLiteral("←\t44 80 28 02 65 00\tответ: версия 1.01"),
              QStringLiteral("запрос частоты"), QStringLiteral("соединение установлено"), QStringLiteral("порт закрыт")})
            QVERIFY2(run.err.contains(expected), qPrintable(expected));
        QVERIFY(run.err.contains(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\t"),
                                                    QRegularExpression::MultilineOption)));
    }

    void ports_that_cannot_serve_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << path(QStringLiteral("ttyNONE")) << "Specified device not found";
        const QString regular = path(QStringLiteral("regular-file"));
        write_file(regular, "x");
        QTest::newRow("regular file") << regular << "не является последовательным портом";
        QTest::newRow("not a terminal") << "/dev/null" << "Can't";
    }

    void ports_that_cannot_serve()
    {
        QFETCH(QString, port);
        QFETCH(QString, message);
        Simulators s;
        const QString good = s.start();
        const Ctl_run run = ctl({QStringLiteral("read"), QStringLiteral("-p"), port, QStringLiteral("-p"), good,
                                 QStringLiteral("-o"), path(QStringLiteral("."))});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.startsWith(port + QStringLiteral(": ")) && run.err.contains(message), qPrintable(run.err));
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
        QVERIFY(write.out.isEmpty());
        QCOMPARE(write.err, QStringLiteral("%1: запись не выполнена: Нет ответа от модуля UX40\n").arg(mid_write));

        const QString reading = s.start({QStringLiteral("--read-error=2")}); // the first read is the version
        const QString file = path(QStringLiteral("never.z57"));
        const Ctl_run read = ctl({QStringLiteral("read"), QStringLiteral("-p"), reading, QStringLiteral("-o"), file});
        QCOMPARE(read.code, 1);
        QVERIFY2(read.err.startsWith(reading + QStringLiteral(": чтение не выполнено: ")), qPrintable(read.err));
        QVERIFY(!QFile::exists(file));
    }
};

QTEST_MAIN(TestZr57ctlLink)
#include "test_zr57ctl_link.moc"
