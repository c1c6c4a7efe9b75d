// The ЖР57 display module behind the adapter: its 256-byte parameter memory
// and the non-volatile copy of its settings image.
//
// Memory map:
//   0x00..0x27  settings image (40 bytes)
//   0x1D..0x1E  measured frequency, low byte first (inside the image)
//   0x28..0x29  firmware version word, low byte first
//   0xE2        control byte: 0xF2 restarts the module from the
//               non-volatile copy, 0x40 stores the image into it
// The frequency and version cells are the module's own: writes to them are
// ignored. The control byte reads as 0. All other cells hold what was last
// written, and 0 after a restart outside the image.
#pragma once

#include "ux40-sim/bytes.h"
#include "ux40-sim/protocol.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace ux40 {

using Image = std::array<std::uint8_t, image_size>;
using Memory = std::array<std::uint8_t, memory_size>;

class Module {
public:
    // Called with the image to keep whenever the module stores its settings;
    // returns false when it could not be kept.
    using Persist = std::function<bool(const Image &)>;

    // Powers the module up from the non-volatile image.
    Module(const Image &nonvolatile, std::uint16_t firmware, Persist persist = {});

    // Reads count bytes from address; empty when they run past the memory.
    std::optional<Bytes> read(std::uint8_t address, std::uint8_t count) const;

    // Writes data from address on and carries out a control command written
    // with it. False when the data run past the memory (nothing is written)
    // or when storing the settings failed.
    bool write(std::uint8_t address, std::span<const std::uint8_t> data);

    // The frequency that the module measures now, in rpm.
    void set_frequency(std::uint16_t rpm);

    const Memory &memory() const { return memory_; }
    const Image &nonvolatile() const { return nonvolatile_; }
    std::uint16_t firmware() const { return firmware_; }

private:
    void restart();
    bool store();
    void put_word(std::uint8_t address, std::uint16_t value);
    static bool owned_by_module(std::size_t address);

    Memory memory_{};
    Image nonvolatile_{};
    std::uint16_t firmware_ = 0;
    std::uint16_t frequency_ = 0;
    Persist persist_;
};

} // namespace ux40
