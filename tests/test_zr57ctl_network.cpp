// zr57ctl through a real serial device server: ser2net, started by the test
// on a free loopback port in front of ux40-sim's pseudo-terminal, as raw TCP
// and as Telnet with COM-port control (RFC 2217). The simulator answers only
// while its line is set to 19200 8N1, and ser2net sets the line to 9600 for
// RFC 2217, so a client that did not set the line gets no answer. The cases:
// every command, an image with 0xFF bytes, the server stopped in the middle
// of a read, a refused port, and a second client while the first holds the
// line. Without ser2net installed the test is skipped.
#include "settings/settings_file.h"
#include "support/files.h"
#include "support/sample_record.h"
#include "support/ux40_simulator.h"
#include "support/zr57ctl_run.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString program = QStringLiteral(ZR57CTL_PROGRAM);
const QString sim_program = QStringLiteral(UX40_SIM_PROGRAM);

QString ser2net_program()
{
    QString found = QStandardPaths::findExecutable(QStringLiteral("ser2net"));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QStringLiteral("ser2net"), {QStringLiteral("/usr/sbin"),
                                                                          QStringLiteral("/sbin")});
    return found;
}

Ctl_run ctl(const QStringList &arguments)
{
    return run_zr57ctl(program, arguments);
}

QJsonObject json_of(const QString &out)
{
    return QJsonDocument::fromJson(out.section(QLatin1Char('\n'), 0, 0).toUtf8()).object();
}

// A loopback TCP port free right now.
quint16 free_port()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        qFatal("no free loopback port");
    return probe.serverPort();
}

// ser2net in the foreground with a configuration of one connection.
class Ser2net {
public:
    enum class Kind { Raw, Rfc2217 };

    Ser2net(const QString &dir, Kind kind, const QString &device, const QString &line_settings)
        : port_(free_port()), kind_(kind)
    {
        const QString config = QDir(dir).filePath(QStringLiteral("ser2net.yaml"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(config));
        file.write(QStringLiteral("connection: &ux40\n"
                                  "  accepter: %1tcp,127.0.0.1,%2\n"
                                  "  connector: serialdev,%3,%4,local\n")
                       .arg(kind == Kind::Rfc2217 ? QStringLiteral("telnet(rfc2217),") : QString())
                       .arg(port_)
                       .arg(device, line_settings)
                       .toUtf8());
        file.close();
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(ser2net_program(), {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-c"), config,
                                           QStringLiteral("-P"), QDir(dir).filePath(QStringLiteral("ser2net.pid"))});
        // Ready once it takes connections.
        const QDeadlineTimer deadline(20'000);
        while (!deadline.hasExpired()) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port_);
            if (probe.waitForConnected(1000)) {
                probe.abort();
                // The probe's connection is gone before the test's first.
                QTest::qWait(100);
                return;
            }
            QTest::qWait(50);
        }
        qFatal("ser2net did not start: %s", process_.readAll().constData());
    }
    ~Ser2net() { stop(); }

    QString address() const
    {
        return QStringLiteral("%1://127.0.0.1:%2").arg(kind_ == Kind::Raw ? "tcp" : "rfc2217").arg(port_);
    }
    quint16 port() const { return port_; }
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(10'000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }

private:
    quint16 port_;
    Kind kind_;
    QProcess process_;
};

} // namespace

class TestZr57ctlNetwork : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }

    // The simulator behind a stable name, answering only at 19200 8N1.
    std::unique_ptr<Ux40Simulator> start_sim(const QStringList &options = {})
    {
        auto sim = std::make_unique<Ux40Simulator>(sim_program);
        const QString link = path(QStringLiteral("ux40"));
        if (sim->start(QStringList{QStringLiteral("--link"), link, QStringLiteral("--strict-line")} + options)
                .isEmpty())
            qFatal("ux40-sim did not start");
        return sim;
    }
    QString link() const { return path(QStringLiteral("ux40")); }

    QString sample_file()
    {
        QString file = path(QStringLiteral("line.z57"));
        Settings_struct record = sample_record();
        if (!write_settings_file(file, record))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }

