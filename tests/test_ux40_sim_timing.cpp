// Pacing of replies on the simulated line, and the measured frequency over
// time. Both run on times given by the test, never on a clock.
#include "ux40-sim/rpm_wave.h"
#include "ux40-sim/transmitter.h"

#include <QTest>

using namespace ux40;
using std::chrono::milliseconds;

namespace {

// Turnaround first, then the time of one byte. Round figures keep the sums below easy to follow.
constexpr Timing timing{Micros{2000}, Micros{500}};

Reply one_burst(Bytes bytes)
{
    return {{{Micros{0}, std::move(bytes)}}, false};
}

// Takes everything due at each time and notes "time: bytes" for the times
// at which something went out.
QStringList run(Transmitter &tx, Micros until, Micros step = Micros{100})
{
    // The times noted are those of the polls. They equal the due times because the latter fall on
    // multiples of the step; a coarser step would note them late and join bytes together.
    QStringList sent;
    for (Micros t{0}; t <= until; t += step) {
        const Transmitter::Due due = tx.take(t);
        if (!due.bytes.empty())
            sent << QString::number(t.count()) + ": " + QString::fromStdString(to_hex(due.bytes));
        if (due.hang_up)
            sent << QString::number(t.count()) + ": hang up";
    }
    return sent;
}

} // namespace

// schedule queues a Reply with the time its request came, next_due tells when something is to be
// done next, and take hands out what is due by a given time. The frequency tests ask RpmWave for
// its value at chosen times.
class TestUx40SimTiming : public QObject {
    Q_OBJECT
private slots:
    void reply_starts_after_the_turnaround_one_byte_time_apart()
    {
        Transmitter tx(timing);
        QVERIFY(!tx.next_due());
        // Turnaround counts from the given time: 1000 + 2000 = 3000, then a byte every 500.
        tx.schedule(one_burst({0x10, 0x28, 0x00}), Micros{1000});
        QCOMPARE(tx.next_due(), std::optional<Micros>(Micros{3000}));
        QCOMPARE(run(tx, Micros{10000}), (QStringList{"3000: 10", "3500: 28", "4000: 00"}));
        QVERIFY(!tx.next_due());
    }

    void late_taker_gets_all_due_bytes_at_once()
    {
        Transmitter tx(timing);
        tx.schedule(one_burst({1, 2, 3, 4}), Micros{0});
        QVERIFY(tx.take(Micros{1999}).bytes.empty());
        // Bytes are due at 2000, 2500, 3000 and 3500. The limit is inclusive, so 3000 yields three
        // of them.
        const Transmitter::Due due = tx.take(Micros{3000});
        QCOMPARE(to_hex(due.bytes), std::string("01 02 03"));
        QVERIFY(due.bursts.empty()); // the burst is not complete yet
        QCOMPARE(tx.next_due(), std::optional<Micros>(Micros{3500}));
        const Transmitter::Due rest = tx.take(Micros{3500});
        QCOMPARE(to_hex(rest.bytes), std::string("04"));
        QCOMPARE(rest.bursts.size(), std::size_t(1));
        // A finished burst is reported whole, together with its last byte, although its bytes went
        // out in two portions.
        QCOMPARE(to_hex(rest.bursts[0]), std::string("01 02 03 04"));
    }

    void replies_queue_behind_each_other()
    {
        Transmitter tx(timing);
        tx.schedule(one_burst({1, 2, 3, 4}), Micros{0});    // on the line 2000..4000
        // The line is busy until 4000, when the fourth byte has passed, so this reply starts then,
        // without a second turnaround.
        tx.schedule(one_burst({5, 6}), Micros{1000});       // would start at 3000
        tx.schedule(one_burst({7}), Micros{9000});          // line free again by then
        QCOMPARE(run(tx, Micros{20000}),
                 (QStringList{"2000: 01", "2500: 02", "3000: 03", "3500: 04", "4000: 05", "4500: 06",
                              "11000: 07"}));
    }

