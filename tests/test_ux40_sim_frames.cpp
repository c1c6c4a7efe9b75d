// Cutting the received byte stream into request frames.
#include "support/ux40_sim_input.h"
#include "ux40-sim/frame_assembler.h"

#include <QStringList>
#include <QTest>

using namespace ux40;

namespace {

// Gives a piece the form the expected lists are written in, such as "frame 10 28 30"; a kind other
// than frame reads as "drop".
QString describe(const Piece &p)
{
    return QString(p.kind == Piece::Kind::frame ? "frame " : "drop ")
        + QString::fromStdString(to_hex(p.bytes));
}

} // namespace

class TestUx40SimFrames : public QObject {
    Q_OBJECT
private slots:
    // The stream arrives in the given chunks; out come frames and dropped
    // bytes in stream order, and what is left pending.
    void assembly_data()
    {
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<int>("pending");

        // Mode and module requests have 3 bytes and reads 5; a write has 4 bytes of head, its data
        // and a closing 00, here 4 + 1 + 1 = 6.
        QTest::newRow("every request kind") << QStringList{"10 28 30 40 80 00 44 80 00 10 00 42 80 e2 01 f2 00"}
                                            << QStringList{"frame 10 28 30", "frame 40 80 00",
                                                           "frame 44 80 00 10 00", "frame 42 80 e2 01 f2 00"}
                                            << 0;
        // The fifth byte completes the read. The 10 20 after it could still become a mode request,
        // so both bytes stay pending.
        QTest::newRow("byte by byte") << QStringList{"44", "80", "1d", "02", "00", "10", "20"}
                                      << QStringList{"frame 44 80 1d 02 00"} << 2;
        QTest::newRow("split across chunks") << QStringList{"42 80 00", "02 aa", "bb 00 44 80", "28 02 00"}
                                             << QStringList{"frame 42 80 00 02 aa bb 00", "frame 44 80 28 02 00"}
                                             << 0;
        QTest::newRow("write of nothing") << QStringList{"42 80 05 00 00"} << QStringList{"frame 42 80 05 00 00"}
                                          << 0;
        // The count of 3 covers 10 28 30, so these bytes are data although they would make a mode
        // request by themselves.
        QTest::newRow("write data may hold any byte") << QStringList{"42 80 00 03 10 28 30 00"}
                                                      << QStringList{"frame 42 80 00 03 10 28 30 00"} << 0;
        // The count 0x28 is 40, so the frame needs 4 + 40 + 1 = 45 bytes and the six received ones
        // wait.
        QTest::newRow("write waits for its count") << QStringList{"42 80 00 28 01 02"} << QStringList{} << 6;
        QTest::newRow("lone unknown byte") << QStringList{"7f", "10 20 30"}
                                           << QStringList{"drop 7f", "frame 10 20 30"} << 0;
        // Neighbouring unknown bytes come out as one dropped piece, not as three.
        QTest::newRow("unknown bytes run together") << QStringList{"00 ff 13 40 80 00"}
                                                    << QStringList{"drop 00 ff 13", "frame 40 80 00"} << 0;
        QTest::newRow("mode request with a wrong end") << QStringList{"10 28 31 10 20 30"}
                                                       << QStringList{"drop 10 28 31", "frame 10 20 30"} << 0;
        QTest::newRow("module request without 80") << QStringList{"44 81 40 80 00"}
                                                   << QStringList{"drop 44 81", "frame 40 80 00"} << 0;
        // The fifth byte is 30 where a read ends in 00. The search goes on inside the failed frame
        // and finds 10 28 30 there; dropping the five bytes together would lose that request.
        QTest::newRow("read with a wrong end resyncs") << QStringList{"44 80 10 28 30"}
                                                       << QStringList{"drop 44 80", "frame 10 28 30"} << 0;
        // With a count of 1 the sixth byte should be 00 but is 44. It is kept, as it begins the
        // next read.
        QTest::newRow("write with a wrong end resyncs") << QStringList{"42 80 00 01 55 44 80 1d 02 00"}
                                                        << QStringList{"drop 42 80 00 01 55", "frame 44 80 1d 02 00"}
                                                        << 0;
    }

    void assembly()
    {
        QFETCH(QStringList, chunks);
        QFETCH(QStringList, pieces);
        QFETCH(int, pending);
        // One assembler serves the whole row, since it carries an unfinished frame from chunk to
        // chunk.
        FrameAssembler assembler;
        QStringList actual;
        for (const QString &chunk : chunks) {
            for (const Piece &p : assembler.feed(hex(chunk)))
                actual << describe(p);
        }
        QCOMPARE(actual, pieces);
        QCOMPARE(assembler.pending(), std::size_t(pending));
    }

    // Discarding hands back the begun bytes and empties the assembler, so what comes next is read
    // afresh.
    void silence_gives_up_a_begun_frame()
    {
        FrameAssembler assembler;
        QVERIFY(assembler.feed(hex("44 80 00")).empty());
        QCOMPARE(to_hex(assembler.discard_pending()), std::string("44 80 00"));
        QCOMPARE(assembler.pending(), std::size_t(0));
        // The leading 10 00 would have completed the begun read as 44 80 00 10 00. After the
        // discard it starts no request and is dropped.
        const std::vector<Piece> after = assembler.feed(hex("10 00 44 80 00 10 00"));
        // A wrong count ends the test here, before the two elements are accessed.
        QCOMPARE(after.size(), std::size_t(2));
        QCOMPARE(describe(after[0]), QString("drop 10 00"));
        QCOMPARE(describe(after[1]), QString("frame 44 80 00 10 00"));
    }
};

QTEST_GUILESS_MAIN(TestUx40SimFrames)
#include "test_ux40_sim_frames.moc"
