// The link's trace: which frames and events its listeners see, in order, and
// how they read as text.
#include "link/trace_text.h"
#include "support/link_rig.h"

#include <QTest>
#include <QTime>

namespace {

// Keeps each entry as "<direction> <bytes> | <meaning>".
class TraceLog : public LinkTrace {
public:
    QStringList lines;
    QStringList errors; // the meanings of entries that count as failures
    // Turns the entry into text during the call, so the log keeps nothing that refers to the
    // link's own buffers.
    void trace(const TraceEntry &entry) override
    {
        // The space belongs to the bytes, so an event without any reads "· | meaning" with a
        // single space before the bar.
        const QString bytes = entry.bytes.empty() ? QString() : QLatin1Char(' ') + hex_text(entry.bytes);
        lines << trace_direction(entry.kind) + bytes + QStringLiteral(" | ") + trace_meaning(entry);
        if (trace_is_error(entry))
            errors << trace_meaning(entry);
    }
};

// The link in the base class is built before this constructor body runs, so the listener is in
// place before the port is first opened and the log starts with that event.
struct TracedRig : LinkRig {
    TraceLog log;
    TracedRig() { link.add_trace(&log); }
};

// Copies through iterators, which converts each char to std::uint8_t: 0x80 stays 128 even where
// char is signed.
std::vector<std::uint8_t> bytes_of(const char *text)
{
    const QByteArray b = hex(text);
    return {b.begin(), b.end()};
}

} // namespace

class TestLinkTrace : public QObject {
    Q_OBJECT
private slots:
    // One session from opening the port to the frequency poll, compared as a whole so that a
    // missing, extra or misplaced entry fails. Numbers are low byte first: 2D 01 is 0x012d = 301,
    // shown as 3.01, and DC 05 is 0x05dc = 1500.
    void handshake_read_and_poll()
    {
        TracedRig rig;
        rig.connect();
        rig.link.N6Click();
        rig.tick();
        rig.answer(hex("44 80 00 10 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f"));
        rig.answer(hex("44 80 10 10 10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f"));
        rig.answer(hex("44 80 20 08 20 21 22 23 24 25 26 27"));
        // The read chain is over well before this; the wait lets the link send its own frequency
        // request, which is traced like any other frame.
        rig.tick_to(51);
        rig.answer(hex("44 80 1d 02 dc 05"));
        QCOMPARE(rig.log.lines,
                 (QStringList{
                     "· | порт открыт: COM1",
                     "→ 10 28 30 | запрос режима 28h",
                     "← 10 28 00 | ответ: режим 28h",
                     "→ 10 20 30 | запрос режима 20h",
                     "← 10 20 00 | ответ: режим 20h",
                     "→ 40 80 00 | поиск модуля",
                     "← 40 80 00 | ответ: модуль найден",
                     "· | соединение установлено",
                     "→ 44 80 28 02 00 | запрос версии",
                     "← 44 80 28 02 2D 01 | ответ: версия 3.01",
                     "→ 44 80 00 10 00 | запрос чтения 00h, 16 байт",
                     "← 44 80 00 10 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F | ответ: данные 00h, 16 байт",
                     "→ 44 80 10 10 00 | запрос чтения 10h, 16 байт",
                     "← 44 80 10 10 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F | ответ: данные 10h, 16 байт",
                     "→ 44 80 20 08 00 | запрос чтения 20h, 8 байт",
                     "← 44 80 20 08 20 21 22 23 24 25 26 27 | ответ: данные 20h, 8 байт",
                     "→ 44 80 1D 02 00 | запрос частоты",
                     "← 44 80 1D 02 DC 05 | ответ: частота 1500",
                 }));
        QVERIFY(rig.log.errors.isEmpty());
    }

    void time_out_and_disconnection()
    {
        TracedRig rig;
        rig.connect();
        rig.link.Main_menu_disconClick();
        // The first tick sends the mode request, and the others pass without a reply until the
        // link gives up. The time-out is traced before the port closes, and the message to the
        // user comes last.
        rig.tick(101);
        QCOMPARE(rig.log.lines.mid(rig.log.lines.size() - 5),
                 (QStringList{"→ 10 28 30 | запрос режима 28h", "· | тайм-аут: нет ответа", "· | порт закрыт",
                              "· | соединение завершено", "· | сообщение: Нет ответа от модуля UX40"}));
        // The time-out and the message count as failures; closing the port and ending the
        // connection do not, as the orderly case below confirms.
        QCOMPARE(rig.log.errors,
                 (QStringList{"тайм-аут: нет ответа", "сообщение: Нет ответа от модуля UX40"}));

        // An orderly disconnection ends without a failure.
        TracedRig orderly;
        orderly.connect();
        orderly.link.Main_menu_disconClick();
        orderly.tick();
        orderly.answer(hex("10 28 00"));
        QCOMPARE(orderly.log.lines.mid(orderly.log.lines.size() - 4),
                 (QStringList{"→ 10 28 30 | запрос режима 28h", "← 10 28 00 | ответ: режим 28h", "· | порт закрыт",
                              "· | соединение завершено"}));
        QVERIFY(orderly.log.errors.isEmpty());
    }

