/*
 * Creates a pseudo-terminal pair with a raw 19200 bit/s slave and a non-blocking master, and
 * writes to the master. open() has to come before link(), which points at the path that open()
 * stores. close() undoes both, and can be repeated because it resets the descriptors and the link
 * name.
 */
#include "ux40-sim/pty.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace ux40 {

bool Pty::open(std::string &error)
{
    const auto fail = [&](const char *what) {
        // The message is built before close(), whose system calls may overwrite errno.
        error = std::string(what) + ": " + std::strerror(errno);
        close();
        return false;
    };
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return fail("posix_openpt");
    if (::grantpt(master_) != 0)
        return fail("grantpt");
    if (::unlockpt(master_) != 0)
        return fail("unlockpt");
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0)
        return fail("ptsname");
    slave_path_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0)
        return fail(name);

    termios tio{};
    if (::tcgetattr(slave_, &tio) != 0)
        return fail("tcgetattr");
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B19200);
    ::cfsetospeed(&tio, B19200);
    tio.c_cflag |= CLOCAL | CREAD;
    if (::tcsetattr(slave_, TCSANOW, &tio) != 0)
        return fail("tcsetattr");

    const int flags = ::fcntl(master_, F_GETFL);
    if (flags < 0 || ::fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0)
        return fail("fcntl");
    return true;
}

bool Pty::is_19200_8n1() const
{
    termios tio{};
    if (slave_ < 0 || ::tcgetattr(slave_, &tio) != 0)
        return false;
    return ::cfgetispeed(&tio) == B19200 && ::cfgetospeed(&tio) == B19200 && (tio.c_cflag & CSIZE) == CS8 &&
           !(tio.c_cflag & PARENB) && !(tio.c_cflag & CSTOPB);
}

bool Pty::link(const std::string &path, std::string &error)
{
    struct stat info {};
    // lstat() examines the link itself, so a dangling link left at the path is found and replaced;
    // stat() would miss it and symlink() would then fail.
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISLNK(info.st_mode)) {
            error = path + ": exists and is no symbolic link";
            return false;
        }
        ::unlink(path.c_str());
    }
    if (::symlink(slave_path_.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // Recorded only after success, so close() does not remove a path that was refused.
    link_ = path;
    return true;
}

void Pty::close()
{
    if (!link_.empty()) {
        ::unlink(link_.c_str());
        link_.clear();
    }
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    master_ = slave_ = -1;
}

bool send_to_line(int fd, const Bytes &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno == EAGAIN;
        // A short write resumes where it stopped: if 4 of 10 bytes are taken, the next call offers
        // the 6 from offset 4.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace ux40
