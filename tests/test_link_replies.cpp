// Replies and the module commands: the handshake, what each reply leads to,
// the chunked read, the write frame and the questions.
#include "support/link_rig.h"
#include "support/sample_record.h"

#include <QTest>

#include <utility>

namespace {

// A read reply for `address` carrying `count` bytes first, first + 1, ...
QByteArray chunk_reply(int address, int count, int first)
{
    // address, count and data follow this fixed start, so chunk_reply(0x20, 8, 33) gives 44 80 20
    // 08 21 22 23 24 25 26 27 28, 12 bytes in all.
    QByteArray reply = hex("44 80");
    reply.append(char(address)).append(char(count));
    // Values above 0x7f may turn negative as a char but keep their bit pattern, which is what the
    // byte comparisons look at.
    for (int i = 0; i < count; ++i)
        reply.append(char(first + i));
    return reply;
}

// The 40-byte image of varied_record().
const char *const varied_image = "01 12345678 9abcdef0 0f1e2d3c 0d 0e 01 08 11 03 13 01 01 16 17 01 a1b2c3d4"
                                 " 0000 01 06 21 3412 24 05 02 03";

// Makes a deep copy, so the result keeps the bytes as they were at the call even if the link
// changes its buffer afterwards.
QByteArray bytes_of(const std::array<std::uint8_t, Settings_buf_size> &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.data()), int(image.size()));
}

QByteArray buf_bytes(const ModuleLink &link)
{
    return bytes_of(link.param_buf);
}

} // namespace

// Qt Test runs the private slots as tests; a slot named x_data first fills the table for x, which
// then runs once per row. Each test builds its own LinkRig, so no link state carries over between
// tests or rows.
class TestLinkReplies : public QObject {
    Q_OBJECT
private slots:
    // The first request goes out in tick 1, and each answer() takes four ticks up to the next
    // request: 1, 5, 9, 13. connect_flag has to stay 0 through both mode replies and turn 1 with
    // the 40 80 00 reply.
    void handshake_sends_its_frames_in_order()
    {
        LinkRig rig;
        rig.link.MainMenu_connectClick();
        rig.tick();
        rig.answer(hex("10 28 00"));
        rig.answer(hex("10 20 00"));
        QCOMPARE(rig.link.connect_flag, 0);
        rig.answer(hex("40 80 00"));
        QCOMPARE(rig.link.connect_flag, 1);
        rig.answer(hex("44 80 28 02 2c 01"));
        QCOMPARE(rig.port.sent(), (QStringList{sent_at(1, "10 28 30"), sent_at(5, "10 20 30"), sent_at(9, "40 80 00"),
                                              sent_at(13, "44 80 28 02 00")}));
        // The data bytes come low byte first: 2c 01 is 0x012c, which is 300.
        QCOMPARE(rig.link.Version, 300u);
        QVERIFY(rig.view.log.endsWith("out_data_version 300"));
        QCOMPARE(rig.link.rx_enable, 0);
        // No click happens in between: the frequency request at tick 51 comes from the link's own
        // ticking.
        rig.tick_to(51);
        QCOMPARE(rig.port.sent().last(), sent_at(51, "44 80 1d 02 00"));
    }

    // Each reply while connected, the engine awaiting it from tick 17 on: it
    // is handled in tick 21.
    void every_reply_kind_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("discon_request");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<bool>("connected"); // connect_flag and the port open afterwards
        QTest::addColumn<int>("discon_after");

