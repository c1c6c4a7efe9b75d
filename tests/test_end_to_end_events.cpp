// The link's events end to end: a ModuleLink with its own clock (LinkDriver)
// and the port a front end opens (MachinePort), against the ux40-sim program
// and its faults, with no window. Every wait has a limit of seconds. When a
// case fails, the simulator's frame log is printed.
#include "link/link_driver.h"
#include "link/ports/machine_port.h"
#include "support/event_log.h"
#include "support/ux40_simulator.h"

#include <QTest>

#include <algorithm>

namespace {

constexpr int patience_ms = 10'000;

// The link of a front end without a window.
struct Line {
    Settings_struct record;
    MachinePort port;
    NullLinkView view;
    ModuleLink link{record, port, view};
    LinkDriver driver{link};
    EventLog log{link};
    QString action;      // what to do at the first reading: "read", "write", "disconnect"
    bool acted = false;

    Line()
    {
        // At the first reading the poll's exchange has just ended and the
        // next one is half a second away: the action's requests follow the
        // handshake's four and that poll's one.
        QObject::connect(&driver, &LinkDriver::ticked, [this] {
            if (acted || action.isEmpty() || log.lines.filter(QStringLiteral("frequency")).isEmpty())
                return;
            acted = true;
            if (action == u"read")
                link.N6Click();
            else if (action == u"write")
                link.N7Click();
            else if (action == u"disconnect")
                link.Main_menu_disconClick();
        });
    }

    // The events without the polls that run besides.
    QStringList events() const
    {
        QStringList out;
        for (const QString &line : log.lines)
            if (line != u"started poll" && !line.startsWith(u"frequency "))
                out << line;
        return out;
    }

    // Whether the action (the connection itself, without one) has come to
    // its end.
    bool action_ended() const
    {
        return std::ranges::any_of(events(), [this](const QString &line) {
            return line.startsWith(u"ended ") || line.startsWith(u"failed ") || line.startsWith(u"done ")
                   || line == u"settings_read" || (line.startsWith(u"connected") && action.isEmpty());
        });
    }
};

} // namespace

class TestEndToEndEvents : public QObject {
    Q_OBJECT
private slots:
    // Each kind of failure the simulator can play, and success for
    // comparison. After the outcome a connection still up is ended with
    // "Отключить".
    void outcome_data()
    {
        QTest::addColumn<QStringList>("options"); // the simulator's; "missing" for no device at all
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("events");
        const QStringList connected{"started connect", "connected 101"};
        const QStringList closed{"started disconnect", "ended disconnect asked_for"};

        QTest::newRow("connected, asked for") << QStringList{} << "disconnect" << connected + closed;
        QTest::newRow("read") << QStringList{} << "read" << connected + QStringList{"started read", "settings_read"} + closed;
        QTest::newRow("write") << QStringList{} << "write" << connected + QStringList{"started write", "done write"} + closed;

        QTest::newRow("port failed") << QStringList{"missing"} << ""
                                     << QStringList{"started connect", "ended connect port_failed device_not_found"};
        QTest::newRow("no answer") << QStringList{"--no-answer"} << ""
                                   << QStringList{"started connect", "ended connect no_answer"};
        QTest::newRow("module not found") << QStringList{"--no-module"} << ""
                                          << QStringList{"started connect", "ended connect module_not_found"};
        QTest::newRow("mode not supported") << QStringList{"--mode-unsupported"} << ""
                                            << QStringList{"started connect", "ended connect mode_unsupported"};
        // Reads: the version, the first poll, then the read's chunks.
        QTest::newRow("adapter error C4") << QStringList{"--read-error=3"} << "read"
                                          << connected + QStringList{"started read", "failed read adapter_error 44"}
                                                 + closed;
        QTest::newRow("adapter error C2") << QStringList{"--write-error"} << "write"
                                          << connected + QStringList{"started write", "failed write adapter_error 42"}
                                                 + closed;
        // Requests: the handshake's four, the first poll, then the action's.
        QTest::newRow("bad reply") << QStringList{"--split=6"} << "read"
                                   << connected + QStringList{"started read", "failed read bad_reply"} + closed;
        QTest::newRow("no answer to a read") << QStringList{"--no-answer=6"} << "read"
                                             << connected
                                                    + QStringList{"started read", "failed read no_answer",
                                                                  "ended disconnect no_answer"};
        // The simulator knows no refusal; bytes of one sent right before
        // its reply make the tool see "42 80 01 42 80 00".
        QTest::newRow("refused") << QStringList{"--stray=6", "--stray-bytes", "428001"} << "write"
                                 << connected + QStringList{"started write", "failed write refused 01"} + closed;
    }
    void outcome()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, action);
        QFETCH(QStringList, events);
        Ux40Simulator sim{QStringLiteral(UX40_SIM_PROGRAM)};
        Line line;
        line.action = action;
        if (options == QStringList{"missing"}) {
            line.link.set_port_name(QStringLiteral("/dev/zr57-no-such-port"));
        } else {
            const QString device = sim.start(options);
            QVERIFY(device.startsWith(QStringLiteral("/dev/")));
            line.link.set_port_name(device);
        }
        try {
            line.link.MainMenu_connectClick();
        } catch (const ComPortError &) {
        }
        QTRY_VERIFY_WITH_TIMEOUT(line.action_ended(), patience_ms);
        if (line.link.port_open()) {
            // The rest of a split reply goes by before the closing request.
            QTest::qWait(100);
            line.link.Main_menu_disconClick();
            QTRY_VERIFY_WITH_TIMEOUT(!line.link.port_open(), patience_ms);
        }
        if (line.events() != events)
            qInfo().noquote() << "events:" << line.log.lines.join(QStringLiteral(", ")) << "\nux40-sim log:\n"
                              << sim.log();
        QCOMPARE(line.events(), events);
    }
};

QTEST_GUILESS_MAIN(TestEndToEndEvents)
#include "test_end_to_end_events.moc"