    // A handshake that stops short ends with its own time-out.
    void stalled_handshake()
    {
        TracedRig rig;
        // The leading 00 takes the place of the command byte, so the reply is not recognised
        // although 10 28 00 follows it. The handshake stops there, and since something did arrive,
        // the time-out has a different text from "нет ответа".
        rig.run_script({"0 connect", "1 arrive 00 10 28 00"}, 106);
        // There is no entry for the end of a connection, because none was established: that takes
        // the module's 40 80 00 reply.
        QCOMPARE(rig.log.lines,
                 (QStringList{"· | порт открыт: COM1", "→ 10 28 30 | запрос режима 28h",
                              "← 00 10 28 00 | неизвестный ответ", "· | тайм-аут: подключение не завершено",
                              "· | порт закрыт", "· | сообщение: Нет ответа от модуля UX40"}));
        QCOMPARE(rig.log.errors,
                 (QStringList{"тайм-аут: подключение не завершено", "сообщение: Нет ответа от модуля UX40"}));
    }

    void port_failures_errors_and_stray_bytes()
    {
        TracedRig rig;
        rig.port.fail_open = QStringLiteral("Specified device not found (COM1).");
        // The exception reaches the caller, yet the failed opening is traced first, with the
        // exception's text as its detail.
        QVERIFY_THROWS_EXCEPTION(ComPortError, rig.link.MainMenu_connectClick());
        rig.link.Timer_TimeOutTimer(); // the guard: nothing was open
        QCOMPARE(rig.log.lines, QStringList{"· | порт не открыт: Specified device not found (COM1)."});

        TracedRig found;
        found.port.arrive(hex("55")); // port closed: nothing reaches the link
        found.link.MainMenu_connectClick();
        // Arrives before the first tick has sent a request, so the bytes are traced as discarded
        // and the handshake that follows is unaffected. They do not count as a failure.
        found.port.arrive(hex("aa bb")); // open, no request outstanding
        found.tick();
        found.answer(hex("10 28 00"));
        found.answer(hex("10 20 00"));
        found.answer(hex("c0"));
        found.answer(hex("10 28 00"));
        // The mode request comes before the message because the link sends it before it opens the
        // box. The message appears without the title that the view receives.
        QCOMPARE(found.log.lines,
                 (QStringList{"· | порт открыт: COM1", "× AA BB | байты вне обмена, отброшены",
                              "→ 10 28 30 | запрос режима 28h", "← 10 28 00 | ответ: режим 28h",
                              "→ 10 20 30 | запрос режима 20h", "← 10 20 00 | ответ: режим 20h",
                              "→ 40 80 00 | поиск модуля", "← C0 | ошибка: модуль ЖР57 не обнаружен",
                              "→ 10 28 30 | запрос режима 28h", "· | сообщение: Модуль ЖР57 не обнаружен.",
                              "← 10 28 00 | ответ: режим 28h", "· | порт закрыт"}));
        QCOMPARE(found.log.errors,
                 (QStringList{"ошибка: модуль ЖР57 не обнаружен", "сообщение: Модуль ЖР57 не обнаружен."}));
    }

    void listeners_come_and_go()
    {
        LinkRig rig;
        TraceLog first;
        TraceLog second;
        rig.link.add_trace(&first);
        // Had this second call registered the listener again, the opening of the port would appear
        // twice in first.lines.
        rig.link.add_trace(&first); // once only
        rig.link.add_trace(&second);
        rig.link.MainMenu_connectClick();
        // Removed between the opening and the first tick, so the request in that tick reaches the
        // second listener alone.
        rig.link.remove_trace(&first);
        rig.tick();
        QCOMPARE(first.lines, QStringList{"· | порт открыт: COM1"});
        QCOMPARE(second.lines, (QStringList{"· | порт открыт: COM1", "→ 10 28 30 | запрос режима 28h"}));
    }