        const QStringList none;
        QTest::newRow("mode 28") << hex("10 28 00") << 0 << QStringList{sent_at(21, "10 20 30")} << none << true << 0;
        // The same reply carries a handshake forward and completes a disconnection; discon_request
        // decides which. With 0 the link asks for mode 20, with 1 it sends nothing and closes the
        // port, leaving the flag at 1.
        QTest::newRow("mode 28 while disconnecting") << hex("10 28 00") << 1 << none << disconnected_log << false << 1;
        QTest::newRow("mode 20") << hex("10 20 00") << 0 << QStringList{sent_at(21, "40 80 00")} << none << true << 0;
        // discon_request makes no difference to this reply: the search for the module goes out
        // with 0 and with 1 alike.
        QTest::newRow("mode 20 while disconnecting")
            << hex("10 20 00") << 1 << QStringList{sent_at(21, "40 80 00")} << none << true << 1;
        QTest::newRow("mode of another value") << hex("10 30 00") << 1 << none << none << true << 1;
        QTest::newRow("module found")
            << hex("40 80 00") << 0 << QStringList{sent_at(21, "44 80 28 02 00")}
            << QStringList{"Timer_TimeOut 0", "Main_menu_control 1", "Main_menu_discon 1"} << true << 0;
        // The third byte is the status: 00 brings the message, while 01 in the next row brings
        // neither message nor frame.
        QTest::newRow("write done")
            << hex("42 80 00") << 0 << none
            << QStringList{"message Сообщение: Параметры успешно переданы в модуль ЖР57"} << true << 0;
        QTest::newRow("write not done") << hex("42 80 01") << 0 << none << none << true << 0;
        QTest::newRow("version") << hex("44 80 28 02 2c 01") << 0 << none << QStringList{"out_data_version 300"} << true
                                 << 0;
        QTest::newRow("frequency") << hex("44 80 1d 02 e8 03") << 0 << none
                                   << QStringList{"Image_flash 0", "out_data_freq 1000"} << true << 0;
        // The record travels as 16 + 16 + 8 = 40 bytes, and a chunk's address picks what follows:
        // 00 asks for 10h, 10h asks for the last 8 bytes at 20h, and 20h asks for nothing more and
        // shows the record.
        QTest::newRow("first chunk") << chunk_reply(0x00, 16, 1) << 0 << QStringList{sent_at(21, "44 80 10 10 00")}
                                     << none << true << 0;
        QTest::newRow("second chunk") << chunk_reply(0x10, 16, 17) << 0 << QStringList{sent_at(21, "44 80 20 08 00")}
                                      << none << true << 0;
        QTest::newRow("third chunk") << chunk_reply(0x20, 8, 33) << 0 << none << QStringList{"Data_out_form"} << true
                                     << 0;
        QTest::newRow("read of another address") << hex("44 80 30 02 01 02") << 0 << none << none << true << 0;
        // An error reply is the request's command byte with the top bit set: 10 becomes 90, 40
        // becomes c0. 90 closes the link at once, whereas c0 below sets discon_request and asks
        // for mode 28, so the port stays open until that reply comes.
        QTest::newRow("mode not supported")
            << hex("90") << 0 << none
            << disconnected_log + QStringList{"message Ошибка связи: Режим работы не поддерживается модулем UX40"}
            << false << 0;
        QTest::newRow("module not found") << hex("c0") << 0 << QStringList{sent_at(21, "10 28 30")}
                                          << QStringList{"message Ошибка связи: Модуль ЖР57 не обнаружен."} << true
                                          << 1;
        // c2 and c4 are the error forms of the write and read commands. Like the other codes here
        // they lead to no frame and no log entry, and the connection stays.
        for (const char *code : {"c2", "c4", "80", "ff", "d0", "00", "20", "41", "43", "45", "7f"})
            QTest::addRow("ignored %s", code) << hex(code) << 0 << none << none << true << 0;
    }
    void every_reply_kind()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, discon_request);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, log);
        QFETCH(bool, connected);
        QFETCH(int, discon_after);
        LinkRig rig;
        rig.connect();
        // Set after connect(), because the handshake contains a 10 28 00 reply too, and one
        // handled with the flag at 1 closes the link.
        rig.link.discon_request = discon_request;
        rig.await_reply();
        rig.answer(reply);
        QCOMPARE(rig.ticks, 21);
        QCOMPARE(rig.port.sent(), sent);
        QCOMPARE(rig.view.log, log);
        QCOMPARE(rig.link.connect_flag, int(connected));
        QCOMPARE(rig.port.is_open, connected);
        QCOMPARE(rig.link.discon_request, discon_after);
        // The receiver is on again just when the reply led to a new request; an ignored reply ends
        // the wait as well.
        QCOMPARE(rig.link.rx_enable, int(!sent.isEmpty()));
        QCOMPARE(rig.link.command, 0);
    }

    // 0xc4 without its top bit is 0x44. The second byte, 0x80, has that bit too but must stay as
    // it arrived.
    void error_reply_clears_its_flag_in_the_buffer()
    {
        LinkRig rig;
        rig.connect();
        rig.await_reply();
        rig.answer(hex("c4 80"));
        QCOMPARE(rig.link.rx_buf[0], std::uint8_t{0x44});
        QCOMPARE(rig.link.rx_buf[1], std::uint8_t{0x80});
    }

    // Each read starts over at the beginning of param_buf, the second one
    // after the first has left param_index at 40.
    void read_chain_fills_the_record_and_shows_it()
    {
        LinkRig rig;
        rig.connect();
        // The two passes use separate byte ranges, 01 to 28 and 41 to 68 hex, so a byte left over
        // from the first pass would show in the second comparison.
        for (int first : {0x01, 0x41}) {
            rig.clear_logs();
            // The click's request goes out in the next tick. The first pass sends in ticks 18, 22
            // and 26 and ends in tick 30, so the second starts at 31.
            const int start = rig.ticks + 1;
            rig.link.N6Click();
            rig.tick();
            // The extra ee lies beyond the reply's count byte. If it were stored, the following
            // chunk would land one place too far and param_index would not be 32 after two chunks.
            rig.answer(chunk_reply(0x00, 16, first) + hex("ee"));
            rig.answer(chunk_reply(0x10, 16, first + 16) + hex("ee"));
            QCOMPARE(rig.link.param_index, std::uint8_t{32});
            QVERIFY(rig.view.log.isEmpty());
            rig.answer(chunk_reply(0x20, 8, first + 32) + hex("ee"));
            QCOMPARE(rig.port.sent(), (QStringList{sent_at(start, "44 80 00 10 00"), sent_at(start + 4, "44 80 10 10 00"),
                                                  sent_at(start + 8, "44 80 20 08 00")}));
            QByteArray image;
            for (int i = 0; i < 40; ++i)
                image.append(char(first + i));
            QCOMPARE(buf_bytes(rig.link), image);
            QCOMPARE(rig.link.param_index, std::uint8_t{40});
            // LED_Start is bytes 1 to 4, high byte first: with first = 1 they are 02 03 04 05, and
            // 0x02020202 + 0x00010203 = 0x02030405. Freq is bytes 29 and 30, low byte first: 1e 1f
            // gives 30 + 256 * 31 = 7966.
            QCOMPARE(rig.settings.LED_Start, 0x01010101u * std::uint32_t(first + 1) + 0x00010203u);
            QCOMPARE(rig.settings.Freq, std::uint32_t(first + 29) + 256u * std::uint32_t(first + 30));
            QCOMPARE(rig.settings.CAN_Data_format, std::uint8_t(first + 39));
            QCOMPARE(rig.view.log, QStringList{"Data_out_form"});
            QVERIFY(rig.view.shown == rig.settings);
            QCOMPARE(rig.link.rx_enable, 0);
        }
    }

    void write_frame_carries_the_window_image()
    {
        LinkRig rig;
        rig.connect();
        rig.settings = varied_record();
        rig.link.N7Click();
        QCOMPARE(rig.link.command, 5);
        // Confirming the write clears Freq in the record as well as in the image, so the 1234 of
        // varied_record() is not sent.
        QCOMPARE(rig.settings.Freq, 0u);
        QCOMPARE(bytes_of(rig.link.write_buf), hex(varied_image));
        rig.tick();
        // Four header bytes, 40 (0x28) image bytes and a closing 00 make 45. Freq sits at offset
        // 29 of the image, hence at 4 + 29 = 33 of the frame.
        const QByteArray frame = hex("42 80 00 28") + hex(varied_image) + hex("00");
        QCOMPARE(frame.size(), 45);
        QCOMPARE(frame.mid(4 + 29, 2), hex("00 00"));
        QCOMPARE(rig.port.sent(), QStringList{sent_at(18, frame.toHex().constData())});
        rig.answer(hex("42 80 00"));
        QCOMPARE(rig.view.messages(), QStringList{"message Сообщение: Параметры успешно переданы в модуль ЖР57"});
    }

    void questions_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<int>("command");
        const QString write = QStringLiteral("question Внимание!: Выполнить передачу параметров в модуль ЖР57? -> ");
        const QString reset = QStringLiteral("question Внимание!: Выполнить сброс модуля ЖР57? -> ");
        const QString save = QStringLiteral(
            "question Внимание!: Сохранить текущие настроки модуля ЖР57 \n\r в энергонезависимой памяти? -> ");
        // The window is read again once the question is answered "Да": it
        // stays usable while the question is open.
        QTest::newRow("write, yes") << "N7" << true
                                    << QStringList{"Data_form_in_struct 1", write + "Да", "Data_form_in_struct 1"} << 5;
        QTest::newRow("write, no") << "N7" << false << QStringList{"Data_form_in_struct 1", write + "Нет"} << 4;
        QTest::newRow("reset, yes") << "N8" << true << QStringList{reset + "Да"} << 6;
        QTest::newRow("reset, no") << "N8" << false << QStringList{reset + "Нет"} << 4;
        QTest::newRow("save, yes") << "N9" << true << QStringList{save + "Да"} << 7;
        QTest::newRow("save, no") << "N9" << false << QStringList{save + "Нет"} << 4;
    }
    void questions()
    {
        QFETCH(QString, handler);
        QFETCH(bool, yes);
        QFETCH(QStringList, log);
        QFETCH(int, command);
        LinkRig rig;
        // Starting from 4 instead of 0 shows that a "no" leaves the pending command as it was,
        // rather than clearing it.
        rig.link.command = 4;
        rig.view.answer_yes = yes;
        rig.act(handler);
        QCOMPARE(rig.view.log, log);
        QCOMPARE(rig.link.command, command);
        // Rows without a confirmed write must leave the buffer zeroed, including the refused
        // write, which has already read the window once.
        if (command != 5)
            QCOMPARE(buf_bytes(rig.link), QByteArray(40, 0));
    }

    void read_asks_nothing()
    {
        LinkRig rig;
        rig.link.N6Click();
        QCOMPARE(rig.link.command, 4);
        QVERIFY(rig.view.log.isEmpty());
    }

    void invalid_window_stops_the_write_before_its_question()
    {
        LinkRig rig;
        rig.settings = varied_record();
        rig.link.command = 4;
        // Makes the window report invalid input, so N7Click has to stop after its first reading:
        // no question, command still 4, and Freq still 1234 because clearing it belongs to a
        // confirmed write.
        rig.view.form_valid = 0;
        rig.link.N7Click();
        QCOMPARE(rig.view.log, QStringList{"Data_form_in_struct 0"});
        QCOMPARE(rig.link.command, 4);
        QCOMPARE(buf_bytes(rig.link), QByteArray(40, 0));
        QCOMPARE(rig.settings.Freq, 1234u);
    }

    // The mode reply that ends the link arrives while the message about the
    // missing module is still open.
    void module_not_found_ends_the_link_behind_its_message()
    {
        LinkRig rig;
        rig.run_script({"0 connect", "1 arrive 10 28 00", "5 arrive 10 20 00"}, 9);
        // Runs while the message box is open, nested in the handling of c0. discon_request must
        // already be 1 by then, otherwise the 10 28 00 reply would carry on the handshake instead
        // of closing the port.
        rig.view.inside_box = [&] {
            QCOMPARE(rig.link.discon_request, 1);
            rig.answer(hex("10 28 00"));
        };
        rig.answer(hex("c0"));
        QCOMPARE(rig.port.sent(), (QStringList{sent_at(1, "10 28 30"), sent_at(5, "10 20 30"), sent_at(9, "40 80 00"),
                                              sent_at(13, "10 28 30")}));
        QCOMPARE(rig.view.messages(), QStringList{"message Ошибка связи: Модуль ЖР57 не обнаружен."});
        QVERIFY(!rig.port.is_open);
        QCOMPARE(rig.view.log.mid(rig.view.log.size() - disconnected_log.size()), disconnected_log);
        // The handling of c0 resumes after the box closes and must not switch the receiver back on
        // for a port that is gone.
        QCOMPARE(rig.link.rx_enable, 0);
    }

    // Chunks out of their chain continue from param_index but stop at the end
    // of param_buf, however many come.
    void chunks_out_of_chain_stay_inside_the_buffer()
    {
        LinkRig rig;
        rig.connect();
        rig.await_reply();
        rig.answer(chunk_reply(0x00, 16, 0x01));
        rig.answer(chunk_reply(0x10, 16, 0x11));
        rig.await_reply();
        // param_index is 32 here, so 8 of the 16 bytes fit: 81 to 88 are stored and 89 to 90 hex
        // are dropped.
        rig.answer(chunk_reply(0x10, 16, 0x81));
        QByteArray image;
        for (int i = 1; i <= 32; ++i)
            image.append(char(i));
        for (int i = 0x81; i <= 0x88; ++i)
            image.append(char(i));
        QCOMPARE(rig.link.param_index, std::uint8_t{40});
        QCOMPARE(buf_bytes(rig.link), image);
        // Without the limit these chunks would add 320 to an 8-bit index, taking it from 40 past
        // 255 and round to 104.
        for (int i = 0; i < 20; ++i) {
            rig.await_reply();
            rig.answer(chunk_reply(0x10, 16, 0xc1));
        }
        rig.await_reply();
        // The 20h chunk still ends the chain and decodes the buffer as it stands, so the record's
        // last byte is 88, not a byte of this reply.
        rig.answer(chunk_reply(0x20, 8, 0xd1));
        QCOMPARE(rig.link.param_index, std::uint8_t{40});
        QCOMPARE(buf_bytes(rig.link), image);
        QCOMPARE(rig.settings.CAN_Data_format, std::uint8_t{0x88});
    }

    // A write confirmed while a read chain runs sends the image taken at the
    // confirmation; the rest of the read is dropped and the window kept.
    void write_confirmed_during_a_read_keeps_its_image_data()
    {
        QTest::addColumn<int>("chunks_before");
        QTest::newRow("before the first chunk") << 0;
        QTest::newRow("after the first chunk") << 1;
        QTest::newRow("after the second chunk") << 2;
    }
    void write_confirmed_during_a_read_keeps_its_image()
    {
        QFETCH(int, chunks_before);
        LinkRig rig;
        rig.connect();
        rig.link.N6Click();
        rig.tick();
        const QByteArray chunks[] = {chunk_reply(0x00, 16, 0x01), chunk_reply(0x10, 16, 0x11),
                                     chunk_reply(0x20, 8, 0x21)};
        // The click falls between a chunk's request and its reply, at each of the three points of
        // the chain.
        for (int i = 0; i < 3; ++i) {
            if (i == chunks_before) {
                rig.settings = varied_record();
                rig.link.N7Click();
            }
            rig.answer(chunks[i]);
        }
        // The chain ends in tick 30 with its requests undisturbed, so the pending write waits
        // until tick 31.
        rig.tick();
        QCOMPARE(rig.port.sent(),
                 (QStringList{sent_at(18, "44 80 00 10 00"), sent_at(22, "44 80 10 10 00"), sent_at(26, "44 80 20 08 00"),
                              sent_at(31, (QByteArray("42800028") + varied_image + "00").constData())}));
        QVERIFY(!rig.view.log.contains("Data_out_form"));
        Settings_struct expected = varied_record();
        expected.Freq = 0;
        QVERIFY(rig.settings == expected);
        // The dropped chunks were still counted, so the chain ran to its normal end.
        QCOMPARE(rig.link.param_index, std::uint8_t{40});
    }

    // A write confirmed while a read chain runs and replaced before the chain
    // ends is never sent, and the read fills the record with its own bytes
    // only: none of the write's image shows in the window.
    void write_replaced_during_a_read_leaves_the_read_whole_data()
    {
        QTest::addColumn<int>("chunks_before");
        QTest::addColumn<QString>("replaced_by");
        QTest::addColumn<QString>("next_frame"); // what goes out once the chain has ended
        // Each action with the frame it sends: a fresh read, the reset, the save and the start of
        // a disconnection.
        const std::pair<const char *, const char *> replacements[] = {
            {"N6", "44 80 00 10 00"}, {"N8", "42 80 e2 01 f2 00"}, {"N9", "42 80 e2 01 40 00"}, {"discon", "10 28 30"}};
        for (int chunks_before = 0; chunks_before < 3; ++chunks_before)
            for (const auto &[action, frame] : replacements)
                QTest::addRow("%s after chunk %d", action, chunks_before)
                    << chunks_before << QString::fromLatin1(action) << QString::fromLatin1(frame);
    }
    void write_replaced_during_a_read_leaves_the_read_whole()
    {
        QFETCH(int, chunks_before);
        QFETCH(QString, replaced_by);
        QFETCH(QString, next_frame);
        LinkRig rig;
        rig.connect();
        rig.link.N6Click();
        rig.tick();
        const QByteArray chunks[] = {chunk_reply(0x00, 16, 0x01), chunk_reply(0x10, 16, 0x11),
                                     chunk_reply(0x20, 8, 0x21)};
        for (int i = 0; i < 3; ++i) {
            if (i == chunks_before) {
                rig.settings = varied_record();
                rig.link.N7Click();
                // Comes before any further reply, so the confirmed write has no tick in which it
                // could go out.
                rig.act(replaced_by);
            }
            rig.answer(chunks[i]);
        }
        QByteArray image;
        for (int i = 1; i <= 40; ++i)
            image.append(char(i));
        // Decoding the expected bytes separately covers the whole record: a field left from
        // varied_record(), or the Freq cleared by the confirmation, would make the comparison
        // fail.
        Settings_struct read;
        Data_in_struct(read, reinterpret_cast<const std::uint8_t *>(image.constData()));
        // The log also holds the question and the window readings, so it is filtered; the record
        // must be shown exactly once.
        QCOMPARE(rig.view.log.filter(QStringLiteral("Data_out_form")), QStringList{"Data_out_form"});
        QVERIFY(rig.view.shown == read);
        QVERIFY(rig.settings == read);
        QCOMPARE(buf_bytes(rig.link), image);
        rig.tick();
        QCOMPARE(rig.port.sent(),
                 (QStringList{sent_at(18, "44 80 00 10 00"), sent_at(22, "44 80 10 10 00"), sent_at(26, "44 80 20 08 00"),
                              sent_at(31, next_frame.toLatin1().constData())}));
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestLinkReplies)
#include "test_link_replies.moc"
