// Settings files: 41 bytes, the 40-byte parameter image of the record followed
// by its CRC-8/MAXIM; no header. The usual extension is ".z57".
#pragma once

#include "settings/settings_record.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t Settings_file_size = Settings_buf_size + 1;
using Settings_file_bytes = std::array<std::uint8_t, Settings_file_size>;

// The name a file chosen for saving is written under: ".z57" is appended
// unless the name already contains ".z57" somewhere (case-sensitive; a folder
// name or a further extension counts too).
QString settings_file_name(const QString &chosen);

// The file's bytes for the record: its image (packing clears the record's
// Freq, so bytes 29 and 30 are 0) and the CRC of the image.
Settings_file_bytes settings_file_bytes(Settings_struct &record);

// Whether `count` bytes read from a file are a whole settings file whose CRC
// matches its image.
bool settings_file_intact(const std::uint8_t *bytes, std::size_t count);

// Saves the record under exactly `path` with write_file_atomically(): the
// target holds either its old contents or the whole new file. False when the
// file could not be written, with the system's reason in `error` when given;
// the target is then untouched.
bool write_settings_file(const QString &path, Settings_struct &record, QString *error = nullptr);

// Why a settings file could not be saved under `path`, found without writing
// anything: an existing target (links followed) that is no plain file ("это
// именованный канал, а не файл", ...) or that may not be written. Empty when
// nothing there stands in the way (whether the folder takes a new file is
// the caller's to find out).
QString settings_file_target_problem(const QString &path);

enum class Open_result {
    Loaded,      // the record holds the file's image
    Cannot_open, // the record is unchanged
    Damaged,     // short file or wrong CRC; the record is unchanged
};

// Reads at most the first 41 bytes of the file (more are never read) and, if
// they are intact, takes the image into the record. Only a plain file is
// opened; a folder, a named pipe or a device cannot be. `path` is a name as
// file_name.h keeps it. For Cannot_open, `reason` (when given) says why, in
// Russian: "нет такого файла или каталога", "это каталог, а не файл", ...
Open_result read_settings_file(const QString &path, Settings_struct &record, QString *reason = nullptr);
