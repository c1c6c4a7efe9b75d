// Numbers of the settings window without a window: reading texts with strtod
// semantics, the rules of the ten numeric fields, and the shown texts.
#include "settings/field_rules.h"
#include "settings/number_text.h"

#include <QTest>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h> // NOLINT(modernize-deprecated-headers): newlocale, strtod_l (POSIX)
#include <map>
#include <optional>
#include <random>
#include <string>

namespace {

// The C library's own reading and printing in the "C" locale, whatever the
// process locale: the reference the locale-free conversions must match.
class C_locale {
public:
    // A null base makes newlocale build a new locale object; neither the process locale nor the
    // thread's current one changes until something installs it.
    C_locale() : c_(newlocale(LC_ALL_MASK, "C", nullptr)) {}
    ~C_locale() { freelocale(c_); }
    // The object owns its locale_t and the destructor frees it, so a copy would free the same
    // handle a second time.
    C_locale(const C_locale &) = delete;
    C_locale &operator=(const C_locale &) = delete;

    // strtod_l takes the locale as an argument, so setlocale has no say here. The null end pointer
    // means that only the value is available for comparison, not how many characters were read.
    double strtod(const std::string &text) const { return strtod_l(text.c_str(), nullptr, c_); }

    // POSIX has no snprintf that takes a locale, so the "C" locale is installed around the call.
    // The arguments go to a C variadic function unchecked: each must match its conversion in the
    // format, as an unsigned does "%5u".
    template <class... Args>
    std::string printf(const char *format, Args... args) const
    {
        // uselocale changes the locale of the calling thread alone and returns the previous one,
        // which has to be put back before returning, or later conversions in this thread would run
        // under "C".
        const locale_t old = uselocale(c_);
        // The longest text printed here is "42949672.95", 11 characters; snprintf would cut
        // anything beyond 63.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, args...);
        uselocale(old);
        return buffer;
    }

private:
    locale_t c_;
};

// Stricter than ==, which takes 0.0 and -0.0 as equal, and also looser, since two NaNs count as
// the same here. The sign and payload of a NaN are not compared.
bool same_number(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

// Every text a mask of digit positions and literal points can show, e.g.
// "9.99" gives "0.00" .. "9.99".
QStringList all_mask_texts(const QString &positions)
{
    // The list starts with one empty text, not empty: each position extends the texts already
    // there, so an empty list would stay empty and the tests looping over it would check nothing.
    QStringList texts{QString()};
    for (const QChar p : positions) {
        QStringList longer;
        // A '9' multiplies the list by ten and any other character leaves its length alone: "9.99"
        // grows 1, 10, 10, 100, 1000.
        for (const QString &t : texts) {
            if (p == QLatin1Char('9'))
                for (char d = '0'; d <= '9'; ++d)
                    longer << t + QLatin1Char(d);
            else
                longer << t + p;
        }
        texts = longer;
    }
    return texts;
}

} // namespace

// Qt Test calls each private slot as a test; a slot whose name ends in _data fills the rows for
// the test of the same name, which then runs once per row.
class TestFieldRules : public QObject {
    Q_OBJECT
private slots:
    void parse_number_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("field text") << "00.5" << 0.5;
        QTest::newRow("blank digits are zeros") << "0.00" << 0.0;
        QTest::newRow("leading spaces") << " \t 12.5" << 12.5;
        QTest::newRow("stops at second point") << "1.2.3" << 1.2;
        QTest::newRow("stops at a letter") << "12a" << 12.0;
        QTest::newRow("point first") << ".5" << 0.5;
        QTest::newRow("point last") << "7." << 7.0;
        QTest::newRow("no digits") << "." << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("comma is no point") << "0,5" << 0.0;
        QTest::newRow("sign") << "-2.5" << -2.5;
        QTest::newRow("two signs") << "--5" << 0.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        // An exponent counts only if digits follow it; otherwise the number ends before the mark,
        // so "2e" reads as 2.
        QTest::newRow("bare exponent mark") << "2e" << 2.0;
        // The exponent after p is a power of two: 1 * 2^4 = 16.
        QTest::newRow("hexadecimal") << "0x1p4" << 16.0;
        // With no hexadecimal digit after the x, the number is just the "0" before it.
        QTest::newRow("0x without digits") << "0xg" << 0.0;
        // One sign may precede the exponent's digits. At the second sign the whole exponent is
        // dropped, leaving 0x8, not 8 / 2 = 4.
        QTest::newRow("binary exponent with two signs") << "0x8p+-1" << 8.0;
        QTest::newRow("binary exponent without digits") << "0x8p-x" << 8.0;
        QTest::newRow("too large") << "1e999" << HUGE_VAL;
        QTest::newRow("too small") << "1e-999" << 0.0;
    }

