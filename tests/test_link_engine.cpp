// The exchange engine, tick by tick: polls, pending codes, the time-out and
// the end of a reply by silence.
#include "support/link_rig.h"

#include <QTest>

namespace {

// Pins down the link's timing by running scripts on a LinkRig and comparing the frames written,
// together with their ticks. The results show the order of work within a tick: a poll that is due,
// then a pending code if nothing is outstanding, then the time-out count, then the end of a reply
// by silence, which may send the next request. One request is outstanding at a time, and several
// tests check what becomes of work that has to wait for it. Others open a message box and let
// ticks run behind it.
const QString no_answer = QStringLiteral("message Ошибка связи: Нет ответа от модуля UX40");

// Runs the row's script and compares everything written.
void check_timeline()
{
    // QFETCH looks the columns up by name, so these names must match timeline_columns. A failed
    // QCOMPARE returns from this helper only; the calling test goes on.
    QFETCH(QStringList, script);
    QFETCH(int, until);
    QFETCH(QStringList, sent);
    LinkRig rig;
    rig.run_script(script, until);
    QCOMPARE(rig.port.sent(), sent);
}

void timeline_columns()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("until");
    // The complete list of writes up to the last tick, so a surplus frame fails the row as a
    // missing one does.
    QTest::addColumn<QStringList>("sent");
}

} // namespace

class TestLinkEngine : public QObject {
    Q_OBJECT
private slots:
    void polls_data()
    {
        timeline_columns();
        // Opening the port and calling Status_connect directly skips the handshake, which leaves
        // only polls in the list. The count does not start at the connection: after a handshake
        // completed in tick 17 the first poll is still due in tick 51.
        QTest::newRow("first poll on the 51st tick")
            << QStringList{"0 open", "0 Status_connect"} << 51 << QStringList{sent_at(51, "44 80 1d 02 00")};
        // The first two polls are answered because an outstanding one would hold back the next and
        // end the link after 100 ticks.
        QTest::newRow("a poll every 51 ticks")
            << QStringList{"0 open", "0 Status_connect", "51 arrive 44 80 1d 02 e8 03", "102 arrive 44 80 1d 02 e8 03"} << 153
            << QStringList{sent_at(51, "44 80 1d 02 00"), sent_at(102, "44 80 1d 02 00"), sent_at(153, "44 80 1d 02 00")};
        QTest::newRow("no poll while not connected") << QStringList{} << 200 << QStringList{};
        // The code goes out in tick 45 and its reply, arriving after tick 49, is acted on in tick
        // 53. The poll due in tick 51 is dropped, not postponed: the next comes at 51 + 51 = 102.
        QTest::newRow("poll skipped while a request is outstanding")
            << QStringList{"0 open", "0 Status_connect", "44 command 6", "49 arrive 42 80 01"} << 152
            << QStringList{sent_at(45, "42 80 e2 01 f2 00"), sent_at(102, "44 80 1d 02 00")};
        // Both are due in tick 51 and the poll wins. Its reply is acted on in tick 55, after that
        // tick's look at pending codes, so the code leaves in tick 56.
        QTest::newRow("poll before a pending code of the same tick")
            << QStringList{"0 open", "0 Status_connect", "50 command 6", "51 arrive 44 80 1d 02 e8 03"} << 60
            << QStringList{sent_at(51, "44 80 1d 02 00"), sent_at(56, "42 80 e2 01 f2 00")};
    }
    void polls() { check_timeline(); }

    void poll_lights_the_lamp_until_its_reply()
    {
        LinkRig rig;
        rig.open();
        rig.link.Status_connect();
        rig.tick_to(51);
        QVERIFY(rig.view.flash);
        rig.answer(hex("44 80 1d 02 e8 03"));
        QVERIFY(!rig.view.flash);
        // The value comes low byte first: e8 03 is 03E8h, 1000.
        QCOMPARE(rig.settings.Freq, 1000u);
    }

