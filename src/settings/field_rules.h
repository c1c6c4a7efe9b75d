// The numeric fields of the settings window: how the text of a field becomes
// the value stored in the record, and how a stored value is shown.
//
// Reading: the text is read as a number (parse_number), multiplied by the
// field's factor and rounded down to a whole v = floor(x * factor); v must lie
// in [lowest, limit), and the record stores v - bias. Times travel as small
// counts: half-seconds stored as count - 1, the power-on pause in 30 ms steps,
// the stop time-out as periods - 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct Field_rule {
    double factor;       // applied to the number read, before the floor
    double lowest;       // smallest valid v
    double limit;        // smallest invalid v above the range
    std::uint32_t bias;  // subtracted from v before it is stored
};

namespace field_rule {
// No-data time-out and measuring period: 0.5 s to 127.5 s in half-seconds.
inline constexpr Field_rule Half_seconds{2.0, 1, 256, 1};
// Pause after power-on in 30 ms steps. The factor lies a little above 100/3,
// so that every text of the field "9.99" gives exactly floor(t / 0.03).
inline constexpr Field_rule Time_start{33.333333333333334, 0, 256, 0};
inline constexpr Field_rule RS485_adres{1.0, 1, 248, 0};
inline constexpr Field_rule Number_board{1.0, 1, 256, 0};
// Stop time-out: 1 to 255 measuring periods.
inline constexpr Field_rule Time_out_stop{1.0, 1, 256, 1};
inline constexpr Field_rule CAN_byte{1.0, 0, 256, 0}; // transmitter code, data code
inline constexpr Field_rule CAN_Number_modul{1.0, 0, 65536, 0};
inline constexpr Field_rule CAN_byte_offset{1.0, 0, 7, 0};
} // namespace field_rule

// The value to store for a field's text, or nothing when the text is invalid
// under the rule (out of range, or not a finite number).
std::optional<std::uint32_t> read_field(const Field_rule &rule, std::string_view text);

// Texts of stored values, as the window's fields are given them (before the
// field fits them to its mask).
std::string half_seconds_text(std::uint8_t stored);  // (v + 1) * 0.5, "%4.1f"
std::string pause_text(std::uint8_t stored);         // v * 0.03, "%4.2f"
std::string stop_periods_text(std::uint8_t stored);  // v + 1, "%3u"
std::string version_text(std::uint32_t version);     // v * 0.01, "%5.2f"
