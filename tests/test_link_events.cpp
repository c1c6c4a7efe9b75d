// The link's events for each outcome: every operation that began ends in
// exactly one event, an operation cut short by the end of the connection
// fails with its reason just before the connection ends, and nothing ends
// that did not begin.
#include "link/link_texts.h"
#include "support/event_log.h"
#include "support/link_rig.h"

#include <QTest>

class TestLinkEvents : public QObject {
    Q_OBJECT
private slots:
    // Each row runs its steps on the rig and lists the events from the
    // first step on ("connected" clears them: connected and idle at tick
    // 17, the first poll due at tick 51). Steps:
    //   "Подключить"        "Подключить" and one tick
    //   "connected"         "Подключить" and the whole handshake
    //   "N6".."N9", "discon" the command, answered "Да", and one tick
    //   "answer <hex>"      the bytes arrive, four ticks pass
    //   "tick <n>"          n ticks
    //   "fail open"         the next opening fails
    //   "drop"              the open port fails by itself
    //   "close"             the front end closes the port
    //   "box tick <n>"      the next box stays open for n ticks
    void outcome_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("events");
        const QStringList found{"Подключить", "answer 10 28 00", "answer 10 20 00", "answer 40 80 00"};

        QTest::newRow("connected") << found + QStringList{"answer 44 80 28 02 2d 01"}
                                   << QStringList{"started connect", "connected 301"};
        QTest::newRow("poll") << QStringList{"connected", "tick 34", "answer 44 80 1d 02 e8 03"}
                              << QStringList{"started poll", "frequency 1000"};
        QTest::newRow("read")
            << QStringList{"connected", "N6", "answer 44 80 00 10 0102030405060708090a0b0c0d0e0f10",
                           "answer 44 80 10 10 1112131415161718191a1b1c1d1e1f20", "answer 44 80 20 08 2122232425262728"}
            << QStringList{"started read", "settings_read"};
        QTest::newRow("write") << QStringList{"connected", "N7", "answer 42 80 00"}
                               << QStringList{"started write", "done write"};
        QTest::newRow("reset") << QStringList{"connected", "N8", "answer 42 80 00"}
                               << QStringList{"started reset", "done reset"};
        QTest::newRow("store") << QStringList{"connected", "N9", "answer 42 80 00"}
                               << QStringList{"started store", "done store"};
        QTest::newRow("asked for") << QStringList{"connected", "discon", "answer 10 28 00"}
                                   << QStringList{"started disconnect", "ended disconnect asked_for"};

        // The connection does not come about.
        QTest::newRow("port not opened") << QStringList{"fail open", "Подключить"}
                                         << QStringList{"started connect", "ended connect port_failed port_failed"};
        QTest::newRow("no answer to connect") << QStringList{"Подключить", "tick 101"}
                                              << QStringList{"started connect", "ended connect no_answer"};
        QTest::newRow("mode not supported") << QStringList{"Подключить", "answer 90"}
                                            << QStringList{"started connect", "ended connect mode_unsupported"};
        QTest::newRow("module not found") << QStringList{"Подключить", "answer 10 28 00", "answer 10 20 00",
                                                         "answer c0", "answer 10 28 00"}
                                          << QStringList{"started connect", "ended connect module_not_found"};
        QTest::newRow("version answered by an adapter error")
            << found + QStringList{"answer c4", "tick 34", "answer 44 80 1d 02 e8 03", "tick 47",
                                   "answer 44 80 1d 02 e9 03", "tick 20"}
            << QStringList{"started connect", "started poll", "frequency 1000", "started poll", "frequency 1001",
                           "ended connect adapter_error 44"};
        QTest::newRow("version before the module is found")
            << QStringList{"Подключить", "answer 10 28 00", "answer 44 80 28 02 2d 01", "tick 101"}
            << QStringList{"started connect", "ended connect bad_reply"};
        // A reply is taken only by the request it answers.
        QTest::newRow("version answering a poll after its own was short")
            << found + QStringList{"answer 44 80 28 02 2d", "tick 34", "answer 44 80 28 02 2d 01"}
            << QStringList{"started connect", "started poll", "failed poll bad_reply"};
        QTest::newRow("«Отключить» before the version")
            << found + QStringList{"answer 44 80 28 02 2d", "discon", "answer 10 28 00"}
            << QStringList{"started connect", "started disconnect", "ended connect asked_for"};