    void pending_codes_data()
    {
        timeline_columns();
        // The length byte 28h is 40, the 16 + 16 + 8 bytes that a read fetches in three parts; a
        // write sends them in one frame. The zeros are the settings of a fresh rig.
        const QString write_zeros = sent_at(1, "42 80 00 28"
                                               "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
                                               "00");
        QTest::newRow("3 mode") << QStringList{"0 connect"} << 3 << QStringList{sent_at(1, "10 28 30")};
        // Connecting leaves code 3 in command, and this step overwrites it before the first tick,
        // so no mode request goes out.
        QTest::newRow("4 read") << QStringList{"0 connect", "0 command 4"} << 3 << QStringList{sent_at(1, "44 80 00 10 00")};
        QTest::newRow("5 write") << QStringList{"0 connect", "0 command 5"} << 3 << QStringList{write_zeros};
        QTest::newRow("6 reset") << QStringList{"0 connect", "0 command 6"} << 3 << QStringList{sent_at(1, "42 80 e2 01 f2 00")};
        QTest::newRow("7 save") << QStringList{"0 connect", "0 command 7"} << 3 << QStringList{sent_at(1, "42 80 e2 01 40 00")};
        for (int code : {1, 2, 8, -1})
            QTest::addRow("%d sends nothing", code)
                << QStringList{"0 connect", QStringLiteral("0 command %1").arg(code)} << 3 << QStringList{};
        // There is one slot and no queue: N8 replaces the code N6 left, and the read is never
        // sent.
        QTest::newRow("the later code wins: reset over read")
            << QStringList{"0 connect", "0 N6", "0 N8"} << 3 << QStringList{sent_at(1, "42 80 e2 01 f2 00")};
        QTest::newRow("the later code wins: read over write")
            << QStringList{"0 connect", "0 N7", "0 N6"} << 3 << QStringList{sent_at(1, "44 80 00 10 00")};
        QTest::newRow("the later code wins: write over read") << QStringList{"0 connect", "0 N6", "0 N7"} << 3
                                                               << QStringList{write_zeros};
    }
    void pending_codes()
    {
        check_timeline();
        LinkRig rig;
        QFETCH(QStringList, script);
        // A second rig stops right after the first tick to show that the code is used up there,
        // even one that sends nothing.
        rig.run_script(script, 1);
        QCOMPARE(rig.link.command, 0);
    }

    void time_out_data()
    {
        QTest::addColumn<QStringList>("script");
        // A request sent early in tick s is counted in that same tick and fails in s + 100. One
        // chained from a reply is sent after the count, so its first step comes a tick later: 5 +
        // 101 = 106.
        QTest::addColumn<int>("fires");
        QTest::newRow("request sent by the tick, tick 1") << QStringList{"0 connect"} << 101;
        QTest::newRow("request chained from a reply, tick 5") << QStringList{"0 connect", "1 arrive 10 28 00"} << 106;
        QTest::newRow("poll, tick 51") << handshake << 151;
    }
    void time_out()
    {
        QFETCH(QStringList, script);
        QFETCH(int, fires);
        LinkRig rig;
        rig.run_script(script, fires - 1);
        QVERIFY(rig.port.is_open);
        QVERIFY(rig.view.messages().isEmpty());

        // Both start with values the checks reject, so a box that never opens fails the test. The
        // port must be closed and reception off before the box appears, because ticks may go on
        // while it is open.
        bool open_in_box = true;
        int rx_enable_in_box = -1;
        rig.view.inside_box = [&] {
            open_in_box = rig.port.is_open;
            rx_enable_in_box = rig.link.rx_enable;
        };
        rig.tick();
        QCOMPARE(rig.view.messages(), QStringList{no_answer});
        QVERIFY(!open_in_box);
        QCOMPARE(rx_enable_in_box, 0);
        QCOMPARE(rig.link.connect_flag, 0);
        QVERIFY(rig.view.menu[LinkMenu::MainMenu_connect]);

        rig.tick(300);
        QCOMPARE(rig.view.messages().size(), 1);
    }

