// Pattern codes without a window: segment bits, reading a typed code, and
// which segment a point of the editor lies on.
#include "settings/pattern_code.h"
#include "ui/pattern/segment_layout.h"

#include <QRandomGenerator>
#include <QTest>

#include <cctype>
#include <string>

// Checks the pattern code functions and the editor's hit test as plain calculations. A code is 32
// bits, eight segments for each of four digits, and the first tests pin which bit belongs to which
// segment. The next ones feed typed text to the parser and compare its result with listed values,
// with a second parser and with the program's own text form. The last ones ask which segment lies
// under a point. The tests share no state, so their order does not matter. The declaration below
// makes std::u32string known to Qt's meta-type system, which the text columns go through.
Q_DECLARE_METATYPE(std::u32string)

namespace {

// Reading a typed code the long way round, to check the parser against.
std::uint32_t reference_parse(const std::u32string &text)
{
    std::string digits;
    // Exactly eight places are filled: missing ones with 0 on the right, so "12" becomes
    // "12000000", and a ninth character is never looked at.
    for (std::size_t i = 0; i < 8; ++i) {
        const char32_t c = i < text.size() ? text[i] : U'0';
        const bool hex = (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'F');
        // The narrowing cast loses nothing, since hex is true for ASCII characters alone.
        digits += hex ? static_cast<char>(c) : '0';
    }
    // Eight valid hex digits reach at most 0xFFFFFFFF, so std::stoul neither throws nor overflows,
    // even where unsigned long has 32 bits.
    return static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
}

} // namespace

