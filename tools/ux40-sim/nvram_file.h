// The file that keeps the module's non-volatile copy between runs of the
// simulator. It has the layout of the tool's settings files (.z57): the
// 40-byte image followed by its CRC-8/MAXIM, so either program can open
// what the other wrote.
#pragma once

#include "ux40-sim/module.h"

#include <span>
#include <string>

namespace ux40 {

// CRC-8/MAXIM (Dallas 1-Wire): polynomial 0x31 reflected, initial value 0.
std::uint8_t crc8_maxim(std::span<const std::uint8_t> bytes);

struct NvramLoad {
    enum class Status { loaded, missing, damaged, unreadable };
    Status status = Status::missing;
    Image image{};     // valid when loaded
    std::string error; // what went wrong, for the user
};

// Reads the copy from path. A missing file is no error: the module then
// starts from its factory settings.
NvramLoad load_nvram(const std::string &path);

// Writes the copy to path atomically: a temporary file next to it, flushed
// to disk, then renamed over it. On failure the old file stays and error
// says why.
bool save_nvram(const std::string &path, const Image &image, std::string &error);

// The module's persistence into the file at path, none for an empty path.
// A failed save is reported on stderr and answers false to the module.
Module::Persist nvram_persist(const std::string &path);

} // namespace ux40