    void meanings_data()
    {
        QTest::addColumn<bool>("request");
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("poll");
        // Reset and save share the start 42 80 e2 01 and differ in the byte after it, f2 or 40;
        // that byte has to be looked at before the frame is taken for an ordinary write.
        QTest::newRow("reset") << true << "42 80 e2 01 f2 00" << "сброс модуля" << false << false;
        QTest::newRow("save") << true << "42 80 e2 01 40 00" << "сохранение настроек в энергонезависимой памяти"
                              << false << false;
        // 0x28 announces 40 data bytes, and the 00 after them closes the frame without being
        // counted.
        QTest::newRow("write image") << true << QString("42 80 00 28 " + QString("00 ").repeated(40) + "00")
                                     << "запись 00h, 40 байт" << false << false;
        QTest::newRow("unknown request") << true << "01 02" << "неизвестный запрос" << false << false;
        QTest::newRow("written") << false << "42 80 00" << "ответ: запись выполнена" << false << false;
        QTest::newRow("not written") << false << "42 80 01" << "ответ: запись не выполнена (01h)" << true << false;
        // 90 has a wording of its own, while c4 in the next row falls back to the general one with
        // the code in hex.
        QTest::newRow("mode not supported") << false << "90" << "ошибка: режим работы не поддерживается" << true
                                            << false;
        QTest::newRow("other adapter error") << false << "c4" << "ошибка адаптера C4h" << true << false;
        // With neither count nor data there is no version to decode, so the text falls back to the
        // general one with 0 bytes. The short frequency reply does the same but still counts as a
        // poll, since its address 1d is present.
        QTest::newRow("short version") << false << "44 80 28" << "ответ: данные 28h, 0 байт" << false << false;
        QTest::newRow("short frequency") << false << "44 80 1d" << "ответ: данные 1Dh, 0 байт" << false << true;
        // 65 00 is 101, split into 1 and 01: the hundredths keep their leading zero.
        QTest::newRow("version 1.01") << false << "44 80 28 02 65 00" << "ответ: версия 1.01" << false << false;
        QTest::newRow("unknown reply") << false << "77" << "неизвестный ответ" << false << false;
        QTest::newRow("empty reply") << false << "" << "пустой ответ" << false << false;
        QTest::newRow("poll request") << true << "44 80 1d 02 00" << "запрос частоты" << false << true;
    }
    void meanings()
    {
        QFETCH(bool, request);
        QFETCH(QString, bytes);
        QFETCH(QString, meaning);
        QFETCH(bool, error);
        QFETCH(bool, poll);
        const std::vector<std::uint8_t> frame = bytes_of(bytes.toLatin1().constData());
        // The direction has to be given, as the bytes do not settle it: 44 80 1d begins both the
        // frequency request and its reply.
        const TraceEntry entry{request ? TraceKind::Sent : TraceKind::Received, frame};
        QCOMPARE(trace_meaning(entry), meaning);
        QCOMPARE(trace_is_error(entry), error);
        QCOMPARE(trace_is_poll(entry), poll);
    }

    // A line has five fields separated by tabs: time, port, direction, bytes and meaning.
    // Milliseconds are padded to three digits, so 42 reads 042, and a dash fills the bytes field
    // of an event so that the columns stay aligned.
    void lines()
    {
        const std::vector<std::uint8_t> frame = bytes_of("44 80 1d 02 00");
        QCOMPARE(trace_line(QTime(9, 5, 7, 42), QStringLiteral("/dev/ttyUSB0"), {TraceKind::Sent, frame}),
                 QStringLiteral("09:05:07.042\t/dev/ttyUSB0\t→\t44 80 1D 02 00\tзапрос частоты"));
        QCOMPARE(trace_line(QTime(23, 59, 59, 999), QStringLiteral("COM2"), {TraceKind::TimeOut}),
                 QStringLiteral("23:59:59.999\tCOM2\t·\t-\tтайм-аут: нет ответа"));
        // The entry's own text replaces the default "нет ответа" seen in the case before.
        QCOMPARE(trace_line(QTime(0, 0), QStringLiteral("COM1"),
                            {TraceKind::TimeOut, {}, QStringLiteral("подключение не завершено")}),
                 QStringLiteral("00:00:00.000\tCOM1\t·\t-\tтайм-аут: подключение не завершено"));
    }
};

QTEST_GUILESS_MAIN(TestLinkTrace)
#include "test_link_trace.moc"
