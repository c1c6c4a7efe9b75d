// Text forms of the simulator: hexadecimal bytes, frame log lines, the
// memory dump.
#include "ux40-sim/bytes.h"
#include "ux40-sim/factory_image.h"
#include "ux40-sim/log_line.h"
#include "ux40-sim/memory_dump.h"

#include <QTest>

using namespace ux40;

// The expected texts are written out in full, because spacing, lower-case digits and line ends all
// belong to the formats.
class TestUx40SimText : public QObject {
    Q_OBJECT
private slots:
    void hex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bytes"); // as to_hex writes them; "-" when malformed
        QTest::newRow("blanks") << "44 80 00 10 00" << "44 80 00 10 00";
        QTest::newRow("run together") << "4480FF" << "44 80 ff";
        QTest::newRow("commas") << "0a,0B" << "0a 0b";
        // Empty text is well-formed and gives no bytes, unlike the malformed rows marked "-".
        QTest::newRow("empty") << "" << "";
        QTest::newRow("odd digit") << "448" << "-";
        // A digit's partner must follow directly; the 4 is not paired across the blank.
        QTest::newRow("digit alone") << "4 80" << "-";
        QTest::newRow("not hex") << "4x" << "-";
    }

    void hex()
    {
        QFETCH(QString, text);
        QFETCH(QString, bytes);
        const std::optional<Bytes> parsed = from_hex(text.toStdString());
        QCOMPARE(parsed ? QString::fromStdString(to_hex(*parsed)) : QString("-"), bytes);
    }

    void log_lines()
    {
        // Microseconds are cut off, not rounded: 12.345678 s is written 12.345. In the same way
        // 999 microseconds below give 0.000.
        QCOMPARE(log_line(Micros{12'345'678}, "rx", Bytes{0x44, 0x80, 0x00, 0x10, 0x00}),
                 std::string("12.345 rx 44 80 00 10 00"));
        QCOMPARE(log_line(Micros{999}, "hang up"), std::string("0.000 hang up"));
        // The milliseconds are padded to three digits, so 5 ms appear as .005.
        QCOMPARE(log_line(Micros{61'005'000}, "tx", Bytes{0xC4}), std::string("61.005 tx c4"));
    }

    void memory_dump()
    {
        Memory memory{};
        const Image image = factory_image();
        std::copy(image.begin(), image.end(), memory.begin());
        // Marks the last address, so a dump that stops early or shifts its bytes fails at its end.
        memory[0xFF] = 0xAB;
        const std::string dump = dump_memory(memory);
        // 256 bytes at 16 to a line make 16 lines, the last one ended too. The L is there because
        // QCOMPARE wants both sides of one type.
        QCOMPARE(std::count(dump.begin(), dump.end(), '\n'), 16L);
        QVERIFY(dump.starts_with("00: 01 7f 7f 7f 7f 40 40 40 40 79 50 50 00 03 21 01\n"
                                 "10: 08 01 02 39 01 00 00 03 00 6d 78 5c 73 00 00 00\n"));
        QVERIFY(dump.ends_with("\nf0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ab\n"));
    }
};

QTEST_GUILESS_MAIN(TestUx40SimText)
#include "test_ux40_sim_text.moc"
