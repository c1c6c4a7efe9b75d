// The pseudo-terminal the simulator serves: the master side is the adapter's
// end of the line, the slave device is what the tool opens as its COM port.
#pragma once

#include "ux40-sim/bytes.h"

#include <string>

namespace ux40 {

class Pty {
public:
    Pty() = default;
    ~Pty() { close(); }
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    // Opens a new pair in raw mode, 19200 bit/s 8N1. The simulator keeps a
    // descriptor of the slave open itself, so that the tool may close and
    // reopen the device without the master seeing a hang-up. False with
    // error set on failure.
    bool open(std::string &error);

    // Closes both sides: whoever has the device open sees a hang-up.
    void close();

    // Whether the device is set to 19200 bit/s, 8 data bits, no parity, 1
    // stop bit now (whoever has it open may have changed that).
    bool is_19200_8n1() const;

    // Keeps a symbolic link `path` to the device until close(); a link
    // already there is replaced, anything else there is left alone and
    // refused. False with error set on failure.
    bool link(const std::string &path, std::string &error);

    int master() const { return master_; }
    const std::string &slave_path() const { return slave_path_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slave_path_;
    std::string link_;
};

// Writes bytes to the line (a master descriptor, non-blocking). If nobody
// drains the device and its queue is full, the rest is lost, as on a line
// with nobody listening; false only for another error.
bool send_to_line(int fd, const Bytes &bytes);

} // namespace ux40
