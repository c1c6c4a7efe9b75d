// Connecting and disconnecting: the port opened, the menus of each state,
// the guard after a failed opening.
#include "support/event_log.h"
#include "support/link_rig.h"

#include <QTest>

// Drives a ModuleLink through LinkRig, with a scripted port and a recording view, and checks how a
// connection comes about, ends and recovers. Time passes as a test ticks the rig: a script step
// marked n takes effect after tick n, and a reply whose last byte arrives after tick n is acted on
// in tick n + 4. Qt Test runs the private slots and feeds a slot X with the rows added by X_data.
// Each test builds its own objects, so their order does not matter.
class TestLinkConnection : public QObject {
    Q_OBJECT
private slots:
    void opens_the_marked_port_data()
    {
        QTest::addColumn<int>("checked");
        QTest::addColumn<QString>("device");
        for (int n = 1; n <= 4; ++n)
            QTest::addRow("COM %d", n) << n << QStringLiteral("COM%1").arg(n);
    }
    void opens_the_marked_port()
    {
        QFETCH(int, checked);
        QFETCH(QString, device);
        LinkRig rig;
        rig.link.set_port_name(QStringLiteral("COM%1").arg(checked));
        // Set beforehand so that the 0 compared below proves that connecting clears the request
        // left by an earlier disconnection.
        rig.link.discon_request = 1;
        rig.link.MainMenu_connectClick();
        QCOMPARE(rig.port.opened, QStringList{device});
        QVERIFY(rig.port.is_open);
        // The click only leaves code 3 in command; the frame goes out in the next tick, hence the
        // separate check after rig.tick().
        QCOMPARE(rig.link.command, 3);
        QCOMPARE(rig.link.discon_request, 0);
        // The menu items are switched off and the guard started before the port opens; the guard's
        // stop is what tells success from a failed opening. The outer parentheses are needed
        // because braces do not shield commas from the QCOMPARE macro.
        QCOMPARE(rig.view.log,
                 (QStringList{"MainMenu_COM1_sel 0", "MainMenu_connect 0", "Timer_TimeOut 1", "Timer_TimeOut 0"}));
        rig.tick();
        QCOMPARE(rig.port.sent(), QStringList{sent_at(1, "10 28 30")});
    }

    void states_data()
    {
        QTest::addColumn<QStringList>("script");
        // The last tick run. A reply is acted on 4 ticks after it arrives and a request sent in
        // tick s is given up in tick s + 100, so a handshake whose requests go out in ticks 1, 5,
        // 9 and 13 is complete in tick 17.
        QTest::addColumn<int>("until");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("connect_flag");
        QTest::addColumn<bool>("connect_items"); // "Подключить", "Выбор COM порта"
        QTest::addColumn<bool>("link_items");    // "Отключить", "Действие"
        QTest::addColumn<int>("messages");

        QTest::newRow("disconnected at start") << QStringList{} << 0 << false << 0 << true << false << 0;
        // Neither group of items is on while the handshake runs: the user can neither connect
        // again nor disconnect until it ends.
        QTest::newRow("handshake") << QStringList{"0 connect", "1 arrive 10 28 00"} << 5 << true << 0 << false << false
                                   << 0;
        QTest::newRow("connected") << handshake << 17 << true << 1 << false << true << 0;
        // The request goes out in tick 18, yet connect_flag and the menus stay as they were until
        // its reply or its time-out.
        QTest::newRow("disconnecting") << handshake + QStringList{"17 discon"} << 18 << true << 1 << false << true << 0;
        QTest::newRow("disconnected by the mode reply")
            << handshake + QStringList{"17 discon", "18 arrive 10 28 00"} << 22 << false << 0 << true << false << 0;
        // Sent in tick 18, given up in tick 18 + 100 = 118. The link ends disconnected just as
        // with a reply, but with a message.
        QTest::newRow("disconnected when the disconnection goes unanswered")
            << handshake + QStringList{"17 discon"} << 118 << false << 0 << true << false << 1;
        QTest::newRow("disconnected when the adapter does not answer")
            << QStringList{"0 connect"} << 101 << false << 0 << true << false << 1;
        QTest::newRow("disconnected when the mode is not supported")
            << QStringList{"0 connect", "1 arrive 90"} << 5 << false << 0 << true << false << 1;
        // The c0, acted on in tick 13, does not close the port at once: a closing mode request
        // follows, and its reply, arriving after tick 13, closes the port in tick 17.
        QTest::newRow("disconnected when the module is missing")
            << QStringList{"0 connect", "1 arrive 10 28 00", "5 arrive 10 20 00", "9 arrive c0", "13 arrive 10 28 00"} << 17
            << false << 0 << true << false << 1;
    }
    void states()
    {
        QFETCH(QStringList, script);
        QFETCH(int, until);
        QFETCH(bool, open);
        QFETCH(int, connect_flag);
        QFETCH(bool, connect_items);
        QFETCH(bool, link_items);
        QFETCH(int, messages);
        LinkRig rig;
        rig.run_script(script, until);
        QCOMPARE(rig.port.is_open, open);
        QCOMPARE(rig.link.connect_flag, connect_flag);
        QCOMPARE(rig.view.menu[LinkMenu::MainMenu_connect], connect_items);
        QCOMPARE(rig.view.menu[LinkMenu::MainMenu_COM1_sel], connect_items);
        QCOMPARE(rig.view.menu[LinkMenu::Main_menu_discon], link_items);
        QCOMPARE(rig.view.menu[LinkMenu::Main_menu_control], link_items);
        // No row stops during an opening or with a poll unanswered, so guard and lamp must both be
        // off.
        QVERIFY(!rig.view.guard);
        QVERIFY(!rig.view.flash);
        QCOMPARE(rig.view.messages().size(), messages);
    }