        // An operation fails; the connection stays.
        QTest::newRow("read, adapter error") << QStringList{"connected", "N6", "answer c4"}
                                             << QStringList{"started read", "failed read adapter_error 44"};
        QTest::newRow("write, adapter error") << QStringList{"connected", "N7", "answer c2"}
                                              << QStringList{"started write", "failed write adapter_error 42"};
        QTest::newRow("poll, adapter error") << QStringList{"connected", "tick 34", "answer c4"}
                                             << QStringList{"started poll", "failed poll adapter_error 44"};
        QTest::newRow("write refused") << QStringList{"connected", "N7", "answer 42 80 01"}
                                       << QStringList{"started write", "failed write refused 01"};
        QTest::newRow("read answered by a write reply") << QStringList{"connected", "N6", "answer 42 80 01"}
                                                        << QStringList{"started read", "failed read bad_reply"};
        QTest::newRow("read answered for another address")
            << QStringList{"connected", "N6", "answer 44 80 30 02 01 02"}
            << QStringList{"started read", "failed read bad_reply"};
        // The window shows such a read all the same; the image it ends
        // with is no reading of the module's.
        QTest::newRow("read answered out of its chain")
            << QStringList{"connected", "N6", "answer 44 80 10 10 1112131415161718191a1b1c1d1e1f20",
                           "answer 44 80 20 08 2122232425262728"}
            << QStringList{"started read", "failed read bad_reply"};
        QTest::newRow("read answered by a frequency")
            << QStringList{"connected", "N6", "answer 44 80 1d 02 e8 03"}
            << QStringList{"started read", "failed read bad_reply"};
        QTest::newRow("closing answered by an adapter error")
            << QStringList{"connected", "discon", "answer c2"}
            << QStringList{"started disconnect", "failed disconnect adapter_error 42"};
        // The success message of a write reply that answered a read: the
        // read has ended before the box opens, and a poll sent behind the
        // box is an operation of its own.
        QTest::newRow("read answered by a write's success, a poll behind its box")
            << QStringList{"connected", "N6", "box tick 40", "answer 42 80 00"}
            << QStringList{"started read", "failed read bad_reply", "started poll"};

