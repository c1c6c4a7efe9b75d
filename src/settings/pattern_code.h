// Pattern codes: one bit per LED segment of the module's four digits.
//
// Digit 1 (leftmost) is the most significant byte, digit 4 the least
// significant. Within a digit's byte bit k is segment k: 0 top, 1 upper right,
// 2 lower right, 3 bottom, 4 lower left, 5 upper left, 6 middle, 7 the
// decimal point. A set bit lights its segment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Bit of segment k (0..7) of digit n (1..4) in a pattern code.
constexpr int segment_bit(int n, int k)
{
    return 8 * (4 - n) + k;
}

constexpr std::uint32_t segment_mask(int n, int k)
{
    return std::uint32_t{1} << segment_bit(n, k);
}

constexpr bool segment_lit(std::uint32_t code, int n, int k)
{
    return (code & segment_mask(n, k)) != 0;
}

// Text form of a pattern code: exactly eight hexadecimal digits, most
// significant first, with leading zeros, in lower case (fields that show it
// hold their text in capitals).
inline std::string pattern_code_text(std::uint32_t code)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = digits[code & 0xFu];
        code >>= 4;
    }
    return text;
}

// Value of one typed character of a code: "0".."9" and "A".."F"; every other
// character, lower-case letters included, counts 0. (The fields hold their
// text in capitals, so lower case never reaches here from the window.)
constexpr std::uint32_t pattern_digit_value(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return static_cast<std::uint32_t>(c - U'0');
    if (c >= U'A' && c <= U'F')
        return static_cast<std::uint32_t>(c - U'A' + 10);
    return 0;
}

namespace pattern_code_detail {
template <class CharT>
constexpr std::uint32_t from_text(std::basic_string_view<CharT> text)
{
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        code <<= 4;
        if (i < text.size())
            code += pattern_digit_value(static_cast<char32_t>(text[i]));
    }
    return code;
}
} // namespace pattern_code_detail

// The code typed as text: the first eight characters, left to right, each
// one hexadecimal digit (see pattern_digit_value); a text shorter than eight
// characters counts as completed with zeros on the right, characters after
// the eighth are not read. Never fails.
constexpr std::uint32_t pattern_code_from_text(std::u32string_view text)
{
    return pattern_code_detail::from_text(text);
}

// The same for a text of single-byte characters.
constexpr std::uint32_t pattern_code_from_text(std::string_view text)
{
    return pattern_code_detail::from_text(text);
}
