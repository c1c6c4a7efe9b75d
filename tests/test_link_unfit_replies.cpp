// Replies that cannot be taken: cut short of what their request and their
// first byte require, with bytes in front, the reply of another request (a
// chunk of another address or count, a frequency to a read), or the
// request's own bytes come back. Nothing of them reaches the record, the
// image, the version, the frequency or the window. A command of the menu
// "Действие" ends with one box that says so (for a write, reset or store,
// that the command went out unconfirmed) and the connection stays usable; a
// poll is no reading and shows no box; the handshake ends at its deadline
// with "Нет ответа от модуля UX40"; the closing exchange closes the port all
// the same. An echo ends the connection at once, with a box of its own.
#include "support/event_log.h"
#include "support/link_rig.h"
#include "support/sample_record.h"

#include <QRegularExpression>
#include <QTest>

namespace {

const QStringList whole_handshake{"10 28 00", "10 20 00", "40 80 00", "44 80 28 02 2d 01"};

// A read reply for `address` with `count` data bytes first, first + 1, ...;
// `missing` bytes short of that.
QByteArray chunk(int address, int count, int first, int missing = 0)
{
    QByteArray reply = hex("44 80");
    reply.append(char(address)).append(char(count));
    for (int i = 0; i < count - missing; ++i)
        reply.append(char(first + i));
    return reply;
}

const QByteArray whole_chunks[] = {chunk(0x00, 16, 0x41), chunk(0x10, 16, 0x51), chunk(0x20, 8, 0x61)};

// The write frame of sample_record(), as the link sends it.
QByteArray sample_write_frame()
{
    Settings_struct record = sample_record();
    std::array<std::uint8_t, Settings_buf_size> image{};
    Data_in_buf(record, image.data());
    return hex("42 80 00 28") + QByteArray(reinterpret_cast<const char *>(image.data()), int(image.size())) + hex("00");
}

QByteArray bytes_of(const std::array<std::uint8_t, Settings_buf_size> &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.data()), int(image.size()));
}

// What the link holds that a short reply must leave alone.
struct Held {
    Settings_struct record;
    QByteArray image;
    std::uint32_t version;

    explicit Held(const LinkRig &rig)
        : record(rig.settings), image(bytes_of(rig.link.param_buf)), version(rig.link.Version)
    {
    }
    bool operator==(const Held &) const = default;
};

} // namespace

