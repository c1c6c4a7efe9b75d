/*
 * Loads and saves the settings image as a small file whose last byte is a checksum over the rest.
 * load_nvram() sorts the outcome into a status that the caller must check before using the image.
 * save_nvram() fills a temporary file and renames it over the old one, and nvram_persist() wraps
 * it as the function that the module calls to store its settings.
 */
#include "ux40-sim/nvram_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ux40 {

namespace {

// The image and one CRC byte.
constexpr std::size_t file_size = image_size + 1;

// Reads errno, so call it before anything else that may change errno, such as close().
std::string describe(const std::string &what, const std::string &path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

// Writes all of data; false on any error.
bool write_all(int fd, const std::uint8_t *data, std::size_t size)
{
    // A single write() may take only part: if 30 of 41 bytes go out, the next round sends the
    // other 11.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::uint8_t crc8_maxim(std::span<const std::uint8_t> bytes)
{
    std::uint8_t crc = 0;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        // The low bit goes first, hence the right shift and 0x8C, which is 0x31 with its bits
        // reversed. The single byte 0x01 gives 0x5E.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint8_t>((crc >> 1) ^ 0x8C)
                            : static_cast<std::uint8_t>(crc >> 1);
    }
    return crc;
}

NvramLoad load_nvram(const std::string &path)
{
    NvramLoad result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return result; // missing
        result.status = NvramLoad::Status::unreadable;
        result.error = describe("cannot open", path);
        return result;
    }
    // One byte more than a valid file holds, so that a longer file shows up as have == 42 and is
    // refused.
    std::uint8_t buf[file_size + 1];
    std::size_t have = 0;
    while (have < sizeof buf) {
        const ssize_t n = ::read(fd, buf + have, sizeof buf - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.status = NvramLoad::Status::unreadable;
            result.error = describe("cannot read", path);
            ::close(fd);
            return result;
        }
        if (n == 0)
            break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // The CRC taken over the image and its own CRC byte comes out as 0 when they match. The length
    // is tested first, so bytes that were not read are not looked at.
    if (have != file_size || crc8_maxim({buf, file_size}) != 0) {
        result.status = NvramLoad::Status::damaged;
        result.error = path + ": not a settings image (41 bytes with a matching CRC-8)";
        return result;
    }
    result.status = NvramLoad::Status::loaded;
    std::memcpy(result.image.data(), buf, image_size);
    return result;
}

bool save_nvram(const std::string &path, const Image &image, std::string &error)
{
    std::uint8_t buf[file_size];
    std::memcpy(buf, image.data(), image_size);
    buf[image_size] = crc8_maxim(image);

    // mkstemp() replaces the X's in place, so temp then holds the real name for unlink() and
    // rename(). Being in the same directory keeps the rename within one file system.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = describe("cannot create a file next to", path);
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    bool ok = write_all(fd, buf, sizeof buf) && ::fsync(fd) == 0;
    if (!ok)
        error = describe("cannot write", temp);
    // The file is closed in either case, but a close error is reported only if no earlier one was.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = describe("cannot write", temp);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = describe("cannot replace", path);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

Module::Persist nvram_persist(const std::string &path)
{
    // The empty function makes Module::store() skip the saving step and still succeed.
    if (path.empty())
        return {};
    // The path is captured by copy because the function outlives this call.
    return [path](const Image &image) {
        std::string error;
        if (save_nvram(path, image, error))
            return true;
        std::fprintf(stderr, "ux40-sim: %s\n", error.c_str());
        return false;
    };
}

} // namespace ux40