class TestPatternLogic : public QObject {
    Q_OBJECT
private slots:
    void segment_bits_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("k");
        QTest::addColumn<quint32>("mask");
        // Digit 1 is the highest byte and k the bit within the byte, so the mask is 1 shifted left
        // by 8 * (4 - n) + k. Digit 1, k 0 gives a shift of 24; digit 3, k 1 gives 9, which is
        // 0x200.
        QTest::newRow("digit 1 top") << 1 << 0 << 0x01000000u;
        QTest::newRow("digit 1 point") << 1 << 7 << 0x80000000u;
        QTest::newRow("digit 2 middle") << 2 << 6 << 0x00400000u;
        QTest::newRow("digit 3 upper right") << 3 << 1 << 0x00000200u;
        QTest::newRow("digit 4 top") << 4 << 0 << 0x00000001u;
        QTest::newRow("digit 4 point") << 4 << 7 << 0x00000080u;
    }

    void segment_bits()
    {
        QFETCH(int, n);
        QFETCH(int, k);
        QFETCH(quint32, mask);
        QCOMPARE(segment_mask(n, k), mask);
        QVERIFY(segment_lit(mask, n, k));
        // The complement has all the other bits set, so a test that looked at a neighbouring bit
        // would fail here.
        QVERIFY(!segment_lit(~mask, n, k));
    }

    void segment_bits_cover_the_code_once()
    {
        std::uint32_t all = 0;
        for (int n = 1; n <= 4; ++n)
            for (int k = 0; k < 8; ++k) {
                // Compared before the mask is added, so a bit claimed by two segments is caught at
                // the second one.
                QCOMPARE(all & segment_mask(n, k), 0u);
                all |= segment_mask(n, k);
            }
        QCOMPARE(all, 0xFFFFFFFFu);
    }

    void typed_code_data()
    {
        QTest::addColumn<std::u32string>("text");
        QTest::addColumn<quint32>("code");
        QTest::newRow("eight digits") << std::u32string(U"0123ABCD") << 0x0123ABCDu;
        QTest::newRow("short text completed on the right") << std::u32string(U"12") << 0x12000000u;
        QTest::newRow("empty") << std::u32string() << 0u;
        // A bad character keeps its place as a 0. Skipping it would give 0x12345670 instead.
        QTest::newRow("invalid character counts 0") << std::u32string(U"G1234567") << 0x01234567u;
        QTest::newRow("all ones") << std::u32string(U"FFFFFFFF") << 0xFFFFFFFFu;
        QTest::newRow("ninth character not read") << std::u32string(U"123456789") << 0x12345678u;
        QTest::newRow("lower case counts 0") << std::u32string(U"ab0000ff") << 0u;
        QTest::newRow("Cyrillic А and В count 0") << std::u32string(U"А1В2") << 0x01020000u;
        QTest::newRow("space counts 0") << std::u32string(U" 1 2") << 0x01020000u;
        // One char32_t is one place: the emoji counts as a single 0 and F lands in the second
        // digit. Counted in UTF-16 units it would take two places and give 0x00F00000.
        QTest::newRow("character beyond 16 bits") << std::u32string(U"\U0001F600F") << 0x0F000000u;
    }

    void typed_code()
    {
        QFETCH(std::u32string, text);
        QFETCH(quint32, code);
        QCOMPARE(pattern_code_from_text(text), code);
    }

    void typed_code_against_reference_on_random_texts()
    {
        const std::u32string alphabet = U"0123456789ABCDEFGZafxАБЖ \t-.\U0001F600";
        // A fixed seed repeats the same texts in each run, so a failure can be reproduced.
        QRandomGenerator random(57);
        for (int round = 0; round < 20000; ++round) {
            // bounded(13) gives lengths 0 to 12, which covers empty, short, exact and overlong
            // texts.
            std::u32string text(random.bounded(13), U' ');
            for (char32_t &c : text)
                c = alphabet[random.bounded(static_cast<int>(alphabet.size()))];
            QCOMPARE(pattern_code_from_text(text), reference_parse(text));
        }
    }

    void text_form_reads_back()
    {
        QRandomGenerator random(1);
        for (int round = 0; round < 10000; ++round) {
            const std::uint32_t code = random.generate();
            std::string text = pattern_code_text(code);
            // The parser counts lower case as 0, so the text is raised to upper case first and the
            // test holds for either case of the text form.
            for (char &c : text)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            QCOMPARE(pattern_code_from_text(text), code);
        }
    }

    void segment_at_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("n"); // 0: no segment
        QTest::addColumn<int>("k");
        QTest::newRow("middle of digit 1 top") << QPointF(76, 48) << 1 << 0;
        // Where two segments' rectangles overlap, the point goes to the segment on whose side of
        // the corner it lies: (115, 50) is the top's, while (118, 54), a little further right and
        // down, is the upper right's.
        QTest::newRow("overlap top/upper right, top's side") << QPointF(115, 50) << 1 << 0;
        QTest::newRow("overlap top/upper right, right's side") << QPointF(118, 54) << 1 << 1;
        QTest::newRow("overlap top/upper left, left's side") << QPointF(33, 54) << 1 << 5;
        QTest::newRow("overlap middle/lower right, right's side") << QPointF(118, 142) << 1 << 2;
        QTest::newRow("overlap middle/lower right, middle's side") << QPointF(113, 142) << 1 << 6;
        QTest::newRow("overlap middle/upper left, left's side") << QPointF(33, 130) << 1 << 5;
        QTest::newRow("overlap bottom/lower left, bottom's side") << QPointF(38, 222) << 1 << 3;
        QTest::newRow("digit 2 middle") << QPointF(228, 136) << 2 << 6;
        QTest::newRow("digit 3 lower right") << QPointF(424, 180) << 3 << 2;
        QTest::newRow("digit 4 point") << QPointF(602, 226) << 4 << 7;
        QTest::newRow("digit 4 point, near its edge") << QPointF(595, 220) << 4 << 7;
        // Two units further in, at (595, 220), the point is hit, so the corners of its square lie
        // outside the shape that counts.
        QTest::newRow("corner of the point's square") << QPointF(593, 218) << 0 << 0;
        QTest::newRow("corner of the top's rectangle") << QPointF(33, 41) << 0 << 0;
        QTest::newRow("inside digit 1") << QPointF(76, 90) << 0 << 0;
        QTest::newRow("between digits") << QPointF(170, 100) << 0 << 0;
    }

    void segment_at()
    {
        QFETCH(QPointF, point);
        QFETCH(int, n);
        QFETCH(int, k);
        // The leading :: reaches the free function; without it the name would find this test
        // method.
        const std::optional<SegmentPlace> place = ::segment_at(point.x(), point.y());
        if (n == 0)
            QVERIFY(!place);
        else
            QCOMPARE(place, std::optional<SegmentPlace>(SegmentPlace{n, k}));
    }

    void centre_of_every_segment_is_its_own()
    {
        for (int n = 1; n <= 4; ++n)
            for (int k = 0; k < 8; ++k) {
                const SegmentRect r = segment_rect(n, k);
                // Ties the rectangles to the hit test: moving a segment in one and not in the
                // other fails here.
                const auto place = ::segment_at(r.left + r.width / 2.0, r.top + r.height / 2.0);
                QCOMPARE(place, std::optional<SegmentPlace>(SegmentPlace{n, k}));
            }
    }
};

// QPointF comes from QtCore and nothing is drawn, so a core application is enough and no display
// is needed.
QTEST_GUILESS_MAIN(TestPatternLogic)
#include "test_pattern_logic.moc"
