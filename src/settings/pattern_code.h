// Text form of a pattern code: exactly eight hexadecimal digits, most
// significant first, with leading zeros, in lower case (fields that show it
// hold their text in capitals).
#pragma once

#include <cstdint>
#include <string>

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