private slots:
    void initTestCase()
    {
        if (ser2net_program().isEmpty())
            QSKIP("ser2net is not installed (scripts/common.sh installs it)");
        QVERIFY(dir_.isValid());
    }

    // Every command through each kind of server. The line is at 19200 for
    // raw TCP (nobody can set it through the server), at 9600 for RFC 2217
    // (the client sets it). The image written holds 0xFF bytes (the CAN
    // number 65535 and a module number of 255), which RFC 2217 doubles.
    void every_command_through_the_server_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("line");
        QTest::newRow("raw TCP") << int(Ser2net::Kind::Raw) << "19200n81";
        QTest::newRow("RFC 2217") << int(Ser2net::Kind::Rfc2217) << "9600n81";
    }
    void every_command_through_the_server()
    {
        QFETCH(int, kind);
        QFETCH(QString, line);
        const QString nvram = path(QStringLiteral("nvram.z57"));
        QFile::remove(nvram);
        const auto sim = start_sim({QStringLiteral("--nvram"), nvram, QStringLiteral("--rpm-swing"),
                                    QStringLiteral("0")});
        Ser2net server(dir_.path(), Ser2net::Kind(kind), link(), line);
        const QString port = server.address();

        const Ctl_run info = ctl({QStringLiteral("info"), QStringLiteral("-p"), port});
        QCOMPARE(info.code, 0);
        QCOMPARE(info.out,
                 QStringLiteral("%1: версия ПО 1.01, CAN2.0B поддерживается, измеренная частота 1500\n").arg(port));

        const Ctl_run write = ctl({QStringLiteral("write"), QStringLiteral("-p"), port, sample_file(),
                                   QStringLiteral("--set"), QStringLiteral("CAN_Number_modul=65535"),
                                   QStringLiteral("--set"), QStringLiteral("Number_board=255"),
                                   QStringLiteral("--verify"), QStringLiteral("--store")});
        QVERIFY2(write.code == 0, qPrintable(write.err));
        QCOMPARE(write.out,
                 QStringLiteral("%1: настройки записаны, проверены, сохранены в энергонезависимой памяти\n").arg(port));

        const Ctl_run read = ctl({QStringLiteral("read"), QStringLiteral("-p"), port, QStringLiteral("--json")});
        QCOMPARE(read.code, 0);
        const QJsonObject o = json_of(read.out);
        QCOMPARE(o[QStringLiteral("settings")][QStringLiteral("CAN_Number_modul")].toInt(), 65535);
        QCOMPARE(o[QStringLiteral("settings")][QStringLiteral("Number_board")].toInt(), 255);
        QCOMPARE(o[QStringLiteral("port")].toString(), port);

        const QString out = path(QStringLiteral("out"));
        QDir(out).mkpath(QStringLiteral("."));
        const Ctl_run saved = ctl({QStringLiteral("read"), QStringLiteral("-p"), port, QStringLiteral("-o"), out});
        QCOMPARE(saved.code, 0);
        QCOMPARE(QDir(out).entryList(QDir::Files),
                 QStringList{QStringLiteral("%1_127.0.0.1_%2.z57")
                                 .arg(kind == int(Ser2net::Kind::Raw) ? "tcp" : "rfc2217")
                                 .arg(server.port())});
        QDir(out).removeRecursively();
    }

    // A client that reaches the line through the RFC 2217 server without
    // setting it (raw TCP to a line left at 9600) gets no answer: the
    // simulator's check bites.
    void a_line_left_unset_gets_no_answer()
    {
        const auto sim = start_sim();
        Ser2net server(dir_.path(), Ser2net::Kind::Raw, link(), QStringLiteral("9600n81"));
        const Ctl_run info = ctl({QStringLiteral("info"), QStringLiteral("-p"), server.address(),
                                  QStringLiteral("--json")});
        QCOMPARE(info.code, 1);
        QVERIFY(info.out.contains(QStringLiteral("\"ok\":false")));
        QTRY_VERIFY_WITH_TIMEOUT(sim->log().contains(QStringLiteral("ignored")), 10'000);
    }

    void server_stopped_in_the_middle_of_a_read_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("raw TCP") << int(Ser2net::Kind::Raw);
        QTest::newRow("RFC 2217") << int(Ser2net::Kind::Rfc2217);
    }
    void server_stopped_in_the_middle_of_a_read()
    {
        QFETCH(int, kind);
        const auto sim = start_sim({QStringLiteral("--turnaround"), QStringLiteral("300")});
        Ser2net server(dir_.path(), Ser2net::Kind(kind), link(), QStringLiteral("19200n81"));
        const QString trace = path(QStringLiteral("stopped.log"));
        Background_run read(program, {QStringLiteral("read"), QStringLiteral("-p"), server.address(), QStringLiteral("--json")},
                            trace);
        QVERIFY(read.reached(QStringLiteral("соединение установлено")));
        server.stop();
        QVERIFY(read.process.waitForFinished(30'000));
        QCOMPARE(read.process.exitCode(), 1);
        const QJsonObject o = json_of(QString::fromUtf8(read.process.readAllStandardOutput()));
        QCOMPARE(o[QStringLiteral("error")].toString(), QStringLiteral("connection_closed"));
        QCOMPARE(o[QStringLiteral("message")].toString(), QStringLiteral("сервер закрыл соединение"));
    }

    // rfc2217:// to a port that passes raw bytes: the server is said not to
    // speak RFC 2217 (not "no answer from the adapter"), and no frame goes
    // down the line, only the offer of the options.
    void rfc2217_address_of_a_raw_port()
    {
        const auto sim = start_sim();
        Ser2net server(dir_.path(), Ser2net::Kind::Raw, link(), QStringLiteral("19200n81"));
        const QString port = QStringLiteral("rfc2217://127.0.0.1:%1").arg(server.port());
        const Ctl_run run = ctl({QStringLiteral("info"), QStringLiteral("-p"), port, QStringLiteral("--json")});
        QCOMPARE(run.code, 1);
        const QJsonObject o = json_of(run.out);
        QCOMPARE(o[QStringLiteral("error")].toString(), QStringLiteral("not_rfc2217"));
        QCOMPARE(o[QStringLiteral("stage")].toString(), QStringLiteral("connect"));
        QVERIFY2(o[QStringLiteral("hint")].toString().contains(QStringLiteral("tcp://127.0.0.1:%1").arg(server.port())),
                 qPrintable(o[QStringLiteral("hint")].toString()));
        QTRY_VERIFY_WITH_TIMEOUT(sim->log().contains(QStringLiteral("ff fb 2c")), 10'000);
        QVERIFY2(!sim->log().contains(QStringLiteral("10 28 30")), qPrintable(sim->log()));
    }

    void refused_port()
    {
        const QString port = QStringLiteral("rfc2217://127.0.0.1:%1").arg(free_port());
        const Ctl_run run = ctl({QStringLiteral("info"), QStringLiteral("-p"), port, QStringLiteral("--json")});
        QCOMPARE(run.code, 1);
        const QJsonObject o = json_of(run.out);
        QCOMPARE(o[QStringLiteral("error")].toString(), QStringLiteral("connection_refused"));
        QCOMPARE(o[QStringLiteral("message")].toString(), QStringLiteral("сервер отказал в соединении"));
        // The port's line names the address once.
        const Ctl_run text = ctl({QStringLiteral("info"), QStringLiteral("-p"), port});
        QCOMPARE(text.code, 1);
        QCOMPARE(text.err, QStringLiteral("%1: сервер отказал в соединении\n").arg(port));
    }

    // ser2net lets one client use the line: the second is let in and
    // put out again, with ser2net's words that the line is in use.
    void second_client_while_the_first_holds_the_line_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("raw TCP") << int(Ser2net::Kind::Raw);
        QTest::newRow("RFC 2217") << int(Ser2net::Kind::Rfc2217);
    }
    void second_client_while_the_first_holds_the_line()
    {
        QFETCH(int, kind);
        const auto sim = start_sim();
        Ser2net server(dir_.path(), Ser2net::Kind(kind), link(), QStringLiteral("19200n81"));
        QTcpSocket first;
        first.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(first.waitForConnected(10'000));
        QTest::qWait(200);
        const Ctl_run run = ctl({QStringLiteral("info"), QStringLiteral("-p"), server.address(), QStringLiteral("--json")});
        QCOMPARE(run.code, 1);
        const QJsonObject o = json_of(run.out);
        QCOMPARE(o[QStringLiteral("error")].toString(), QStringLiteral("port_busy"));
        QVERIFY2(o[QStringLiteral("message")].toString().startsWith(QStringLiteral("линия занята другим клиентом")),
                 qPrintable(o[QStringLiteral("message")].toString()));
        QCOMPARE(first.state(), QAbstractSocket::ConnectedState);
    }
};

QTEST_GUILESS_MAIN(TestZr57ctlNetwork)
#include "test_zr57ctl_network.moc"
