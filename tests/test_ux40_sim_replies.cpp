// The simulated adapter's answers to request frames, with and without faults.
#include "support/ux40_sim_input.h"
#include "ux40-sim/adapter.h"
#include "ux40-sim/factory_image.h"
#include "ux40-sim/options.h"

#include <QStringList>
#include <QTest>

#include <string>

using namespace ux40;

namespace {

// Options from a command line such as "--read-error=2 --rpm 900".
Options options_from(const QString &command_line)
{
    // An empty command line gives an empty list and so the defaults. Splitting at blanks also
    // means that a value cannot contain one: byte lists in the tables are written run together, as
    // in "aabb".
    const ParsedOptions parsed = parse(command_line.split(' ', Qt::SkipEmptyParts));
    // A typing mistake in a table ends the whole program with the parser's message, instead of
    // passing for a wrong reply.
    if (!parsed.options)
        qFatal("bad options in the test table: %s", parsed.error.c_str());
    return *parsed.options;
}

// A module fresh from the factory, measuring the options' frequency at time 0.
struct Bench {
    explicit Bench(const Options &o)
        : module(factory_image(), o.version_word()), adapter(module, o.faults)
    {
        // At time 0 the wave is at its centre, so the default reads as 1500 = 0x05DC, on the line
        // "dc 05".
        module.set_frequency(o.rpm.at(Micros{0}));
    }
    // Must stay declared before adapter: members are constructed in this order, and the adapter is
    // built on the module.
    Module module;
    Adapter adapter;
};

// The reply to a read of 16 bytes from address 00: the request's first four bytes, then the data,
// 20 bytes in all.
const char *const first_chunk = "44 80 00 10 01 7f 7f 7f 7f 40 40 40 40 79 50 50 00 03 21 01";

} // namespace

// replies checks which bytes come back and what the requests do to the module; delivery checks how
// one reply is cut into bursts. Both build a new Bench for each row from the row's options. Within
// a row, memory and fault counters carry over from step to step, so the order of the steps
// matters.
class TestUx40SimReplies : public QObject {
    Q_OBJECT
private slots:
    // Each step is "request > reply", the reply being all bytes sent back
    // (empty for none).
    void replies_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QStringList>("steps");