    // A reply the handshake cannot go on from leaves nothing to wait for: the
    // attempt ends as an unanswered request would, 101 ticks after that
    // reply, and "Подключить" works again.
    void stalled_handshake_ends_data()
    {
        QTest::addColumn<QStringList>("script");
        // The tick that closes the port. A reply arriving after tick 1 is acted on in tick 5 and
        // the wait runs from there: 5 + 101 = 106. Likewise 13 + 101 = 114 and 17 + 101 = 118.
        QTest::addColumn<int>("ends");
        QTest::addColumn<QStringList>("messages");
        const QStringList no_answer{"message Ошибка связи: Нет ответа от модуля UX40"};
        QTest::newRow("stray byte before the mode reply")
            << QStringList{"0 connect", "1 arrive 00 10 28 00"} << 106 << no_answer;
        // The gap of four ticks ends the reply at the lone 10; the 28 00 then finds nothing
        // awaited and is dropped, so it does not put off the end.
        QTest::newRow("mode reply split") << QStringList{"0 connect", "1 arrive 10", "5 arrive 28 00"} << 106
                                          << no_answer;
        QTest::newRow("adapter error the handshake ignores") << QStringList{"0 connect", "1 arrive c4"} << 106
                                                             << no_answer;
        QTest::newRow("mode of another value") << QStringList{"0 connect", "1 arrive 10 30"} << 106 << no_answer;
        QTest::newRow("stray byte before module found")
            << QStringList{"0 connect", "1 arrive 10 28 00", "5 arrive 10 20 00", "9 arrive 00 40"} << 114 << no_answer;
        // The missing module has been reported; its end needs no second message.
        QTest::newRow("module missing, the closing mode reply spoilt")
            << QStringList{"0 connect", "1 arrive 10 28 00", "5 arrive 10 20 00", "9 arrive c0", "13 arrive 00 10 28"}
            << 118 << QStringList{"message Ошибка связи: Модуль ЖР57 не обнаружен."};
    }
    void stalled_handshake_ends()
    {
        QFETCH(QStringList, script);
        QFETCH(int, ends);
        QFETCH(QStringList, messages);
        LinkRig rig;
        // Stops one tick short of the end, so that the checks on both sides of the next tick fix
        // the end exactly.
        rig.run_script(script, ends - 1);
        QVERIFY(rig.port.is_open);
        QVERIFY(!rig.view.menu[LinkMenu::MainMenu_connect]);
        // The no-answer message belongs to the closing tick, so it is taken out of what is
        // expected before it. Only the missing module's report is then left, in the one row that
        // has it.
        QStringList before = messages;
        before.removeAll(QStringLiteral("message Ошибка связи: Нет ответа от модуля UX40"));
        QCOMPARE(rig.view.messages(), before);
        // Kept to show that neither the end nor the 300 ticks after it write another frame.
        const QStringList sent = rig.port.sent();

        rig.tick();
        QVERIFY(!rig.port.is_open);
        QCOMPARE(rig.port.closes, 1);
        QCOMPARE(rig.view.menu[LinkMenu::MainMenu_connect], true);
        QCOMPARE(rig.view.menu[LinkMenu::MainMenu_COM1_sel], true);
        QCOMPARE(rig.view.menu[LinkMenu::Main_menu_discon], false);
        QCOMPARE(rig.view.menu[LinkMenu::Main_menu_control], false);
        QCOMPARE(rig.view.messages(), messages);
        rig.tick(300);
        QCOMPARE(rig.view.messages(), messages);
        QCOMPARE(rig.port.sent(), sent);

        // Runs a whole handshake on the same rig; a wait or flag left over from the stalled
        // attempt would spoil it.
        rig.connect();
        QCOMPARE(rig.link.connect_flag, 1);
    }

