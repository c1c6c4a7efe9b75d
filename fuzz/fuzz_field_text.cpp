// Fuzz target: the window's numeric fields, from arbitrary text to the value
// stored in the record.
//
// A text given to a masked field is fitted to the field's mask (fit_to_mask);
// reading the field takes the fitted text through the field's rule
// (read_field, which reads numbers with parse_number). For any text:
//   - the fitted text has the mask's length, its literals in their places
//     and a digit or the blank everywhere else, and fitting it again keeps it;
//   - parse_number reads every text as strtod does in the "C" locale, the
//     fitted one and the raw one alike;
//   - read_field gives floor(number * factor) - bias exactly when that lies
//     in the rule's range, and nothing otherwise.
// A stored value in its field's range is shown, fitted and read back as
// itself. Masks other than the window's are fitted too.
#include "fuzz_input.h"

#include "settings/edit_mask.h"
#include "settings/field_rules.h"
#include "settings/number_text.h"

#include <QString>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h> // NOLINT(modernize-deprecated-headers): newlocale, strtod_l (POSIX)
#include <string>

namespace {

struct Numeric_field {
    const char *mask;
    Field_rule rule;
    std::string (*shown)(std::uint32_t stored); // text the window gives the field
    std::uint32_t lowest_stored;                // stored values the rule accepts back
    std::uint32_t highest_stored;
};

std::string half_seconds(std::uint32_t v) { return half_seconds_text(static_cast<std::uint8_t>(v)); }
std::string pause(std::uint32_t v) { return pause_text(static_cast<std::uint8_t>(v)); }
std::string three_digits(std::uint32_t v) { return format_unsigned(v, 3); }
std::string periods(std::uint32_t v) { return format_unsigned(std::uint64_t{v} + 1, 3); }
std::string five_digits(std::uint32_t v) { return format_unsigned(v, 5); }
std::string one_digit(std::uint32_t v) { return format_unsigned(v, 1); }

// The ten numeric fields of the settings window. The half-second fields show
// at most 99.5 s (stored 198): larger stored values, which the rule would
// accept, lose their hundreds in the mask "99.9", as the window's hint
// "от 0.5 до 99.5" says.
const std::array<Numeric_field, 10> fields{{
    {"99.9;1;0", field_rule::Half_seconds, half_seconds, 0, 198},    // Time_out_interf
    {"9.99;1;0", field_rule::Time_start, pause, 0, 255},             // Time_start
    {"999;1;0", field_rule::RS485_adres, three_digits, 1, 247},      // RS485_adres
    {"999;1;0", field_rule::Number_board, three_digits, 1, 255},     // Number_board
    {"99.9;1;0", field_rule::Half_seconds, half_seconds, 0, 198},    // Time_measur
    {"999;1;0", field_rule::Time_out_stop, periods, 0, 254},         // Time_out_stop
    {"999;1;0", field_rule::CAN_byte, three_digits, 0, 255},         // CAN_Code_modul
    {"99999;1;0", field_rule::CAN_Number_modul, five_digits, 0, 65535}, // CAN_Number_modul
    {"999;1;0", field_rule::CAN_byte, three_digits, 0, 255},         // CAN_Data_code
    {"9;1;0", field_rule::CAN_byte_offset, one_digit, 0, 6},         // CAN_byte_offset
}};

// strtod in the "C" locale, whatever locale the process has.
double c_strtod(const std::string &text)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(text.c_str(), nullptr, c);
}

bool same_number(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

void check_fitted(const EditMask &mask, const QString &fitted)
{
    fuzz_check(fitted.size() == mask.length(), "the fitted text has the mask's length");
    for (int i = 0; i < mask.length(); ++i) {
        const QChar c = fitted.at(i);
        if (mask.isDigitPosition(i))
            fuzz_check((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == mask.blank,
                       "a digit position holds a digit or the blank");
        else
            fuzz_check(c == mask.positions.at(i), "a literal stays in its place");
    }
}

void check_reading(const Field_rule &rule, const std::string &text)
{
    const double number = c_strtod(text);
    fuzz_check(same_number(parse_number(text), number), "parse_number reads as strtod does");
    const double v = std::floor(number * rule.factor);
    const std::optional<std::uint32_t> read = read_field(rule, text);
    if (v >= rule.lowest && v < rule.limit)
        fuzz_check(read && *read == static_cast<std::uint32_t>(v) - rule.bias, "an accepted text stores its value");
    else
        fuzz_check(!read, "a text out of range is refused");
}

// A mask from the input: digit positions, the literals of our masks and a
// few others, and a blank.
EditMask mask_from(FuzzInput &in)
{
    static constexpr char position_chars[] = "99990.:-/ a";
    static constexpr char blank_chars[] = "0 _";
    QString mask;
    for (int n = in.byte() % 12; n > 0; --n)
        mask += QLatin1Char(position_chars[in.byte() % (sizeof position_chars - 1)]);
    mask += QStringLiteral(";1;");
    mask += QLatin1Char(blank_chars[in.byte() % (sizeof blank_chars - 1)]);
    return EditMask::parse(mask);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::uint8_t selector = in.byte();
    const std::uint32_t stored = in.byte() | (std::uint32_t{in.byte()} << 8);

    if (selector % 16 >= fields.size()) {
        // Any mask: the fitted text keeps the mask's shape.
        const EditMask mask = mask_from(in);
        const std::string_view rest = in.take(in.remaining());
        check_fitted(mask, fit_to_mask(mask, QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size()))));
        return 0;
    }

    const Numeric_field &field = fields[selector % 16];
    const EditMask mask = EditMask::parse(QString::fromLatin1(field.mask));
    const std::string_view rest = in.take(in.remaining());
    const std::string raw(rest);

    // The text as the program gives it to the field, and as the field shows it.
    const QString fitted = fit_to_mask(mask, QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())));
    check_fitted(mask, fitted);
    fuzz_check(fit_to_mask(mask, fitted) == fitted, "fitting a fitted text keeps it");
    check_reading(field.rule, fitted.toStdString());
    check_reading(field.rule, raw);

    // A value in range, shown and read back.
    const std::uint32_t span = field.highest_stored - field.lowest_stored + 1;
    const std::uint32_t value = field.lowest_stored + stored % span;
    const QString shown = fit_to_mask(mask, QString::fromStdString(field.shown(value)));
    const std::optional<std::uint32_t> back = read_field(field.rule, shown.toStdString());
    fuzz_check(back && *back == value, "a stored value reads back from its field");
    return 0;
}
