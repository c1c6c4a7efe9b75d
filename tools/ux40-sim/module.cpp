/*
 * Keeps a working memory_ and the nonvolatile_ image it is rebuilt from. write() changes the first
 * and, on a command, calls store() to copy its image part into the second, or restart() to go the
 * other way. Frequency and firmware version also live in members of their own, from which
 * restart() puts them back.
 */
#include "ux40-sim/module.h"

#include <algorithm>

namespace ux40 {

Module::Module(const Image &nonvolatile, std::uint16_t firmware, Persist persist)
    : nonvolatile_(nonvolatile), firmware_(firmware), persist_(std::move(persist))
{
    restart();
}

std::optional<Bytes> Module::read(std::uint8_t address, std::uint8_t count) const
{
    // The sum is a std::size_t and cannot wrap: address 0xF0 with count 16 gives 256 and passes,
    // count 17 is refused.
    if (std::size_t{address} + count > memory_size)
        return std::nullopt;
    const std::uint8_t *const begin = memory_.data() + address;
    return Bytes(begin, begin + count);
}

bool Module::write(std::uint8_t address, std::span<const std::uint8_t> data)
{
    if (address + data.size() > memory_size)
        return false;
    // The command waits until all data are in place, so a store sent in the same write keeps the
    // new settings.
    std::optional<std::uint8_t> command;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::size_t a = address + i;
        if (a == address::control)
            command = data[i];
        else if (!owned_by_module(a))
            memory_[a] = data[i];
    }
    if (command == control::restart)
        restart();
    else if (command == control::store)
        return store();
    return true;
}

void Module::set_frequency(std::uint16_t rpm)
{
    frequency_ = rpm;
    put_word(address::frequency, rpm);
}

void Module::restart()
{
    memory_.fill(0);
    std::copy(nonvolatile_.begin(), nonvolatile_.end(), memory_.begin());
    // Must follow the copy, which covers the frequency cells.
    put_word(address::frequency, frequency_);
    put_word(address::version, firmware_);
}

bool Module::store()
{
    Image image;
    std::copy_n(memory_.begin(), image.size(), image.begin());
    // The measured frequency is no setting: the copy keeps 0 there.
    image[address::frequency] = 0;
    image[address::frequency + 1] = 0;
    // nonvolatile_ changes only once persist_ has succeeded; with no persist_ it changes at once.
    if (persist_ && !persist_(image))
        return false;
    nonvolatile_ = image;
    return true;
}

void Module::put_word(std::uint8_t address, std::uint16_t value)
{
    // 1500 is 0x05DC, stored as DC, then 05.
    memory_[address] = static_cast<std::uint8_t>(value & 0xFF);
    memory_[address + 1] = static_cast<std::uint8_t>(value >> 8);
}

bool Module::owned_by_module(std::size_t address)
{
    return address == address::frequency || address == address::frequency + 1u
        || address == address::version || address == address::version + 1u;
}

} // namespace ux40
