// Numbers to and from the texts of the settings window, independent of the
// process locale: "." is always the decimal point, even after the
// application has taken a locale such as ru_RU from the environment (which
// would make the C library read "00.5" as 0 and print 0.5 as "0,5").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads a number the way strtod does in the "C" locale: leading white space
// is skipped, an optional sign, then the longest prefix that forms a number
// (decimal digits with at most one "." and an optional exponent, a
// hexadecimal "0x" number, "inf" or "nan"); whatever follows is ignored. A
// text that does not start with a number gives 0. A number too large for a
// double gives infinity, one too small gives 0, both with their sign.
double parse_number(std::string_view text);

// "%<width>u": the decimal digits of v, filled up on the left with spaces to
// at least `width` characters.
std::string format_unsigned(std::uint64_t v, int width);

// "%<width>.<decimals>f" of the exact decimal value scaled / 10^decimals:
// digits, ".", exactly `decimals` digits, filled up on the left with spaces to
// at least `width` characters. decimals is 1 to 9.
std::string format_fixed(std::uint64_t scaled, int decimals, int width);
