// zr57ctl's report file (--report): a line appended whole as each port
// ends, under the file's lock, with a wait for the lock that is bounded and
// that Ctrl+C ends; and the report's place checked before any port opens.
#include "cli/report_file.h"
#include "support/files.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace cli;

namespace {

QJsonObject line_of(const char *port)
{
    return {{QStringLiteral("port"), QLatin1StringView(port)}, {QStringLiteral("ok"), true}};
}

QStringList ports_in(const QString &report)
{
    QStringList ports;
    for (const QByteArray &line : read_file(report).split('\n'))
        if (!line.isEmpty())
            ports << QJsonDocument::fromJson(line).object()[QStringLiteral("port")].toString();
    return ports;
}

} // namespace

class TestReportFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString report_ = dir_.filePath(QStringLiteral("report.jsonl"));

private slots:
    void init() { QFile::remove(report_); }

    // Each port's line goes in as the port ends, not at the end of the run.
    void a_line_as_each_port_ends()
    {
        Report_writer writer(report_);
        writer.append(QStringLiteral("A"), line_of("A"));
        QVERIFY(writer.idle());
        QCOMPARE(ports_in(report_), QStringList{"A"});
        writer.append(QStringLiteral("B"), line_of("B"));
        QCOMPARE(ports_in(report_), (QStringList{"A", "B"}));
        QVERIFY(read_file(report_).endsWith('\n'));
        QVERIFY(!writer.failed());
    }

    // While another program holds the lock the lines wait, on the event
    // loop, for at most the patience; Ctrl+C (stop_waiting) gives them up
    // at once, and a line after it is tried once, without waiting.
    void waiting_for_the_lock_data()
    {
        QTest::addColumn<int>("patience_ms");
        QTest::addColumn<QString>("meanwhile"); // what happens while the lines wait
        QTest::addColumn<QStringList>("written");
        QTest::newRow("released: written then") << 600'000 << "release" << QStringList{"A", "B"};
        QTest::newRow("held past the patience: given up") << 100 << "" << QStringList{};
        QTest::newRow("Ctrl+C: given up at once") << 600'000 << "stop" << QStringList{};
    }
    void waiting_for_the_lock()
    {
        QFETCH(int, patience_ms);
        QFETCH(QString, meanwhile);
        QFETCH(QStringList, written);
        Held_lock other(report_);
        Report_writer writer(report_, patience_ms);
        writer.append(QStringLiteral("A"), line_of("A"));
        writer.append(QStringLiteral("B"), line_of("B"));
        QVERIFY(!writer.idle());
        QCOMPARE(ports_in(report_), QStringList());
        QTimer::singleShot(50, [&] {
            if (meanwhile == QLatin1String("release"))
                other.release();
            else if (meanwhile == QLatin1String("stop"))
                writer.stop_waiting();
        });
        QElapsedTimer clock;
        clock.start();
        writer.wait();
        QVERIFY(clock.elapsed() < 60'000);
        QVERIFY(writer.idle());
        QCOMPARE(ports_in(report_), written);
        QCOMPARE(writer.failed(), written.isEmpty());
    }

    void after_ctrl_c_a_line_is_tried_once()
    {
        Report_writer writer(report_, 600'000);
        writer.stop_waiting();
        writer.append(QStringLiteral("A"), line_of("A")); // the lock is free
        QCOMPARE(ports_in(report_), QStringList{"A"});
        Held_lock other(report_);
        writer.append(QStringLiteral("B"), line_of("B"));
        QVERIFY(writer.idle());
        QVERIFY(writer.failed());
        QCOMPARE(ports_in(report_), QStringList{"A"});
    }

    // Checked before any port opens: a report that cannot be appended to.
    void report_that_cannot_be_appended_to_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("folder missing") << dir_.filePath(QStringLiteral("no-dir/r.jsonl"));
        QTest::newRow("a folder") << dir_.path();
        QTest::newRow("under a file") << QStringLiteral("/dev/null/r.jsonl");
    }
    void report_that_cannot_be_appended_to()
    {
        QFETCH(QString, path);
        const QString problem = report_problem(path);
        QVERIFY2(problem.startsWith(QStringLiteral("отчёт %1 не открыть для дописывания: ").arg(path)),
                 qPrintable(problem));
        QVERIFY(report_problem(report_).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReportFile)
#include "test_report_file.moc"
