#include "settings/field_rules.h"

#include "settings/number_text.h"

#include <cmath>

std::optional<std::uint32_t> read_field(const Field_rule &rule, std::string_view text)
{
    const double v = std::floor(parse_number(text) * rule.factor);
    // written so that NaN fails too
    if (!(v >= rule.lowest && v < rule.limit))
        return std::nullopt;
    return static_cast<std::uint32_t>(v) - rule.bias;
}

// The products (v + 1) * 0.5, v * 0.03 and v * 0.01 are exact decimals with
// one or two places; they are formed in integers so that no rounding and no
// locale comes in.

std::string half_seconds_text(std::uint8_t stored)
{
    return format_fixed((std::uint64_t{stored} + 1) * 5, 1, 4);
}

std::string pause_text(std::uint8_t stored)
{
    return format_fixed(std::uint64_t{stored} * 3, 2, 4);
}

std::string stop_periods_text(std::uint8_t stored)
{
    return format_unsigned(std::uint64_t{stored} + 1, 3);
}

std::string version_text(std::uint32_t version)
{
    return format_fixed(version, 2, 5);
}