    void pause_keeps_the_line_silent()
    {
        Transmitter tx(timing);
        // The pause runs from the end of the byte before it: 2500 + 500 + 60000 = 63000.
        tx.schedule({{{Micros{0}, {1, 2}}, {milliseconds(60), {3}}}, false}, Micros{0});
        QCOMPARE(run(tx, Micros{70000}), (QStringList{"2000: 01", "2500: 02", "63000: 03"}));
    }

    void hang_up_after_the_last_byte_drops_what_follows()
    {
        Transmitter tx(timing);
        // The hang-up waits until the last byte has passed: 2500 + 500 = 3000. The reply queued
        // behind it is discarded, so nothing is due afterwards.
        tx.schedule({{{Micros{0}, {1, 2}}}, true}, Micros{0});
        tx.schedule(one_burst({9}), Micros{0});
        QCOMPARE(run(tx, Micros{10000}), (QStringList{"2000: 01", "2500: 02", "3000: hang up"}));
        QVERIFY(!tx.next_due());
    }

    void hang_up_without_bytes()
    {
        Transmitter tx(timing);
        // A reply without bytes still keeps the turnaround: 500 + 2000 = 2500.
        tx.schedule({{}, true}, Micros{500});
        QCOMPARE(run(tx, Micros{5000}), (QStringList{"2500: hang up"}));
    }

    void default_pace_is_that_of_19200_bit_per_second()
    {
        // 10 bits a byte: 45 bytes take 23.4 ms on the line, and the next
        // reply waits for them.
        Transmitter tx;
        tx.schedule(one_burst(Bytes(45, 0x55)), Micros{0});
        tx.schedule(one_burst({0xAA}), Micros{0});
        // A byte takes 10 / 19200 s, about 520.8 microseconds. The 45th is due 44 byte times after
        // 2000, so it must not be out yet at 520 each, but must be at 530.
        QCOMPARE(tx.take(Micros{2000 + 44 * 520}).bytes.size(), std::size_t(44));
        QCOMPARE(tx.take(Micros{2000 + 44 * 530}).bytes.size(), std::size_t(1));
        const std::optional<Micros> next = tx.next_due();
        QVERIFY(next);
        // The second reply begins when all 45 bytes have passed, within the same margins for the
        // length of a byte.
        QVERIFY2(*next >= Micros{2000 + 45 * 520}, qPrintable(QString::number(next->count())));
        QVERIFY(*next <= Micros{2000 + 45 * 530});
    }

    void frequency_swings_around_its_centre_data()
    {
        QTest::addColumn<int>("centre");
        QTest::addColumn<int>("swing");
        QTest::addColumn<int>("at_ms");
        QTest::addColumn<int>("rpm");
        QTest::newRow("start") << 1500 << 300 << 0 << 1500;
        // A quarter of the 20 s period brings the full swing upwards, 1500 + 300; three quarters
        // bring it downwards.
        QTest::newRow("quarter period") << 1500 << 300 << 5000 << 1800;
        QTest::newRow("three quarters") << 1500 << 300 << 15000 << 1200;
        QTest::newRow("next period") << 1500 << 300 << 25000 << 1800;
        QTest::newRow("steady") << 700 << 0 << 5000 << 700;
        // 100 - 300 would be negative and is held at 0. In the next row 65500 + 300 is held at
        // 65535, the most that two bytes can carry.
        QTest::newRow("clamped low") << 100 << 300 << 15000 << 0;
        QTest::newRow("clamped high") << 65500 << 300 << 5000 << 65535;
    }

    void frequency_swings_around_its_centre()
    {
        QFETCH(int, centre);
        QFETCH(int, swing);
        QFETCH(int, at_ms);
        QFETCH(int, rpm);
        // The period is fixed at 20 s here, so that 25000 ms in the table falls on the same point
        // as 5000 ms.
        const RpmWave wave{unsigned(centre), unsigned(swing), Micros{20'000'000}};
        QCOMPARE(int(wave.at(milliseconds(at_ms))), rpm);
    }
};

QTEST_GUILESS_MAIN(TestUx40SimTiming)
#include "test_ux40_sim_timing.moc"