        // In the last step 44 80 is a read, 28 the address, 02 the count and 00 the end of the
        // frame. The reply repeats the first four bytes and adds the word 0x0065, low byte first.
        QTest::newRow("handshake and version") << "" << QStringList{
            "10 28 30 > 10 28 00",
            "10 20 30 > 10 20 00",
            "40 80 00 > 40 80 00",
            "44 80 28 02 00 > 44 80 28 02 65 00",
        };
        // The second frame lacks its closing 00. The third announces two data bytes but has one
        // before the closing byte, so it is a byte short. The last step shows that such frames do
        // not disturb the next request.
        QTest::newRow("frames not whole get no reply") << "" << QStringList{
            " > ",
            "44 80 28 02 > ",
            "42 80 00 02 01 00 > ",
            "55 80 00 > ",
            "44 80 28 02 00 > 44 80 28 02 65 00",
        };
        // A refusal is a single byte, the request's first byte with the top bit set: 10 becomes
        // 90, and likewise 40 c0, 42 c2 and 44 c4.
        QTest::newRow("unknown mode") << "" << QStringList{"10 33 30 > 90"};
        // 16 + 16 + 8 bytes cover the 40 bytes of the image. The second chunk has dc 05 at 1d, the
        // measured 1500, where the factory image holds 0.
        QTest::newRow("settings image in three chunks") << "" << QStringList{
            QString("44 80 00 10 00 > ") + first_chunk,
            "44 80 10 10 00 > 44 80 10 10 08 01 02 39 01 00 00 03 00 6d 78 5c 73 dc 05 00",
            "44 80 20 08 00 > 44 80 20 08 02 01 01 00 00 00 00 00",
        };
        QTest::newRow("frequency low byte first") << "--rpm 1000 --rpm-swing 0" << QStringList{
            "44 80 1d 02 00 > 44 80 1d 02 e8 03",
        };
        // f8 + 8 ends exactly behind the last address, ff, and is allowed; one byte more is
        // refused as a whole. A count of 0 is valid and gets the four header bytes back.
        QTest::newRow("reads at the end of memory") << "" << QStringList{
            "44 80 f8 08 00 > 44 80 f8 08 00 00 00 00 00 00 00 00",
            "44 80 f8 09 00 > c4",
            "44 80 05 00 00 > 44 80 05 00",
        };
        // The read starts one address before the write, so the 08 at 10 shows that the neighbour
        // was left alone.
        QTest::newRow("write and read back") << "" << QStringList{
            "42 80 11 02 05 06 00 > 42 80 00",
            "44 80 10 03 00 > 44 80 10 03 08 05 06",
            "42 80 00 00 00 > 42 80 00",
        };
        // The first data byte would still fit at ff, yet it must not be written: the range is
        // checked before anything changes.
        QTest::newRow("write past the end changes nothing") << "" << QStringList{
            "42 80 ff 02 01 02 00 > c2",
            "44 80 fe 02 00 > 44 80 fe 02 00 00",
        };
        // The write covers 1c to 2a and is accepted, but 22 33 at 1d and dd ee at 28 do not stick.
        // They read back as the frequency, dc 05, and the version, 65 00; the bytes around them
        // are kept.
        QTest::newRow("frequency and version are the module's") << "--rpm-swing 0" << QStringList{
            "42 80 1c 0f 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff 00 > 42 80 00",
            "44 80 1c 0f 00 > 44 80 1c 0f 11 dc 05 44 55 66 77 88 99 aa bb cc 65 00 ff",
        };
        // f2 at address e2 restarts the module: the working memory comes from the stored copy
        // again, here 01 7f. The control address itself reads as 00 afterwards.
        QTest::newRow("restart drops what was not stored") << "" << QStringList{
            "42 80 00 02 09 0a 00 > 42 80 00",
            "42 80 e2 01 f2 00 > 42 80 00",
            "44 80 00 02 00 > 44 80 00 02 01 7f",
            "44 80 e2 01 00 > 44 80 e2 01 00",
        };
        // 0b is written after the store, so the restart brings back 09, the value at the time of
        // the store.
        QTest::newRow("restart keeps what was stored") << "" << QStringList{
            "42 80 00 02 09 0a 00 > 42 80 00",
            "42 80 e2 01 40 00 > 42 80 00",
            "42 80 00 01 0b 00 > 42 80 00",
            "42 80 e2 01 f2 00 > 42 80 00",
            "44 80 00 02 00 > 44 80 00 02 09 0a",
            "44 80 e2 01 00 > 44 80 e2 01 00",
        };
        // 33 is answered like a good write but neither stores nor restarts: the 09 is still there,
        // and e2 reads 00.
        QTest::newRow("unknown control value") << "" << QStringList{
            "42 80 00 01 09 00 > 42 80 00",
            "42 80 e2 01 33 00 > 42 80 00",
            "44 80 00 01 00 > 44 80 00 01 09",
            "44 80 e2 01 00 > 44 80 e2 01 00",
        };
        QTest::newRow("firmware without CAN") << "--no-can" << QStringList{
            "44 80 28 02 00 > 44 80 28 02 64 00",
        };
        QTest::newRow("firmware word") << "--firmware 012d" << QStringList{
            "44 80 28 02 00 > 44 80 28 02 2d 01",
        };
        QTest::newRow("no answer") << "--no-answer" << QStringList{
            "10 28 30 > ",
            "44 80 28 02 00 > ",
        };
        // The request is dropped before it is carried out, so address 00 still holds 01.
        QTest::newRow("ignored write changes nothing") << "--no-answer=1" << QStringList{
            "42 80 00 01 09 00 > ",
            "44 80 00 01 00 > 44 80 00 01 01",
        };
        // This fault counts requests of different kinds together. The repeated request is the
        // third and gets through.
        QTest::newRow("no answer to the second request") << "--no-answer=2" << QStringList{
            "10 28 30 > 10 28 00",
            "10 20 30 > ",
            "10 20 30 > 10 20 00",
        };
        QTest::newRow("mode not supported") << "--mode-unsupported" << QStringList{
            "10 28 30 > 90",
            "10 20 30 > 90",
            "40 80 00 > 40 80 00",
        };
        // The 40 80 00 in between is not counted: the fault counts requests that begin with 10.
        QTest::newRow("second mode not supported") << "--mode-unsupported=2" << QStringList{
            "10 28 30 > 10 28 00",
            "40 80 00 > 40 80 00",
            "10 20 30 > 90",
        };
        QTest::newRow("module not found") << "--no-module" << QStringList{
            "40 80 00 > c0",
            "10 28 30 > 10 28 00",
            "40 80 00 > c0",
        };
        // The write in between does not count, so the fault falls on the second read, and the
        // third works again.
        QTest::newRow("second read fails") << "--read-error=2" << QStringList{
            "44 80 28 02 00 > 44 80 28 02 65 00",
            "42 80 00 01 09 00 > 42 80 00",
            "44 80 28 02 00 > c4",
            "44 80 28 02 00 > 44 80 28 02 65 00",
        };
        // The restart command is a write too and fails like the others.
        QTest::newRow("failed write writes nothing") << "--write-error" << QStringList{
            "42 80 00 01 09 00 > c2",
            "42 80 e2 01 f2 00 > c2",
            "44 80 00 01 00 > 44 80 00 01 01",
        };
        // The write is answered as good, but the byte lands inverted: 09 becomes f6. The same
        // write again is taken correctly.
        QTest::newRow("first write taken wrongly") << "--corrupt-write=1" << QStringList{
            "42 80 00 01 09 00 > 42 80 00",
            "44 80 00 01 00 > 44 80 00 01 f6",
            "42 80 00 01 09 00 > 42 80 00",
            "44 80 00 01 00 > 44 80 00 01 09",
        };
        // Both faults see the first read. It gets no answer but still uses up --read-error=1, so
        // the second read succeeds.
        QTest::newRow("unanswered read counts for read faults") << "--no-answer=1 --read-error=1"
                                                               << QStringList{
            "44 80 28 02 00 > ",
            "44 80 28 02 00 > 44 80 28 02 65 00",
        };
        QTest::newRow("stray bytes before the third reply") << "--stray=3 --stray-bytes=aabb"
                                                           << QStringList{
            "10 28 30 > 10 28 00",
            "10 20 30 > 10 20 00",
            "40 80 00 > aa bb 40 80 00",
            "44 80 28 02 00 > 44 80 28 02 65 00",
        };
        // The closing 30 comes back too, where a real answer to the handshake ends in 00.
        QTest::newRow("echo: the request back, nothing carried out") << "--echo" << QStringList{
            "10 28 30 > 10 28 30",
            "42 80 00 01 09 00 > 42 80 00 01 09 00",
            "44 80 00 01 00 > 44 80 00 01 00",
        };
        // Unless --wrong-bytes says otherwise, the wrong reply is a well-formed answer to another
        // request, a read of 8 bytes from 20. The last step shows that the write took place.
        QTest::newRow("the second write answered wrongly, carried out") << "--wrong-reply=2" << QStringList{
            "44 80 00 01 00 > 44 80 00 01 01",
            "42 80 00 01 09 00 > 44 80 20 08 00 00 00 00 00 00 00 00",
            "44 80 00 01 00 > 44 80 00 01 09",
        };
        // --wrong-for limits the count to requests beginning with 44 80 10. The read of 1d is
        // passed over, so the third step is the second match.
        QTest::newRow("only the reads of 10 answered wrongly") << "--wrong-reply=2 --wrong-for=448010" << QStringList{
            "44 80 10 01 00 > 44 80 10 01 08",
            "44 80 1d 02 00 > 44 80 1d 02 dc 05",
            "44 80 10 01 00 > 44 80 20 08 00 00 00 00 00 00 00 00",
            "44 80 10 01 00 > 44 80 10 01 08",
        };
        QTest::newRow("wrong replies from the second on") << "--wrong-reply=2- --wrong-bytes=4480" << QStringList{
            "10 28 30 > 10 28 00",
            "10 20 30 > 44 80",
            "40 80 00 > 44 80",
        };
        // The handshake is not counted, so the second read is the third step. Of its 20 reply
        // bytes 10 go out, which is 10 * 3 - 1 = 29 characters of text.
        QTest::newRow("hang-up on the second read") << "--hang-up=2" << QStringList{
            "10 28 30 > 10 28 00",
            "44 80 28 02 00 > 44 80 28 02 65 00",
            QString("44 80 00 10 00 > ") + QString(first_chunk).left(29),
        };
    }

    void replies()
    {
        QFETCH(QString, options);
        QFETCH(QStringList, steps);
        Bench bench(options_from(options));
        QStringList actual;
        QStringList expected;
        for (const QString &step : steps) {
            // A step must contain exactly one ">". The step " > " gives two blank parts, which
            // means an empty frame and no reply.
            const QStringList parts = step.split('>');
            const Reply reply = bench.adapter.handle(hex(parts[0]));
            // bytes() joins the bursts, so pauses and hang-ups do not show here; delivery checks
            // those. The request is put in front to name the step when a comparison fails.
            actual << parts[0].trimmed() + " > " + QString::fromStdString(to_hex(reply.bytes()));
            expected << parts[0].trimmed() + " > " + parts[1].trimmed();
        }
        QCOMPARE(actual, expected);
    }

    // How a reply to "44 80 28 02 00" goes out: each burst "pause in ms:
    // bytes", and whether the line is closed after them.
    void delivery_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QStringList>("bursts");
        QTest::addColumn<bool>("hang_up");

        QTest::newRow("plain") << "" << QStringList{"0: 44 80 28 02 65 00"} << false;
        // The six bytes are halved, and the second half waits for the default gap of 60 ms.
        QTest::newRow("split") << "--split" << QStringList{"0: 44 80 28", "60: 02 65 00"} << false;
        QTest::newRow("split with a given gap")
            << "--split --gap 15" << QStringList{"0: 44 80 28", "15: 02 65 00"} << false;
        // Half of one byte is nothing, so the reply stays in one burst.
        QTest::newRow("one byte is not split") << "--split --read-error" << QStringList{"0: c4"} << false;
        QTest::newRow("stray") << "--stray" << QStringList{"0: 00 44 80 28 02 65 00"} << false;
        // Stray bytes are added before the split: 7 bytes are cut into 3 and 4, the smaller part
        // first.
        QTest::newRow("stray and split") << "--stray --split --stray-bytes ff"
                                         << QStringList{"0: ff 44 80", "60: 28 02 65 00"} << false;
        QTest::newRow("hang-up") << "--hang-up" << QStringList{"0: 44 80 28"} << true;
        // Half of the one-byte refusal rounds down to 0 bytes, which leaves a hang-up without a
        // burst.
        QTest::newRow("hang-up after a failed read") << "--hang-up --read-error" << QStringList{} << true;
        // No answer wins over the hang-up: the line stays open.
        QTest::newRow("no answer") << "--no-answer --hang-up" << QStringList{} << false;
    }

    void delivery()
    {
        QFETCH(QString, options);
        QFETCH(QStringList, bursts);
        QFETCH(bool, hang_up);
        Bench bench(options_from(options));
        const Reply reply = bench.adapter.handle(hex("44 80 28 02 00"));
        QStringList actual;
        for (const Burst &b : reply.bursts) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(b.pause).count();
            actual << QString::number(ms) + ": " + QString::fromStdString(to_hex(b.bytes));
        }
        QCOMPARE(actual, bursts);
        QCOMPARE(reply.hang_up, hang_up);
    }
};

QTEST_GUILESS_MAIN(TestUx40SimReplies)
#include "test_ux40_sim_replies.moc"
