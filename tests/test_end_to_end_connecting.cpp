// "Подключить" end to end: the main window with its own serial port and its
// 10 ms tick against the ux40-sim program on a pseudo-terminal, started
// afresh for every case. A handshake that the line spoils ends with one
// message and the connection items usable again; a connection opened while
// a request of the last one is still awaited is not ended by it. Boxes are
// answered in code; every wait has a limit of seconds. When a case fails,
// the simulator's frame log and the link's trace are printed.
#include "link/trace_text.h"
#include "support/answered_boxes.h"
#include "support/connection_menus.h"
#include "support/ux40_simulator.h"
#include "ui/main/Zr57.h"
#include "ui/platform/picture.h"

#include <QAction>
#include <QTest>
#include <QTime>

#include <algorithm>
#include <vector>

namespace {

constexpr int patience_ms = 10'000;

const QString no_answer = QStringLiteral("Нет ответа от модуля UX40");

// The link's trace as lines, and the kinds seen.
class Trace : public LinkTrace {
public:
    QStringList lines;
    std::vector<TraceKind> kinds;
    void trace(const TraceEntry &entry) override
    {
        lines << trace_line(QTime::currentTime(), QStringLiteral("COM1"), entry);
        kinds.push_back(entry.kind);
    }
    // Entries of `kind` seen from entry `from` on.
    qsizetype count(TraceKind kind, std::size_t from = 0) const
    {
        return std::count(kinds.begin() + qsizetype(std::min(from, kinds.size())), kinds.end(), kind);
    }
};

// The window on its own serial port, the simulator behind COM 1, boxes
// answered "Да", the link traced.
struct Bench {
    Ux40Simulator sim{QStringLiteral(UX40_SIM_PROGRAM)};
    Answered_boxes boxes{BoxAnswer::Yes};
    Settings_struct settings;
    TMain main{settings};
    Trace trace;

    Bench() { main.Link.add_trace(&trace); }
    ~Bench()
    {
        main.Link.remove_trace(&trace);
        if (QTest::currentTestFailed())
            qInfo().noquote() << "ux40-sim log:\n" << sim.log() << "\nlink trace:\n" << trace.lines.join('\n');
    }
    Bench(const Bench &) = delete;
    Bench &operator=(const Bench &) = delete;

    bool start(const QStringList &options)
    {
        const QString device = sim.start(options);
        qputenv("ZR57_COM1", device.toLocal8Bit());
        return device.startsWith(QStringLiteral("/dev/"));
    }

    QString menus() const { return connection_menus(main); }
    QStringList texts() const { return boxes.texts(); }

    // Requests the simulator has received so far.
    qsizetype requests() { return sim.log().count(QStringLiteral(" rx ")); }
};

// "Подключить"; true once the module has been found anew.
bool connected_anew(Bench &bench)
{
    const std::size_t from = bench.trace.kinds.size();
    bench.main.MainMenu_connect->trigger();
    return QTest::qWaitFor(
        [&] {
            return bench.trace.count(TraceKind::Connected, from) == 1
                   && bench.menus() == QStringLiteral("discon control");
        },
        patience_ms);
}

} // namespace

class TestEndToEndConnecting : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { qunsetenv("ZR57_COM1"); }

    // The first reply of the handshake arrives with a stray byte before it,
    // or split by a gap: the handshake cannot go on. The attempt ends with
    // one message, the menus come back, and the next attempt connects.
    void spoilt_handshake_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("stray byte before the first reply") << QStringList{"--stray=1"};
        QTest::newRow("first reply split") << QStringList{"--split=1"};
        QTest::newRow("stray byte before module found") << QStringList{"--stray=3"};
    }
    void spoilt_handshake()
    {
        QFETCH(QStringList, options);
        Bench bench;
        QVERIFY(bench.start(options));
        bench.main.MainMenu_connect->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(bench.texts(), QStringList{no_answer}, patience_ms);
        QCOMPARE(bench.boxes.boxes[0].caption, QStringLiteral("Ошибка связи"));
        QCOMPARE(bench.menus(), QStringLiteral("connect COMs"));
        QVERIFY(bench.main.Image_flash->isHidden());
        QCOMPARE(bench.trace.count(TraceKind::PortClosed), 1);

        QTest::qWait(1200); // longer than a reply time-out: no second message
        QCOMPARE(bench.texts(), QStringList{no_answer});
        QCOMPARE(bench.menus(), QStringLiteral("connect COMs"));

        QVERIFY(connected_anew(bench));
        QCOMPARE(bench.texts(), QStringList{no_answer});
    }

    // The fifth request (the first poll or a read) goes unanswered with a
    // read left pending behind it. After the time-out the read goes to the
    // closed port; "Подключить" pressed within the second it is awaited
    // there connects all the same and stays connected.
    void connecting_behind_a_stale_request()
    {
        Bench bench;
        QVERIFY(bench.start({"--no-answer=5"}));
        QVERIFY(connected_anew(bench));
        QTRY_COMPARE_WITH_TIMEOUT(bench.requests(), 5, patience_ms);
        bench.main.N6->trigger();

        // The time-out, then the read written to the closed port.
        QTRY_COMPARE_WITH_TIMEOUT(bench.texts(), QStringList{no_answer}, patience_ms);
        QTRY_VERIFY_WITH_TIMEOUT(!bench.trace.kinds.empty() && bench.trace.kinds.back() == TraceKind::Sent,
                                 patience_ms);
        QCOMPARE(bench.menus(), QStringLiteral("connect COMs"));

        QVERIFY(connected_anew(bench));
        const qsizetype polls = bench.sim.log().count(QStringLiteral("rx 44 80 1d 02 00"));
        QTest::qWait(1500); // past the stale request's time-out
        QCOMPARE(bench.texts(), QStringList{no_answer});
        QCOMPARE(bench.menus(), QStringLiteral("discon control"));
        QCOMPARE(bench.trace.count(TraceKind::PortClosed), 1);
        QVERIFY(bench.sim.log().count(QStringLiteral("rx 44 80 1d 02 00")) > polls);
    }
};

QTEST_MAIN(TestEndToEndConnecting)
#include "test_end_to_end_connecting.moc"