    void first_byte_stops_the_time_out_for_good()
    {
        LinkRig rig;
        // The byte arrives after tick 100, the last moment before the time-out of tick 101.
        rig.run_script({"0 connect", "100 arrive 10"}, 100);
        rig.tick(3);
        rig.port.arrive(hex("28"));
        // Gaps of three ticks keep the reply open: 103 + 40 * 3 = 223 ticks and 1 + 1 + 40 = 42
        // bytes, far beyond the 100 ticks allowed for a first byte.
        for (int i = 0; i < 40; ++i) {
            rig.tick(3);
            rig.port.arrive(hex("00"));
        }
        QCOMPARE(rig.link.rx_count, 42);
        QCOMPARE(rig.ticks, 223);
        rig.tick(4);
        QVERIFY(rig.view.messages().isEmpty());
        QCOMPARE(rig.port.sent(), (QStringList{sent_at(1, "10 28 30"), sent_at(227, "10 20 30")}));
    }

    void silence_ends_a_reply_data()
    {
        timeline_columns();
        // The second part, after tick 4, restarts the silence count, so the reply ends in tick 8
        // and not in tick 5.
        QTest::newRow("gap of three ticks: one reply")
            << QStringList{"0 connect", "1 arrive 10", "4 arrive 28 00"} << 20
            << QStringList{sent_at(1, "10 28 30"), sent_at(8, "10 20 30")};
        // The reply has already ended in tick 5 as a lone 10. That chains no request, so nothing
        // is awaited when the 28 arrives.
        QTest::newRow("gap of four ticks: split, rest dropped")
            << QStringList{"0 connect", "1 arrive 10", "5 arrive 28"} << 20 << QStringList{sent_at(1, "10 28 30")};
        QTest::newRow("gap of four ticks: split, rest answers the chained request")
            << QStringList{"0 connect", "1 arrive 10 28 00", "5 arrive 10 20 00"} << 20
            << QStringList{sent_at(1, "10 28 30"), sent_at(5, "10 20 30"), sent_at(9, "40 80 00")};
    }
    void silence_ends_a_reply() { check_timeline(); }

    void overlong_reply_keeps_its_last_byte()
    {
        LinkRig rig;
        rig.open();
        rig.await_reply();
        QByteArray reply;
        // Numbers the bytes from 1, so that a stored value tells which byte landed where.
        for (int i = 1; i <= 150; ++i)
            reply.append(char(i));
        for (qsizetype part = 0; part < 3; ++part) {
            rig.port.arrive(reply.mid(part * 50, 50));
            rig.tick();
        }
        // The count stops at 99 while bytes go on being stored at index 99, each over the one
        // before; the last, 150, remains. This bound keeps a long reply inside the buffer.
        QCOMPARE(rig.link.rx_count, 99);
        QCOMPARE(rig.link.rx_buf[0], std::uint8_t{1});
        QCOMPARE(rig.link.rx_buf[98], std::uint8_t{99});
        QCOMPARE(rig.link.rx_buf[99], std::uint8_t{150});
        // With the last tick of the loop this makes four ticks of silence, which end the reply.
        rig.tick(3);
        QCOMPARE(rig.link.rx_count, 0);
        QCOMPARE(rig.link.rx_enable, 0);
        QVERIFY(rig.view.log.isEmpty());
    }

    void stray_bytes_while_idle_are_dropped()
    {
        LinkRig rig;
        rig.connect();
        const auto before = rig.link.rx_buf;
        rig.port.arrive(hex("10 20 30 40 50"));
        // The bytes must still be read out of the port, or they would be taken for the start of
        // the next reply.
        QVERIFY(rig.port.waiting.isEmpty());
        QCOMPARE(rig.link.rx_count, 0);
        QVERIFY(rig.link.rx_buf == before);
        // Ends in tick 27, well before the poll of tick 51, so any frame here would come from the
        // stray bytes.
        rig.tick(10);
        QVERIFY(rig.port.sent().isEmpty());
        QVERIFY(rig.view.log.isEmpty());
    }