        // The connection ends; what ran fails with its reason first.
        QTest::newRow("read, no answer") << QStringList{"connected", "N6", "tick 101"}
                                         << QStringList{"started read", "failed read no_answer",
                                                        "ended disconnect no_answer"};
        QTest::newRow("read, port failed")
            << QStringList{"connected", "N6", "drop"}
            << QStringList{"started read", "failed read port_failed connection_closed",
                           "ended disconnect port_failed connection_closed"};
        QTest::newRow("idle, port failed") << QStringList{"connected", "drop"}
                                           << QStringList{"ended disconnect port_failed connection_closed"};
        QTest::newRow("read, closed by the front end")
            << QStringList{"connected", "N6", "close"}
            << QStringList{"started read", "failed read closed", "ended disconnect closed"};
        QTest::newRow("read, module not found")
            << QStringList{"connected", "N6", "answer c0", "answer 10 28 00"}
            << QStringList{"started read", "failed read module_not_found", "started disconnect",
                           "ended disconnect module_not_found"};
        QTest::newRow("closing, no answer") << QStringList{"connected", "discon", "tick 101"}
                                            << QStringList{"started disconnect", "ended disconnect no_answer"};
        QTest::newRow("closing, mode not supported")
            << QStringList{"connected", "discon", "answer 90"}
            << QStringList{"started disconnect", "ended disconnect mode_unsupported"};
        QTest::newRow("closing, module not found")
            << QStringList{"connected", "discon", "answer c0", "answer 10 28 00"}
            << QStringList{"started disconnect", "ended disconnect module_not_found"};
        // A read left pending while a poll goes unanswered goes out to the
        // closed port afterwards, and fails there in its turn.
        // A read on the closed port is forgotten by "Подключить" once the
        // port has opened; when it does not open, the read goes on to its
        // time-out.
        QTest::newRow("read on the closed port, connecting again")
            << QStringList{"connected", "tick 34", "N6", "tick 100", "tick 2", "Подключить"}
            << QStringList{"started poll",   "failed poll no_answer", "ended disconnect no_answer", "started read",
                           "started connect", "failed read closed"};
        QTest::newRow("read on the closed port, the port does not open")
            << QStringList{"connected", "tick 34", "N6", "tick 100", "tick 2", "fail open", "Подключить", "tick 101"}
            << QStringList{"started poll",    "failed poll no_answer",
                           "ended disconnect no_answer", "started read",
                           "started connect", "ended connect port_failed port_failed",
                           "failed read no_answer"};
        QTest::newRow("read sent after the connection ended")
            << QStringList{"connected", "tick 34", "N6", "tick 100", "tick 101"}
            << QStringList{"started poll", "failed poll no_answer", "ended disconnect no_answer", "started read",
                           "failed read no_answer"};
    }
    void outcome()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, events);
        LinkRig rig;
        EventLog log(rig.link);
        for (const QString &step : steps) {
            const QString verb = step.section(u' ', 0, 0);
            const QString rest = step.section(u' ', 1);
            if (verb == u"Подключить") {
                try {
                    rig.link.MainMenu_connectClick();
                } catch (const ComPortError &) {
                }
                rig.tick();
            } else if (verb == u"connected") {
                rig.connect();
                log.lines.clear();
            } else if (verb.startsWith(u'N') || verb == u"discon") {
                rig.act(verb);
                rig.tick();
            } else if (verb == u"answer") {
                rig.answer(hex(rest.toLatin1().constData()));
            } else if (verb == u"tick") {
                rig.tick(rest.toInt());
            } else if (verb == u"fail") {
                rig.port.fail_open = QStringLiteral("Specified device not found (COM1).");
            } else if (verb == u"drop") {
                rig.port.fail(QStringLiteral("связь с сервером потеряна"));
            } else if (verb == u"close") {
                rig.link.Status_no_connect();
            } else if (verb == u"box") {
                const int n = rest.section(u' ', 1).toInt();
                rig.view.inside_box = [&rig, n] { rig.tick(n); };
            } else {
                QFAIL(qPrintable(step));
            }
        }
        if (log.lines != events)
            qInfo().noquote() << "events:" << log.lines.join(QStringLiteral(", "));
        QCOMPARE(log.lines, events);
    }

    // The lamp stays lit after a poll answered by anything but a frequency,
    // as it always has; the poll has ended all the same.
    void poll_answered_otherwise_leaves_the_lamp_lit_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("adapter error") << hex("c4");
        QTest::newRow("read of another address") << hex("44 80 30 02 01 02");
        QTest::newRow("write reply") << hex("42 80 01");
        QTest::newRow("mode of another value") << hex("10 30 00");
    }
    void poll_answered_otherwise_leaves_the_lamp_lit()
    {
        QFETCH(QByteArray, reply);
        LinkRig rig;
        EventLog log(rig.link);
        rig.connect();
        rig.tick_to(51);
        QVERIFY(rig.view.flash);
        rig.answer(reply);
        QVERIFY(rig.view.flash);
        QCOMPARE(log.lines.size(), 4); // connect, connected, the poll and its end
        QVERIFY(log.lines.last().startsWith(QStringLiteral("failed poll ")));
        QCOMPARE(rig.link.busy(), false);
    }

    // The reasons as a front end without boxes tells them; codes as the
    // exchange log writes them.
    void fault_text_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("adapter error") << int(LinkFault::AdapterError) << 0x44
                                       << "модуль UX40 ответил ошибкой C4h";
        QTest::newRow("refused") << int(LinkFault::Refused) << 0x0a << "модуль не принял запись (ответ 0Ah)";
        QTest::newRow("no answer") << int(LinkFault::NoAnswer) << 0 << "Нет ответа от модуля UX40";
    }
    void fault_text()
    {
        QFETCH(int, fault);
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(link_text::fault_text(LinkFault(fault), std::uint8_t(code)), text);
    }

    // Without listeners the link emits nothing and the window sees the same.
    void listeners_come_and_go()
    {
        LinkRig rig;
        {
            EventLog log(rig.link);
            rig.connect();
            QCOMPARE(log.lines, (QStringList{"started connect", "connected 301"}));
        }
        rig.tick_to(51);
        rig.answer(hex("44 80 1d 02 e8 03"));
        EventLog later(rig.link);
        rig.tick_to(102);
        rig.answer(hex("44 80 1d 02 e9 03"));
        QCOMPARE(later.lines, (QStringList{"started poll", "frequency 1001"}));
    }
};

QTEST_GUILESS_MAIN(TestLinkEvents)
#include "test_link_events.moc"
