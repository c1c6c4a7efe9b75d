// Fuzz target: opening a settings file of arbitrary bytes and any length.
//
// The bytes are written to a file that read_settings_file then opens, as
// "Файл → Открыть" does. A file loads exactly when it has at least 41 bytes
// whose CRC-8/MAXIM (computed here bit by bit, apart from the table the tool
// uses) comes out 0; the record then holds the first 40 bytes, and otherwise
// it is untouched. A loaded record saves back to an intact file.
#include "fuzz_input.h"

#include "settings/settings_file.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <array>

namespace {

std::uint8_t crc8_maxim_bitwise(const std::uint8_t *data, std::size_t size)
{
    std::uint8_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) != 0 ? static_cast<std::uint8_t>((crc >> 1) ^ 0x8Cu) : static_cast<std::uint8_t>(crc >> 1);
    }
    return crc;
}

// A record that no load can leave as it is: its Freq does not fit the 16 bits
// the image has for it.
Settings_struct marker_record()
{
    Settings_struct r;
    r.Freq = 0x12345678;
    return r;
}

const QString &file_path()
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("fuzz.z57"));
    return path;
}

void write_file(const QString &path, const std::uint8_t *data, std::size_t size)
{
    QFile file(path);
    fuzz_check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the test file can be written");
    const auto length = static_cast<qint64>(size);
    fuzz_check(file.write(reinterpret_cast<const char *>(data), length) == length, "the test file is written whole");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const bool intact = size >= Settings_file_size && crc8_maxim_bitwise(data, Settings_file_size) == 0;

    // The check on the bytes read: only exactly 41 bytes can be a file.
    fuzz_check(settings_file_intact(data, size) == (intact && size == Settings_file_size),
               "settings_file_intact agrees with the bitwise CRC");

    write_file(file_path(), data, size);
    Settings_struct record = marker_record();
    const Open_result result = read_settings_file(file_path(), record);
    if (!intact) {
        fuzz_check(result == Open_result::Damaged, "a short or damaged file is refused");
        fuzz_check(record == marker_record(), "a refused file leaves the record alone");
        return 0;
    }
    fuzz_check(result == Open_result::Loaded, "an intact file loads");

    Settings_struct expected;
    Data_in_struct(expected, data);
    fuzz_check(record == expected, "the record holds the file's image");

    // Saving writes the same image, the frequency cleared, with its CRC.
    const Settings_file_bytes saved = settings_file_bytes(record);
    fuzz_check(settings_file_intact(saved.data(), saved.size()), "a saved record makes an intact file");
    for (std::size_t i = 0; i < Settings_buf_size; ++i) {
        const bool freq_byte = i == image_offset::Freq || i == image_offset::Freq + 1;
        fuzz_check(saved[i] == (freq_byte ? 0 : data[i]), "the saved image is the loaded one");
    }
    return 0;
}