class TestLinkUnfitReplies : public QObject {
    Q_OBJECT
private slots:
    void unfit_reply_is_not_used_data()
    {
        QTest::addColumn<QString>("before"); // what runs up to the request answered so
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("events"); // from the reply on
        QTest::addColumn<QString>("box");        // the one message shown, if any
        QTest::addColumn<QString>("after");      // "usable", "closed", "closed at the deadline"

        const QString none;
        const QString unfit = QStringLiteral("Ошибка связи: Ответ модуля UX40 не подходит к запросу");
        const auto unconfirmed = [](const char *sent) {
            return QStringLiteral("Ошибка связи: %1, подтверждение не получено: ответ модуля UX40 не подходит к запросу")
                .arg(QString::fromUtf8(sent));
        };
        const QString no_answer = QStringLiteral("Ошибка связи: Нет ответа от модуля UX40");
        const QString echo = QStringLiteral("Ошибка связи: Линия возвращает посланные байты: модуль UX40 не отвечает");
        const QStringList stalled{"ended connect bad_reply"};

        // Cut short.
        QTest::newRow("mode 28, two bytes") << "handshake 0" << hex("10 28") << stalled << no_answer
                                            << "closed at the deadline";
        QTest::newRow("mode 20, one byte") << "handshake 1" << hex("10") << stalled << no_answer
                                           << "closed at the deadline";
        QTest::newRow("module found, one byte") << "handshake 2" << hex("40") << stalled << no_answer
                                                << "closed at the deadline";
        // The module is found: a poll goes out meanwhile and is cut short
        // with the handshake.
        QTest::newRow("version, five bytes")
            << "handshake 3" << hex("44 80 28 02 2d")
            << QStringList{"started poll", "failed poll bad_reply", "ended connect bad_reply"} << no_answer
            << "closed at the deadline";

        QTest::newRow("frequency, five bytes") << "poll" << hex("44 80 1d 02 e8")
                                               << QStringList{"failed poll bad_reply"} << none << "usable";
        QTest::newRow("frequency, its head") << "poll" << hex("44 80 1d") << QStringList{"failed poll bad_reply"}
                                             << none << "usable";

        const QStringList read_failed{"failed read bad_reply"};
        QTest::newRow("first chunk, a byte short") << "read 0" << chunk(0x00, 16, 0x01, 1) << read_failed << unfit
                                                   << "usable";
        QTest::newRow("first chunk, one byte") << "read 0" << hex("44") << read_failed << unfit << "usable";
        QTest::newRow("second chunk, half") << "read 1" << chunk(0x10, 16, 0x11, 8) << read_failed << unfit
                                            << "usable";
        QTest::newRow("third chunk, a byte short") << "read 2" << chunk(0x20, 8, 0x21, 1) << read_failed << unfit
                                                   << "usable";
        QTest::newRow("third chunk, its head") << "read 2" << hex("44 80 20") << read_failed << unfit << "usable";

        QTest::newRow("write, two bytes") << "write" << hex("42 80") << QStringList{"failed write bad_reply"}
                                          << unconfirmed("Настройки отправлены") << "usable";
        QTest::newRow("reset, one byte") << "reset" << hex("42") << QStringList{"failed reset bad_reply"}
                                         << unconfirmed("Запрос сброса отправлен") << "usable";
        QTest::newRow("store, two bytes") << "store" << hex("42 80") << QStringList{"failed store bad_reply"}
                                          << unconfirmed("Запрос сохранения отправлен") << "usable";

        QTest::newRow("closing mode reply, two bytes")
            << "disconnect" << hex("10 28") << QStringList{"ended disconnect asked_for"} << none << "closed";
        QTest::newRow("closing mode reply, one byte")
            << "disconnect" << hex("10") << QStringList{"ended disconnect asked_for"} << none << "closed";

        // Whole, but the reply of another request, or bytes in front of it.
        QTest::newRow("first chunk answered by the third") << "read 0" << chunk(0x20, 8, 0x01) << read_failed
                                                           << unfit << "usable";
        QTest::newRow("second chunk answered by the third") << "read 1" << chunk(0x20, 8, 0x11) << read_failed
                                                            << unfit << "usable";
        QTest::newRow("second chunk, another count") << "read 1" << chunk(0x10, 8, 0x11) << read_failed << unfit
                                                     << "usable";
        QTest::newRow("third chunk answered by the first") << "read 2" << chunk(0x00, 16, 0x21) << read_failed
                                                           << unfit << "usable";
        QTest::newRow("second chunk answered by a frequency") << "read 1" << hex("44 80 1d 02 e8 03")
                                                              << read_failed << unfit << "usable";
        QTest::newRow("first chunk, a stray byte in front") << "read 0" << hex("55") + chunk(0x00, 16, 0x01)
                                                            << read_failed << unfit << "usable";
        QTest::newRow("write, a stray byte in front") << "write" << hex("55 42 80 00")
                                                      << QStringList{"failed write bad_reply"}
                                                      << unconfirmed("Настройки отправлены") << "usable";
        QTest::newRow("reset answered by a frequency") << "reset" << hex("44 80 1d 02 e8 03")
                                                       << QStringList{"failed reset bad_reply"}
                                                       << unconfirmed("Запрос сброса отправлен") << "usable";
        QTest::newRow("store, a stray byte in front") << "store" << hex("00 42 80 00")
                                                      << QStringList{"failed store bad_reply"}
                                                      << unconfirmed("Запрос сохранения отправлен") << "usable";
        QTest::newRow("frequency answered by the version") << "poll" << hex("44 80 28 02 2d 01")
                                                           << QStringList{"failed poll bad_reply"} << none
                                                           << "usable";
        QTest::newRow("mode 28 answered as mode 20") << "handshake 0" << hex("10 20 00") << stalled << no_answer
                                                     << "closed at the deadline";
        QTest::newRow("look for the module answered by a mode reply")
            << "handshake 2" << hex("10 28 00") << stalled << no_answer << "closed at the deadline";

        // The request's own bytes back: a line that echoes.
        QTest::newRow("mode request echoed") << "handshake 0" << hex("10 28 30") << QStringList{"ended connect echo"}
                                             << echo << "closed";
        QTest::newRow("read echoed") << "read 1" << hex("44 80 10 10 00")
                                     << QStringList{"failed read echo", "ended disconnect echo"} << echo << "closed";
        QTest::newRow("write echoed") << "write" << sample_write_frame()
                                      << QStringList{"failed write echo", "ended disconnect echo"} << echo << "closed";
        QTest::newRow("store echoed") << "store" << hex("42 80 e2 01 40 00")
                                      << QStringList{"failed store echo", "ended disconnect echo"} << echo << "closed";
        QTest::newRow("closing request echoed") << "disconnect" << hex("10 28 30")
                                                << QStringList{"ended disconnect echo"} << echo << "closed";
    }
    void unfit_reply_is_not_used()
    {
        QFETCH(QString, before);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, events);
        QFETCH(QString, box);
        QFETCH(QString, after);