    // A reply still owed to the program that had the line before may come
    // just after the port opened. With set_stale_reply_dropped (zr57ctl), a
    // reply that does not answer the first mode request is dropped and the
    // answer awaited anew; should none come, the request is asked once more.
    // The window keeps to its rule that nothing is retried.
    void stale_reply_before_the_first_answer_data()
    {
        QTest::addColumn<bool>("dropped"); // set_stale_reply_dropped
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<int>("until");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QStringList>("events");
        // A well-formed reply to a read of 8 bytes at address 20h, so only the mismatch with the
        // mode request gives it away. It is acted on in tick 6.
        const QString stale = QStringLiteral("2 arrive 44 80 20 08 01 02 03 04 05 06 07 08");
        const QString mode_28 = QStringLiteral("10 28 30");
        const QString mode_20 = QStringLiteral("10 20 30");
        const QStringList ended_no_answer{"started connect", "ended connect no_answer"};
        QTest::newRow("dropped, then the answer") << true << QStringList{"0 connect", stale, "10 arrive 10 28 00"}
                                                  << 20 << QStringList{mode_28, mode_20}
                                                  << QStringList{"started connect"};
        // The wait begun anew in tick 6 runs out before tick 110, so this answer belongs to the
        // second request.
        QTest::newRow("dropped, no answer: asked again")
            << true << QStringList{"0 connect", stale, "110 arrive 10 28 00"} << 120
            << QStringList{mode_28, mode_28, mode_20} << QStringList{"started connect"};
        QTest::newRow("dropped, asked again, no answer") << true << QStringList{"0 connect", stale} << 220
                                                         << QStringList{mode_28, mode_28} << ended_no_answer;
        // Only one stale reply is forgiven: the second, acted on in tick 14, leaves the attempt to
        // run out without asking again.
        QTest::newRow("a second stale reply ends the handshake")
            << true << QStringList{"0 connect", stale, "10 arrive 44 80 1d 02 e8 03"} << 220 << QStringList{mode_28}
            << QStringList{"started connect", "ended connect bad_reply"};
        QTest::newRow("to a later request it ends the handshake")
            << true << QStringList{"0 connect", "1 arrive 10 28 00", "6 arrive 44 80 20 08 01 02 03 04 05 06 07 08"}
            << 220 << QStringList{mode_28, mode_20} << QStringList{"started connect", "ended connect bad_reply"};
        QTest::newRow("the window: it ends the handshake") << false << QStringList{"0 connect", stale} << 220
                                                           << QStringList{mode_28}
                                                           << QStringList{"started connect", "ended connect bad_reply"};
    }
    void stale_reply_before_the_first_answer()
    {
        QFETCH(bool, dropped);
        QFETCH(QStringList, script);
        QFETCH(int, until);
        QFETCH(QStringList, frames);
        QFETCH(QStringList, events);
        LinkRig rig;
        // Attached before the script so that the start is logged, and declared after the rig so
        // that it is destroyed while the link still exists.
        const EventLog log(rig.link);
        rig.link.set_stale_reply_dropped(dropped);
        rig.run_script(script, until);
        QStringList sent;
        // Cuts off the part up to the first ": " and keeps the bytes, since these rows compare
        // which frames went out and not when.
        for (const QString &write : rig.port.sent())
            sent << write.section(QStringLiteral(": "), 1);
        QCOMPARE(sent, frames);
        QCOMPARE(log.lines, events);
        // A row whose attempt is still alive lists only its start. The window shows the no-answer
        // text even where the event gives bad_reply.
        const bool ended = events.size() > 1;
        QCOMPARE(rig.view.messages(),
                 ended ? QStringList{"message Ошибка связи: Нет ответа от модуля UX40"} : QStringList());
        QCOMPARE(rig.port.is_open, !ended);
    }