    void read_without_a_byte_ends_the_event()
    {
        LinkRig rig;
        rig.open();
        // A marker that shows no third byte is stored when a read comes back empty.
        rig.link.rx_buf.fill(0xEE);
        rig.await_reply();
        rig.port.waiting = hex("44 80");
        // Announces five bytes while two are waiting. The loop has to stop at the first empty
        // read; the two bytes received still stop the time-out and restart the silence count.
        rig.port.announce(5);
        QCOMPARE(rig.link.rx_count, 2);
        QCOMPARE(rig.link.rx_buf[0], std::uint8_t{0x44});
        QCOMPARE(rig.link.rx_buf[1], std::uint8_t{0x80});
        QCOMPARE(rig.link.rx_buf[2], std::uint8_t{0xEE});
        QCOMPARE(rig.link.answer_wait, 0);
        QCOMPARE(rig.link.rx_pause, 3);
    }

    // A receive event that brings no byte neither stops the time-out nor
    // keeps a reply open: the unanswered read still times out.
    void event_without_a_byte_changes_nothing()
    {
        LinkRig rig;
        rig.connect();
        rig.link.N6Click();
        rig.tick(3);
        rig.port.announce(3);
        QCOMPARE(rig.link.answer_wait, 1);
        // The read goes out in tick 18 and ticks 18, 19 and 20 are counted: 100 - 3 = 97. It
        // therefore fails in tick 118.
        QCOMPARE(rig.link.answer_timeout, 97);
        rig.tick_to(117);
        QVERIFY(rig.view.messages().isEmpty());
        rig.tick();
        QCOMPARE(rig.view.messages(), QStringList{no_answer});
        QCOMPARE(rig.port.sent(), QStringList{sent_at(18, "44 80 00 10 00")});
    }

    void send_messages_writes_in_order_and_awaits_the_reply()
    {
        LinkRig rig;
        rig.open();
        // Leftovers of an earlier reply; sending has to clear them, or the new reply would be
        // stored after the old bytes.
        rig.link.rx_count = 7;
        rig.link.rx_pause = 0;
        // Includes 00 and FF to show that the length passed in, not a terminator, sets the end of
        // the frame.
        const std::uint8_t frame[] = {0x01, 0xFF, 0x00, 0x80};
        rig.link.Send_messages(frame, 4);
        QCOMPARE(rig.port.sent(), QStringList{sent_at(0, "01 ff 00 80")});
        QCOMPARE(rig.link.answer_timeout, 100);
        QCOMPARE(rig.link.answer_wait, 1);
        QCOMPARE(rig.link.rx_pause, 3);
        QCOMPARE(rig.link.rx_count, 0);
        QCOMPARE(rig.link.rx_enable, 1);
    }

    // A code left while a request is outstanding survives the loss of the
    // link: it goes to the closed port and times out once more, whether the
    // first message is closed at once or stays open while ticks go on.
    void code_pending_when_the_link_is_lost_data()
    {
        QTest::addColumn<int>("ticks_inside_box");
        QTest::newRow("message closed at once") << 0;
        QTest::newRow("ticks run while the message is open") << 100;
    }
    void code_pending_when_the_link_is_lost()
    {
        QFETCH(int, ticks_inside_box);
        LinkRig rig;
        rig.view.inside_box = [&] { rig.tick(ticks_inside_box); };
        // The read requested after tick 50 waits behind the mode request, which fails in tick 101.
        // It goes out in tick 102 and would fail in tick 202, so tick 201 is the last with a
        // single message. With 100 ticks in the box, that tick is reached before the box closes.
        rig.run_script({"0 connect", "50 N6"}, 201);
        QCOMPARE(rig.port.sent(), (QStringList{sent_at(1, "10 28 30"), sent_closed_at(102, "44 80 00 10 00")}));
        QCOMPARE(rig.view.messages(), QStringList{no_answer});
        QCOMPARE(rig.port.closes, 1);
        rig.tick();
        QCOMPARE(rig.view.messages(), (QStringList{no_answer, no_answer}));
        // The second time-out finds the port already closed and does not close it again.
        QCOMPARE(rig.port.closes, 1);
        QCOMPARE(rig.link.command, 0);
    }

