/*
 * Converts bytes to spaced hexadecimal text and back. from_hex pairs up digits as it goes and
 * gives up the whole text at the first malformed spot.
 */
#include "ux40-sim/bytes.h"

namespace ux40 {

std::string to_hex(std::span<const std::uint8_t> bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

namespace {

int digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<Bytes> from_hex(std::string_view text)
{
    Bytes bytes;
    // Stays -1 between bytes. In "C4", C leaves 12 here and 4 completes 12 * 16 + 4 = 196.
    int high = -1; // first digit of a byte in progress
    for (char c : text) {
        if (c == ' ' || c == ',') {
            if (high >= 0)
                return std::nullopt; // a lone digit
            continue;
        }
        const int v = digit_value(c);
        if (v < 0)
            return std::nullopt;
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    // "448" ends here with its 8 unpaired; empty text passes and gives no bytes.
    if (high >= 0)
        return std::nullopt;
    return bytes;
}

} // namespace ux40