        LinkRig rig;
        rig.settings = sample_record();
        const EventLog log(rig.link);
        const QString step = before.section(u' ', 0, 0);
        const int replies = before.section(u' ', 1).toInt();
        if (step == u"handshake") {
            rig.link.MainMenu_connectClick();
            rig.tick();
            for (int i = 0; i < replies; ++i)
                rig.answer(hex(whole_handshake[i].toLatin1().constData()));
        } else {
            rig.connect();
            if (step == u"poll") {
                rig.tick_to(51);
            } else {
                rig.act(step == u"read"    ? QStringLiteral("N6")
                        : step == u"write" ? QStringLiteral("N7")
                        : step == u"reset" ? QStringLiteral("N8")
                        : step == u"store" ? QStringLiteral("N9")
                                           : QStringLiteral("discon"));
                rig.tick();
                for (int i = 0; i < replies; ++i)
                    rig.answer(whole_chunks[i]);
            }
        }
        QVERIFY(rig.link.busy());
        const Held held(rig);
        rig.clear_logs();
        const qsizetype events_before = log.lines.size();

        rig.answer(reply);
        QCOMPARE(rig.port.sent(), QStringList()); // nothing follows from it
        if (after == u"closed at the deadline")
            rig.tick(110);

        QCOMPARE(log.lines.mid(events_before), events);
        QCOMPARE(rig.view.messages(), box.isEmpty() ? QStringList() : QStringList{"message " + box});
        QVERIFY(Held(rig) == held);
        QCOMPARE(rig.view.log.filter(QRegularExpression(QStringLiteral("^(Data_out_form|out_data)"))), QStringList());
        if (step == u"poll") // the lamp goes out after a frequency reply, if only its beginning
            QCOMPARE(rig.view.flash, reply.startsWith(hex("44 80 28")));

        if (after != u"usable") {
            QVERIFY(!rig.port.is_open);
            QCOMPARE(rig.link.connect_flag, 0);
            QCOMPARE(rig.view.menu[LinkMenu::MainMenu_connect], true);
            return;
        }
        // The connection goes on: a whole read follows and is shown.
        QVERIFY(rig.port.is_open);
        QCOMPARE(rig.view.menu[LinkMenu::Main_menu_control], true);
        QVERIFY(!rig.link.busy());
        rig.clear_logs();
        const qsizetype read_from = log.lines.size();
        rig.link.N6Click();
        rig.tick();
        for (const QByteArray &whole : whole_chunks)
            rig.answer(whole);
        QCOMPARE(log.lines.mid(read_from), (QStringList{"started read", "settings_read"}));
        QCOMPARE(rig.view.log, QStringList{"Data_out_form"});
        QCOMPARE(rig.settings.CAN_Data_format, std::uint8_t{0x68});
    }

    // A reply longer than its request needs is used as before: its positions
    // hold the right bytes, and what follows them is not read.
    void longer_reply_is_used()
    {
        LinkRig rig;
        const EventLog log(rig.link);
        rig.connect();
        rig.tick_to(51);
        rig.answer(hex("44 80 1d 02 e8 03 ff ff"));
        QCOMPARE(rig.settings.Freq, 1000u);
        rig.link.N6Click();
        rig.tick();
        for (const QByteArray &whole : whole_chunks)
            rig.answer(whole + hex("ee ee"));
        QCOMPARE(rig.settings.CAN_Data_format, std::uint8_t{0x68});
        QCOMPARE(log.lines.mid(log.lines.size() - 2), (QStringList{"started read", "settings_read"}));
    }
};

QTEST_GUILESS_MAIN(TestLinkUnfitReplies)
#include "test_link_unfit_replies.moc"
