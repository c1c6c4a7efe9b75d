// The simulator's command line.
#pragma once

#include "ux40-sim/factory_image.h"
#include "ux40-sim/faults.h"
#include "ux40-sim/rpm_wave.h"
#include "ux40-sim/transmitter.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ux40 {

struct Options {
    std::string nvram;                   // file of the non-volatile copy; empty: none
    std::uint16_t firmware = default_firmware;
    bool no_can = false;                 // clear the CAN bit of the firmware word
    RpmWave rpm;
    Timing timing;
    Faults faults;
    std::string link;                    // a symbolic link to the device, kept while running; empty: none
    bool strict_line = false;            // answer only while the line is set to 19200 bit/s 8N1
    bool log = false;
    bool dump_on_exit = false;
    unsigned lines = 1;                  // pseudo-terminals served, each its own adapter and module
    bool help = false;
    bool version = false;

    // The version word that the module reports.
    std::uint16_t version_word() const
    {
        return no_can ? static_cast<std::uint16_t>(firmware & ~version_can_bit) : firmware;
    }
};

struct ParsedOptions {
    std::optional<Options> options; // empty on a bad command line
    std::string error;              // then: what is wrong
};

// Reads the arguments that follow the program name.
ParsedOptions parse_options(std::span<const std::string_view> args);

// The texts of --help and --version.
std::string_view help_text();
std::string_view version_text();

} // namespace ux40
