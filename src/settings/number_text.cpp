#include "settings/number_text.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

namespace {

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c, int base)
{
    if (c >= '0' && c <= '9')
        return true;
    if (base != 16)
        return false;
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A number that std::from_chars finds out of range is either too large for a
// double or too small for one (strtod gives infinity or 0 then). Tells which,
// from the position of the first significant digit and the exponent;
// `number` is the matched text without sign and without a "0x" prefix. The
// exponent is read up to a bound beyond four times the length of any text
// in memory, so that even a leading digit millions of places from the point
// is weighed against it correctly.
bool too_large(std::string_view number, int base)
{
    std::int64_t magnitude = 0; // position of the leading digit, in digits
    bool point = false;
    bool significant = false;
    std::size_t i = 0;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!is_digit(c, base))
            break;
        if (!significant && c != '0')
            significant = true;
        if (significant && !point)
            ++magnitude;
        else if (!significant && point)
            --magnitude;
    }
    if (!significant)
        return false;
    std::int64_t exponent = 0;
    if (i < number.size()) { // "e" or "p", then an optional sign and digits
        ++i;
        bool negative = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            negative = number[i++] == '-';
        for (; i < number.size() && is_digit(number[i], 10); ++i)
            if (exponent < 100'000'000'000'000'000)
                exponent = exponent * 10 + (number[i] - '0');
        if (negative)
            exponent = -exponent;
    }
    const std::int64_t digit_bits = base == 16 ? 4 : 1; // a hexadecimal exponent counts bits
    return magnitude * digit_bits + exponent > 0;
}

// Length of the hexadecimal number (after its "0x") at the start of text, by
// strtod's rules: hexadecimal digits with at most one ".", then a binary
// exponent only if "p" is followed by at most one sign and a decimal digit.
// from_chars is given no more than this, for libstdc++'s hexadecimal
// from_chars takes "p+-1" for an exponent of -1.
std::size_t hex_number_length(std::string_view text)
{
    std::size_t i = 0;
    bool point = false;
    for (; i < text.size() && (is_digit(text[i], 16) || (text[i] == '.' && !point)); ++i)
        point = point || text[i] == '.';
    if (i == text.size() || (text[i] != 'p' && text[i] != 'P'))
        return i;
    std::size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-'))
        ++e;
    if (e == text.size() || !is_digit(text[e], 10))
        return i;
    while (e < text.size() && is_digit(text[e], 10))
        ++e;
    return e;
}

// Converts the unsigned number at the start of text, or gives nothing when
// the text does not start with one; from_chars' own rules are strtod's apart
// from the sign, which the caller has taken off.
std::optional<double> parse_unsigned_number(std::string_view text)
{
    if (text.empty() || text[0] == '+' || text[0] == '-')
        return std::nullopt;
    int base = 10;
    auto format = std::chars_format::general;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const std::string_view mantissa = text.substr(2);
        const bool hex_digits = is_digit(mantissa[0], 16)
                                || (mantissa[0] == '.' && mantissa.size() > 1 && is_digit(mantissa[1], 16));
        if (!hex_digits)
            return 0.0; // "0x" without digits: the number is the "0" before the "x"
        text = mantissa.substr(0, hex_number_length(mantissa));
        base = 16;
        format = std::chars_format::hex;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, format);
    if (error == std::errc::invalid_argument)
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        const std::string_view matched(text.data(), static_cast<std::size_t>(end - text.data()));
        return too_large(matched, base) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

std::string pad_left(std::string text, int width)
{
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string digits_of(std::uint64_t v)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

} // namespace

double parse_number(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && is_space(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::optional<double> value = parse_unsigned_number(text.substr(i));
    if (!value)
        return 0.0; // no number at all: a sign alone does not count
    return negative ? -*value : *value;
}

std::string format_unsigned(std::uint64_t v, int width)
{
    return pad_left(digits_of(v), width);
}

std::string format_fixed(std::uint64_t scaled, int decimals, int width)
{
    std::uint64_t unit = 1;
    for (int k = 0; k < decimals; ++k)
        unit *= 10;
    std::string fraction = digits_of(scaled % unit);
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    return pad_left(digits_of(scaled / unit) + '.' + fraction, width);
}
