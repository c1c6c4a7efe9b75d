// Replies that stop short of what their request and their first byte
// require: nothing of them reaches the record, the image, the version, the
// frequency or the window. A command of the menu "Действие" ends with one
// box and the connection stays usable; a poll is no reading and shows no box;
// the handshake ends at its deadline with "Нет ответа от модуля UX40"; the
// closing exchange closes the port all the same.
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

class TestLinkShortReplies : public QObject {
    Q_OBJECT
private slots:
    void short_reply_is_not_used_data()
    {
        QTest::addColumn<QString>("before"); // what runs up to the request answered short
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("events"); // from the short reply on
        QTest::addColumn<QString>("box");        // the one message shown, if any
        QTest::addColumn<QString>("after");      // "usable", "closed", "closed at the deadline"

        const QString none;
        const QString short_box = QStringLiteral("Ошибка связи: Неполный ответ модуля UX40");
        const QString no_answer = QStringLiteral("Ошибка связи: Нет ответа от модуля UX40");
        const QStringList stalled{"ended connect bad_reply"};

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
        QTest::newRow("first chunk, a byte short") << "read 0" << chunk(0x00, 16, 0x01, 1) << read_failed
                                                   << short_box << "usable";
        QTest::newRow("first chunk, one byte") << "read 0" << hex("44") << read_failed << short_box << "usable";
        QTest::newRow("second chunk, half") << "read 1" << chunk(0x10, 16, 0x11, 8) << read_failed << short_box
                                            << "usable";
        QTest::newRow("third chunk, a byte short") << "read 2" << chunk(0x20, 8, 0x21, 1) << read_failed
                                                   << short_box << "usable";
        QTest::newRow("third chunk, its head") << "read 2" << hex("44 80 20") << read_failed << short_box
                                               << "usable";

        QTest::newRow("write, two bytes") << "write" << hex("42 80") << QStringList{"failed write bad_reply"}
                                          << short_box << "usable";
        QTest::newRow("reset, one byte") << "reset" << hex("42") << QStringList{"failed reset bad_reply"}
                                         << short_box << "usable";
        QTest::newRow("store, two bytes") << "store" << hex("42 80") << QStringList{"failed store bad_reply"}
                                          << short_box << "usable";

        QTest::newRow("closing mode reply, two bytes")
            << "disconnect" << hex("10 28") << QStringList{"ended disconnect asked_for"} << none << "closed";
        QTest::newRow("closing mode reply, one byte")
            << "disconnect" << hex("10") << QStringList{"ended disconnect asked_for"} << none << "closed";
    }
    void short_reply_is_not_used()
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
        if (step == u"poll")
            QVERIFY(!rig.view.flash); // the lamp goes out as after any poll reply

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

    // How long a whole reply is, by its request and its first byte.
    void reply_length_needed_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("needed");
        const QByteArray poll = hex("44 80 1d 02 00");
        QTest::newRow("nothing") << QByteArray() << poll << 1;
        QTest::newRow("mode") << hex("10") << hex("10 28 30") << 3;
        QTest::newRow("module found") << hex("40 80") << hex("40 80 00") << 3;
        QTest::newRow("write") << hex("42") << hex("42 80 e2 01 40 00") << 3;
        QTest::newRow("error") << hex("c4") << poll << 1;
        QTest::newRow("another code") << hex("33 44") << poll << 1;
        QTest::newRow("frequency") << hex("44 80 1d") << poll << 6;
        QTest::newRow("read head, count as asked") << hex("44 80") << hex("44 80 00 10 00") << 20;
        QTest::newRow("third chunk") << hex("44 80 20") << hex("44 80 20 08 00") << 12;
        QTest::newRow("version answering a poll") << hex("44 80 28") << poll << 6;
        QTest::newRow("first chunk answering a poll") << hex("44 80 00") << poll << 20;
        QTest::newRow("read reply of another address") << hex("44 80 30") << poll << 3;
        QTest::newRow("read reply, request unknown") << hex("44") << QByteArray() << 5;
    }
    void reply_length_needed()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, request);
        QFETCH(int, needed);
        const auto span = [](const QByteArray &bytes) {
            return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                                 std::size_t(bytes.size()));
        };
        QCOMPARE(ModuleLink::reply_length_needed(span(reply), span(request)), needed);
    }
};

QTEST_GUILESS_MAIN(TestLinkShortReplies)
#include "test_link_short_replies.moc"
