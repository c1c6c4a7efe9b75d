// The protocol's facts about replies: how long a whole one is, which
// request it answers, when it is the request come back, and the words it
// carries.
#include "link/ux40_replies.h"
#include "support/link_rig.h"

#include <QTest>

namespace {

// Passes on the array's own pointer and its length, so zero bytes count like others and the array
// must live while the result is in use. The hex(...) temporaries below last to the end of the
// expression that reads them.
Frame_bytes span(const QByteArray &bytes)
{
    return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())};
}

// Lets the rows of fit_data name the expected result in words, which a failed comparison then
// prints.
const char *fit_name(ReplyFit fit)
{
    switch (fit) {
    case ReplyFit::Answer:
        return "answer";
    case ReplyFit::Short:
        return "short";
    case ReplyFit::Echo:
        return "echo";
    case ReplyFit::Other:
        return "other";
    }
    // Reached only by a value outside the four cases; the empty name matches no row.
    return "";
}

} // namespace

class TestUx40Replies : public QObject {
    Q_OBJECT
private slots:
    // How long a whole reply is, by its request and its first byte.
    void reply_length_needed_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("needed");
        // A read of 2 bytes at address 1d. Its whole reply has four bytes of head and the 2 bytes
        // asked for.
        const QByteArray poll = hex("44 80 1d 02 00");
        // One byte is needed before the kind of reply can be told.
        QTest::newRow("nothing") << QByteArray() << poll << 1;
        QTest::newRow("mode") << hex("10") << hex("10 28 30") << 3;
        QTest::newRow("module found") << hex("40 80") << hex("40 80 00") << 3;
        QTest::newRow("write") << hex("42") << hex("42 80 e2 01 40 00") << 3;
        // An error is complete in one byte: c4 is the code 44 with the top bit set.
        QTest::newRow("error") << hex("c4") << poll << 1;
        QTest::newRow("another code") << hex("33 44") << poll << 1;
        QTest::newRow("frequency") << hex("44 80 1d") << poll << 6;
        // The address has not come yet, so the count is the request's: 4 + 0x10 = 20.
        QTest::newRow("read head, count as asked") << hex("44 80") << hex("44 80 00 10 00") << 20;
        QTest::newRow("third chunk") << hex("44 80 20") << hex("44 80 20 08 00") << 12;
        // From here the address in the reply outweighs the request: the poll asks for 2 bytes, yet
        // a reply from address 00 needs 4 + 16 = 20. At address 30 the answer is 3, the bytes
        // already there.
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
        // The leading :: is needed because this method has the same name as the function under
        // test and would hide it.
        QCOMPARE(::reply_length_needed(span(reply), span(request)), std::size_t(needed));
    }

    // Which reply answers which request.
    void fit_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        // The column is a QString because Qt Test stores a plain literal in a row as one.
        QTest::addColumn<QString>("fit");
        const QByteArray mode_28 = hex("10 28 30");
        const QByteArray find = hex("40 80 00");
        const QByteArray read_10 = hex("44 80 10 10 00");
        const QByteArray poll = hex("44 80 1d 02 00");
        const QByteArray store = hex("42 80 e2 01 40 00");
        const QByteArray sixteen = hex("00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f");

        QTest::newRow("mode 28") << mode_28 << hex("10 28 00") << "answer";
        // A whole reply with the right code is still foreign when its second byte differs from the
        // request's.
        QTest::newRow("mode 28 answered as mode 20") << mode_28 << hex("10 20 00") << "other";
        QTest::newRow("mode 20") << hex("10 20 30") << hex("10 20 00") << "answer";
        // Same code, same second byte, same length as an answer; only the equal last byte makes it
        // an echo.
        QTest::newRow("mode request echoed") << mode_28 << mode_28 << "echo";
        QTest::newRow("mode reply cut short") << mode_28 << hex("10 28") << "short";
        QTest::newRow("mode not supported") << mode_28 << hex("90") << "answer";
        // The exception to the echo rule: here the proper answer has the very bytes of the
        // request, so it has to count as an answer.
        QTest::newRow("module found") << find << hex("40 80 00") << "answer";
        // A shifted reply is not searched for inside the bytes; the first byte has to fit.
        QTest::newRow("module found, a byte in front") << find << hex("00 40 80 00") << "other";
        QTest::newRow("module not found") << find << hex("c0") << "answer";
        QTest::newRow("look for the module answered by a mode reply") << find << hex("10 28 00") << "other";
        QTest::newRow("chunk") << read_10 << hex("44 80 10 10") + sixteen << "answer";
        // Bytes behind a complete reply do not spoil it, while 4 + 15 = 19 of 20 bytes in the next
        // row are short.
        QTest::newRow("chunk and more") << read_10 << hex("44 80 10 10") + sixteen + hex("ee") << "answer";
        QTest::newRow("chunk a byte short") << read_10 << hex("44 80 10 10") + sixteen.left(15) << "short";
        QTest::newRow("chunk of another address") << read_10 << hex("44 80 20 08") + sixteen.left(8) << "other";
        QTest::newRow("chunk of another count") << read_10 << hex("44 80 10 08") + sixteen << "other";
        QTest::newRow("chunk, a byte in front") << read_10 << hex("55 44 80 10 10") + sixteen << "other";
        // Five bytes are fewer than the 20 of a whole reply, yet the result is echo and not short.
        QTest::newRow("read echoed") << read_10 << read_10 << "echo";
        QTest::newRow("read refused") << read_10 << hex("c4") << "answer";
        QTest::newRow("frequency") << poll << hex("44 80 1d 02 e8 03") << "answer";
        QTest::newRow("frequency answered by the version") << poll << hex("44 80 28 02 65 00") << "other";
        QTest::newRow("poll echoed") << poll << poll << "echo";
        QTest::newRow("store") << store << hex("42 80 00") << "answer";
        // A refusal answers the request too; that it failed is told by reply_tells_failure.
        QTest::newRow("store refused") << store << hex("42 80 01") << "answer";
        QTest::newRow("store answered by a frequency") << store << hex("44 80 1d 02 e8 03") << "other";
        QTest::newRow("store, a byte in front") << store << hex("55 42 80 00") << "other";
        QTest::newRow("store echoed") << store << store << "echo";
        // With no request to compare with, a complete reply passes as an answer and an incomplete
        // one is still short.
        QTest::newRow("request unknown") << QByteArray() << hex("10 30 00") << "answer";
        QTest::newRow("request unknown, reply short") << QByteArray() << hex("44 80 1d 02") << "short";
    }
    void fit()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        QFETCH(QString, fit);
        // The reply goes first and the request second, the reverse of the columns.
        QCOMPARE(QString::fromLatin1(fit_name(reply_fit(span(reply), span(request)))), fit);
    }

    // The words of version and frequency replies: low byte first.
    void words()
    {
        // 2c 01 reads as 0x012c = 256 + 44 = 300, and e8 03 below as 0x03e8 = 768 + 232 = 1000.
        QCOMPARE(reply_word(span(hex("44 80 28 02 2c 01"))), 300u);
        QCOMPARE(reply_word(span(hex("44 80 1d 02 e8 03"))), 1000u);
        QCOMPARE(read_address(span(hex("44 80 1d 02 e8 03"))), std::uint8_t{0x1d});
        // The top bit is taken off: c4 gives the refused code 44.
        QCOMPARE(error_code(span(hex("c4"))), std::uint8_t{0x44});
        QVERIFY(reply_tells_failure(span(hex("c4"))));
        // A write reply fails by a third byte that is not zero. With that byte still to come, as
        // in the last check, no failure is told.
        QVERIFY(reply_tells_failure(span(hex("42 80 01"))));
        QVERIFY(!reply_tells_failure(span(hex("42 80 00"))));
        QVERIFY(!reply_tells_failure(span(hex("42 80"))));
    }
};

QTEST_GUILESS_MAIN(TestUx40Replies)
#include "test_ux40_replies.moc"