    // "Подключить" while that code is still awaited on the closed port starts
    // a clean exchange: the handshake goes out on the next tick and the stale
    // request ends nothing, whether the first message is still open or not.
    void connecting_forgets_a_stale_request_data()
    {
        QTest::addColumn<bool>("inside_box");
        QTest::newRow("after the message") << false;
        QTest::newRow("while the message is still open") << true;
    }
    void connecting_forgets_a_stale_request()
    {
        QFETCH(bool, inside_box);
        LinkRig rig;
        if (inside_box)
            rig.view.inside_box = [&] {
                // The box opens in tick 101, so these ticks reach 106 and the pending read has
                // gone out in tick 102 before connecting.
                rig.tick(5);
                rig.link.MainMenu_connectClick();
            };
        rig.run_script({"0 connect", "50 N6"}, 101);
        if (!inside_box) {
            rig.tick_to(150);
            rig.link.MainMenu_connectClick();
        }
        // 150 or 106, depending on the row; the ticks expected below are counted from it.
        const int opened = rig.ticks;
        rig.tick();
        rig.answer(hex("10 28 00"));
        rig.answer(hex("10 20 00"));
        rig.answer(hex("40 80 00"));
        rig.answer(hex("44 80 28 02 2d 01"));
        QCOMPARE(rig.link.connect_flag, 1);
        // That is tick 250 or 206, past 202 in both rows.
        rig.tick_to(opened + 100); // the stale request would have timed out in tick 202
        QVERIFY(rig.port.is_open);
        QCOMPARE(rig.link.connect_flag, 1);
        QCOMPARE(rig.view.messages(), QStringList{no_answer});
        QCOMPARE(rig.port.closes, 1);
        // Only the first four frames are compared; the rest of the new handshake follows them.
        QCOMPARE(rig.port.sent().mid(0, 4),
                 (QStringList{sent_at(1, "10 28 30"), sent_closed_at(102, "44 80 00 10 00"),
                              sent_at(opened + 1, "10 28 30"), sent_at(opened + 5, "10 20 30")}));
    }

    // A message opened by the tick keeps the link going: polls fall due, a
    // read chain runs to its end, and the tick that opened the box does
    // nothing more once it is closed.
    void exchanges_go_on_behind_a_message()
    {
        LinkRig rig;
        rig.connect();
        rig.link.command = 6;
        rig.tick();
        // Runs in tick 22, when the reset's reply opens the success message. The calls in it
        // therefore tick the rig from inside a tick that has not returned.
        rig.view.inside_box = [&] {
            rig.tick_to(51);
            rig.answer(hex("44 80 1d 02 e8 03"));
            rig.link.N6Click();
            rig.tick();
            rig.answer(hex("44 80 00 10 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10"));
            rig.answer(hex("44 80 10 10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f 20"));
            rig.answer(hex("44 80 20 08 21 22 23 24 25 26 27 28"));
            rig.tick_to(102);
        };
        rig.answer(hex("42 80 00"));
        // The outer tick adds nothing after the box closes, so the count stays where the callback
        // left it.
        QCOMPARE(rig.ticks, 102);
        QCOMPARE(rig.port.sent(), (QStringList{sent_at(18, "42 80 e2 01 f2 00"), sent_at(51, "44 80 1d 02 00"),
                                              sent_at(56, "44 80 00 10 00"), sent_at(60, "44 80 10 10 00"),
                                              sent_at(64, "44 80 20 08 00"), sent_at(102, "44 80 1d 02 00")}));
        QCOMPARE(rig.view.log, (QStringList{"message Сообщение: Параметры успешно переданы в модуль ЖР57",
                                           "Image_flash 1", "Image_flash 0", "out_data_freq 1000", "Data_out_form",
                                           "Image_flash 1"}));
        // The read's bytes are numbered from 01, so the value shows its source: the second to
        // fifth bytes, high byte first, unlike the frequency.
        QCOMPARE(rig.settings.LED_Start, 0x02030405u);
        // The poll of tick 102 is still awaited. Had the outer tick gone on to close reception for
        // its own finished reply, the answer below would be lost.
        QCOMPARE(rig.link.rx_enable, 1);
        rig.answer(hex("44 80 1d 02 e9 03"));
        QCOMPARE(rig.settings.Freq, 1001u);
        QCOMPARE(rig.link.rx_enable, 0);
        QCOMPARE(rig.view.messages().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLinkEngine)
#include "test_link_engine.moc"