    void parse_number()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // The slot has the same name as the function under test and hides it inside the class,
        // hence the leading ::. QCOMPARE allows doubles a small relative difference, so these rows
        // settle how much of a text is read; exact agreement is left to the comparison with
        // strtod.
        QCOMPARE(::parse_number(text.toStdString()), value);
    }

    // Random texts from the characters that matter to strtod: every one must
    // read exactly as the C library reads it.
    void parse_number_matches_strtod()
    {
        const C_locale c;
        static constexpr char alphabet[] = " \t+-.0123456789eEpPxXaAfFiInNtTyY()_,";
        // A fixed seed repeats the same texts on every run with a given standard library, so a
        // failure can be reproduced.
        std::mt19937 random(57);
        // Both bounds are inclusive and sizeof counts the terminating NUL, so the last usable
        // index is sizeof - 2; with - 1 the NUL itself could be drawn.
        std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
        std::uniform_int_distribution<int> length(0, 12);
        for (int n = 0; n < 200000; ++n) {
            std::string text;
            for (int k = length(random); k > 0; --k)
                text += alphabet[pick(random)];
            // A plain == would report a mismatch whenever both sides read "nan", and would miss a
            // lost minus sign on "-0".
            if (!same_number(::parse_number(text), c.strtod(text)))
                QFAIL(qPrintable(QStringLiteral("\"%1\": %2, strtod %3")
                                     .arg(QString::fromStdString(text))
                                     .arg(::parse_number(text))
                                     .arg(c.strtod(text))));
        }
        // Cases that random texts of at most 12 characters seldom or never form: overflow, results
        // around the smallest subnormal (about 4.9e-324), long digit strings, and exponents with
        // two signs, where "0x8p+-1115" must stay 8 rather than shrink to almost nothing.
        for (const char *text : {"1e400", "-1e400", "1e-400", "4.9e-324", "1e-310", "0x1p-1080", "0x1p2000",
                                 "123456789012345678901234567890e290", "0.0000000001e-320", "nan(abc)",
                                 "-infinity", "0x.8", "0x1.8p1", "1e+", "1e+5x", "0x8p+-1115", "0x1p-+3",
                                 "1e+-5"})
            QVERIFY2(same_number(::parse_number(text), c.strtod(text)), text);
    }

    // Texts far longer than any field: a leading digit millions of places
    // from the point, against an exponent of millions, still weighs right.
    void parse_number_matches_strtod_on_long_texts()
    {
        const C_locale c;
        // NOLINTNEXTLINE(bugprone-string-constructor): the length is the point here
        const std::string zeros(20'000'000, '0');
        // In the first text the 1 stands 20,000,001 places after the point, so its weight is
        // 20,000,400 - 20,000,001 = 399. In the hexadecimal one each place is worth four bits:
        // 80,001,100 - 4 * 20,000,001 = 1096. Clamping the exponent before adding the digit places
        // would spoil both. A failure shows only the last 12 characters of the text.
        for (const std::string &text : {"0." + zeros + "1e20000400",   // 1e399: too large
                                        "1" + zeros + "e-20000400",     // 1e-399: too small
                                        "0x0." + zeros + "1p80001100"}) // 2^1096: too large
            QVERIFY2(same_number(::parse_number(text), c.strtod(text)), text.substr(text.size() - 12).c_str());
    }

    void read_field_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored"); // -1: invalid
        // half-seconds: v = floor(2x), 1..255, stored v - 1
        QTest::newRow("time-out 0.4") << "half" << "00.4" << -1;
        QTest::newRow("time-out 0.5") << "half" << "00.5" << 0;
        // floor(2 * 0.7) = 1, stored as 0, the same as for 0.5: values between two half-seconds go
        // down.
        QTest::newRow("time-out 0.7") << "half" << "00.7" << 0;
        QTest::newRow("time-out 1.0") << "half" << "01.0" << 1;
        QTest::newRow("time-out 99.9") << "half" << "99.9" << 198;
        QTest::newRow("time-out blank") << "half" << "00.0" << -1;
        QTest::newRow("time-out 127.5") << "half" << "127.5" << 254;
        QTest::newRow("time-out 128.0") << "half" << "128.0" << -1;
        // pause: v = floor(x * 33.333333333333334), 0..255
        QTest::newRow("pause blank") << "pause" << "0.00" << 0;
        QTest::newRow("pause 0.02") << "pause" << "0.02" << 0;
        QTest::newRow("pause 0.03") << "pause" << "0.03" << 1;
        QTest::newRow("pause 0.05") << "pause" << "0.05" << 1;
        QTest::newRow("pause 0.06") << "pause" << "0.06" << 2;
        QTest::newRow("pause 7.65") << "pause" << "7.65" << 255;
        // 7.67 * 33.33... is about 255.67, so it still gives 255; 7.68 gives 256, which no longer
        // fits the range.
        QTest::newRow("pause 7.67") << "pause" << "7.67" << 255;
        QTest::newRow("pause 7.68") << "pause" << "7.68" << -1;
        QTest::newRow("pause 9.99") << "pause" << "9.99" << -1;
        QTest::newRow("address 1") << "address" << "001" << 1;
        QTest::newRow("address 247") << "address" << "247" << 247;
        QTest::newRow("address 248") << "address" << "248" << -1;
        QTest::newRow("address blank") << "address" << "000" << -1;
        QTest::newRow("module 255") << "module" << "255" << 255;
        QTest::newRow("module 256") << "module" << "256" << -1;
        QTest::newRow("module blank") << "module" << "000" << -1;
        // Like the half-seconds, this rule stores one less than the number typed: 1 to 255 become
        // 0 to 254, and 0 has nothing to map to.
        QTest::newRow("stop 1") << "stop" << "001" << 0;
        QTest::newRow("stop 255") << "stop" << "255" << 254;
        QTest::newRow("stop 0") << "stop" << "000" << -1;
        QTest::newRow("stop 256") << "stop" << "256" << -1;
        QTest::newRow("CAN code blank") << "can byte" << "000" << 0;
        QTest::newRow("CAN code 255") << "can byte" << "255" << 255;
        QTest::newRow("CAN code 256") << "can byte" << "256" << -1;
        QTest::newRow("CAN number 65535") << "can number" << "65535" << 65535;
        QTest::newRow("CAN number 65536") << "can number" << "65536" << -1;
        QTest::newRow("offset 6") << "offset" << "6" << 6;
        QTest::newRow("offset 7") << "offset" << "7" << -1;
        QTest::newRow("offset 9") << "offset" << "9" << -1;
        // texts no mask produces still follow the rule
        QTest::newRow("negative") << "can byte" << "-1" << -1;
        // Minus zero is not below zero, so it passes the lower bound and is stored as plain 0.
        QTest::newRow("negative zero") << "can byte" << "-0" << 0;
        QTest::newRow("infinite") << "can number" << "inf" << -1;
        // A NaN is neither below the minimum nor above the maximum, so a range check made only of
        // those two comparisons would let it through; this row requires it to be refused.
        QTest::newRow("not a number") << "can number" << "nan" << -1;
    }

    void read_field()
    {
        QFETCH(QString, rule);
        QFETCH(QString, text);
        QFETCH(int, stored);
        // Keys are the strings of the "rule" column. at() throws on a key that is not listed, so a
        // row for a new rule needs an entry here as well.
        const std::map<QString, Field_rule> rules = {
            {"half", field_rule::Half_seconds},       {"pause", field_rule::Time_start},
            {"address", field_rule::RS485_adres},     {"module", field_rule::Number_board},
            {"stop", field_rule::Time_out_stop},      {"can byte", field_rule::CAN_byte},
            {"can number", field_rule::CAN_Number_modul}, {"offset", field_rule::CAN_byte_offset}};
        const std::optional<std::uint32_t> got = ::read_field(rules.at(rule), text.toStdString());
        if (stored < 0)
            QVERIFY2(!got, qPrintable(QStringLiteral("stored %1").arg(got.value_or(0))));
        else
            QCOMPARE(got, std::optional<std::uint32_t>(std::uint32_t(stored)));
    }

    // Every text of the pause field gives floor(t / 0.03) taken on the exact
    // decimal t, so in hundredths floor(h / 3), and 0.5 s-fields give floor(2t).
    void every_mask_text_reads_exactly()
    {
        for (const QString &text : all_mask_texts(QStringLiteral("9.99"))) {
            // remove() edits in place, hence the copy of the text. "7.67" becomes 767, and 767 / 3
            // = 255 in integers, so the expected value carries no floating-point rounding that
            // could hide the same error in read_field.
            const int hundredths = QString(text).remove(QLatin1Char('.')).toInt();
            const int v = hundredths / 3;
            const auto got = ::read_field(field_rule::Time_start, text.toStdString());
            // 768 hundredths is the first text to reach 256; from "7.68" up to "9.99" each text
            // must be refused.
            QCOMPARE(got, v < 256 ? std::optional<std::uint32_t>(v) : std::nullopt);
        }
        for (const QString &text : all_mask_texts(QStringLiteral("99.9"))) {
            const int v = QString(text).remove(QLatin1Char('.')).toInt() / 5; // tenths / 5
            const auto got = ::read_field(field_rule::Half_seconds, text.toStdString());
            // The largest text, "99.9", gives 999 / 5 = 199, so the upper limit of 255 cannot be
            // reached and only 0, from "00.0" to "00.4", is refused.
            QCOMPARE(got, v >= 1 ? std::optional<std::uint32_t>(v - 1) : std::nullopt);
        }
    }

    void shown_texts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<quint32>("v");
        QTest::addColumn<QString>("text");
        QTest::newRow("half 0") << "half" << 0u << " 0.5";
        QTest::newRow("half 198") << "half" << 198u << "99.5";
        // The width of four is a minimum: (199 + 1) * 0.5 needs five characters and is shown
        // whole, not cut.
        QTest::newRow("half 199") << "half" << 199u << "100.0";
        QTest::newRow("half 255") << "half" << 255u << "128.0";
        QTest::newRow("pause 0") << "pause" << 0u << "0.00";
        QTest::newRow("pause 1") << "pause" << 1u << "0.03";
        QTest::newRow("pause 255") << "pause" << 255u << "7.65";
        QTest::newRow("version 0") << "version" << 0u << " 0.00";
        QTest::newRow("version 123") << "version" << 123u << " 1.23";
        QTest::newRow("version 10000") << "version" << 10000u << "100.00";
        QTest::newRow("version max") << "version" << 0xFFFFFFFFu << "42949672.95";
    }

    void shown_texts()
    {
        QFETCH(QString, kind);
        QFETCH(quint32, v);
        QFETCH(QString, text);
        std::string got;
        // A kind other than "half" or "pause" is taken as a version. The casts keep only the low
        // byte, so rows of the first two kinds must stay within 0 to 255.
        if (kind == QLatin1String("half"))
            got = half_seconds_text(std::uint8_t(v));
        else if (kind == QLatin1String("pause"))
            got = pause_text(std::uint8_t(v));
        else
            got = version_text(v);
        QCOMPARE(QString::fromStdString(got), text);
    }

    // The integer formatting prints what "%4.1f", "%4.2f", "%5.2f" and "%Nu"
    // print in the "C" locale for every value the record can hold.
    void shown_texts_match_printf()
    {
        const C_locale c;
        // The counter is wider than the byte it feeds: a std::uint8_t would wrap from 255 to 0 and
        // the loop would never end.
        for (unsigned v = 0; v <= 255; ++v) {
            // The stored byte is one less than the count of half-seconds, so 0 prints as " 0.5"
            // and 255 as "128.0".
            QCOMPARE(half_seconds_text(std::uint8_t(v)), c.printf("%4.1f", (v + 1) * 0.5));
            QCOMPARE(pause_text(std::uint8_t(v)), c.printf("%4.2f", v * 0.03));
            QCOMPARE(format_unsigned(v + 1, 3), c.printf("%3u", v + 1));
        }
        std::mt19937 random(57);
        std::uniform_int_distribution<std::uint32_t> any;
        for (std::uint32_t n = 0; n < 300000; ++n) {
            // The first 200,000 values run without gaps, through each carry up to 1999.99; the
            // other 100,000 are drawn from the whole 32-bit range.
            const std::uint32_t v = n < 200000 ? n : any(random);
            QCOMPARE(version_text(v), c.printf("%5.2f", v * 0.01));
            QCOMPARE(format_unsigned(v, 5), c.printf("%5u", v));
        }
    }

    // Under a Russian locale the C library reads "00.5" as 0 and prints "0,5";
    // the window's conversions must not notice.
    void russian_locale()
    {
        // A null second argument only asks for the current locale. The name is copied because a
        // later setlocale call may overwrite the returned string.
        const std::string saved = std::setlocale(LC_ALL, nullptr);
        // When setlocale fails it leaves the locale as it was, so skipping here needs no restore.
        if (!std::setlocale(LC_ALL, "ru_RU.UTF-8"))
            QSKIP("locale ru_RU.UTF-8 is not installed (localedef -i ru_RU -f UTF-8 ru_RU.UTF-8)");
        // All results are gathered first and compared only after the old locale is back: a failing
        // QCOMPARE returns at once, and would otherwise leave the Russian locale set for whatever
        // runs next.
        char printed[16];
        std::snprintf(printed, sizeof printed, "%4.1f", 0.5);
        const double c_read = std::strtod("00.5", nullptr);
        const double read = ::parse_number("00.5");
        const std::string shown = half_seconds_text(0);
        const auto stored = ::read_field(field_rule::Time_start, "7.65");
        std::setlocale(LC_ALL, saved.c_str());

        QCOMPARE(QString::fromLatin1(printed), QStringLiteral(" 0,5")); // the locale is in force
        // With a comma as decimal sign, strtod stops at the point and reads only "00".
        QCOMPARE(c_read, 0.0);
        QCOMPARE(read, 0.5);
        QCOMPARE(QString::fromStdString(shown), QStringLiteral(" 0.5"));
        QCOMPARE(stored, std::optional<std::uint32_t>(255));
    }
};

// Nothing here needs a widget or a display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestFieldRules)
#include "test_field_rules.moc"