    void disconnect_only_leaves_the_mode_request()
    {
        LinkRig rig;
        rig.connect();
        // Disconnecting uses the same frame that opens the handshake; discon_request is what marks
        // it as a closing one. The view is left alone until the reply has been acted on.
        rig.link.Main_menu_disconClick();
        QCOMPARE(rig.link.command, 3);
        QCOMPARE(rig.link.discon_request, 1);
        QVERIFY(rig.view.log.isEmpty());
        rig.tick();
        rig.answer(hex("10 28 00"));
        QCOMPARE(rig.port.sent(), QStringList{sent_at(18, "10 28 30")});
        QCOMPARE(rig.view.log, disconnected_log);
        QCOMPARE(rig.port.closes, 1);
        // The flag outlives the disconnection; the next MainMenu_connectClick clears it.
        QCOMPARE(rig.link.discon_request, 1);
    }

    // The port's error leaves "Подключить" with the guard running; the guard
    // brings the disconnected state back, and connecting works again.
    void failed_opening_waits_for_the_guard()
    {
        LinkRig rig;
        rig.link.set_port_name(QStringLiteral("COM4"));
        rig.link.discon_request = 1;
        rig.port.fail_open = QStringLiteral("Specified device not found (COM4).");
        try {
            rig.link.MainMenu_connectClick();
            QFAIL("opening did not fail");
        } catch (const std::runtime_error &e) {
            QCOMPARE(e.what(), "Specified device not found (COM4).");
        }
        QCOMPARE(rig.view.log, (QStringList{"MainMenu_COM1_sel 0", "MainMenu_connect 0", "Timer_TimeOut 1"}));
        QVERIFY(!rig.port.is_open);
        QCOMPARE(rig.link.command, 0);
        QCOMPARE(rig.link.discon_request, 1);
        // Ticks do not drive the guard, so it is still running after 200 of them and the test has
        // to fire it by hand.
        rig.tick(200); // 2000 ms
        QVERIFY(rig.port.sent().isEmpty());
        QVERIFY(rig.view.guard);

        rig.view.log.clear();
        rig.link.Timer_TimeOutTimer();
        QCOMPARE(rig.view.log, QStringList{"Timer_TimeOut 0"} + disconnected_log);
        // The port never opened, so the return to the disconnected state must not close it.
        QCOMPARE(rig.port.closes, 0);

        rig.port.fail_open.clear();
        rig.link.MainMenu_connectClick();
        rig.tick();
        // The failed attempt is recorded too, hence two entries for one successful opening.
        QCOMPARE(rig.port.opened, (QStringList{"COM4", "COM4"}));
        QCOMPARE(rig.port.sent(), QStringList{sent_at(201, "10 28 30")});
    }

    void no_connect_when_disconnected_changes_only_the_window()
    {
        LinkRig rig;
        // Values the call might be expected to reset are set first, so that finding them again
        // proves it touches the view alone.
        rig.link.command = 4;
        rig.link.discon_request = 1;
        rig.link.rx_pause = 2;
        rig.link.Status_no_connect();
        QCOMPARE(rig.view.log, disconnected_log);
        QCOMPARE(rig.port.closes, 0);
        QCOMPARE(rig.link.command, 4);
        QCOMPARE(rig.link.discon_request, 1);
        QCOMPARE(rig.link.rx_pause, 2);
        QCOMPARE(rig.link.poll_divider, 50);
    }

    void link_leaves_the_port_event_when_destroyed()
    {
        Settings_struct settings;
        ScriptedPort port;
        RecordingView view(settings);
        {
            // The inner scope ends the link before the port. A handler left in OnRxChar would make
            // the port call into a destroyed object.
            ModuleLink link(settings, port, view);
            QVERIFY(bool(port.OnRxChar));
        }
        QVERIFY(!port.OnRxChar);
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The .moc include has to follow
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestLinkConnection)
#include "test_link_connection.moc"
