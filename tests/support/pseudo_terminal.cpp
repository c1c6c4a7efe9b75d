/*
 * Plays the far end of a serial line on the master of a pseudo-terminal, whose slave path is given
 * to the program. Both descriptors are non-blocking, so a test never hangs on a silent line. A
 * master of -1 means that the far end is gone or was never made, and the methods that use it check
 * for that.
 */
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

PseudoTerminal::PseudoTerminal()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0)
        return;
    // The slave can be opened only once it is granted and unlocked. A failure here closes the
    // master, so ok() turns false.
    const char *slave = (grantpt(master_) == 0 && unlockpt(master_) == 0) ? ptsname(master_) : nullptr;
    if (!slave) {
        hang_up();
        return;
    }
    slave_path_ = QString::fromLocal8Bit(slave);
}

PseudoTerminal::~PseudoTerminal()
{
    if (held_slave_ >= 0)
        ::close(held_slave_);
    hang_up();
}

// Sending changes what the far end holds, though no member of ours.
// NOLINTNEXTLINE(readability-make-member-function-const)
void PseudoTerminal::send(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (master_ >= 0 && done < bytes.size()) {
        // A write may take only part of the bytes, so the rest is offered again from `done`. When
        // the terminal takes no more, what is left is dropped.
        const ssize_t n = ::write(master_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
}

QByteArray PseudoTerminal::received()
{
    char chunk[256];
    ssize_t n = 0;
    // Reads until nothing waits and adds to what earlier calls took, so the result grows from call
    // to call.
    while (master_ >= 0 && (n = ::read(master_, chunk, sizeof chunk)) > 0)
        received_.append(chunk, n);
    return received_;
}

void PseudoTerminal::hang_up()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

// The terminal settings belong to the slave; asked on the master, the
// system answers for the slave.
bool PseudoTerminal::slave_settings(termios &settings) const
{
    return master_ >= 0 && ::tcgetattr(master_, &settings) == 0;
}

bool PseudoTerminal::hold_slave()
{
    held_slave_ = ::open(slave_path_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios tio{};
    if (held_slave_ < 0 || ::tcgetattr(held_slave_, &tio) != 0)
        return false;
    ::cfmakeraw(&tio);
    // Without raw mode the terminal would hold input back until a line ends, and slave_input()
    // would not count it as it comes.
    return ::tcsetattr(held_slave_, TCSANOW, &tio) == 0;
}

int PseudoTerminal::slave_input() const
{
    // -1 says that the count could not be had, as distinct from 0, when nothing waits.
    int waiting = -1;
    if (held_slave_ < 0 || ::ioctl(held_slave_, FIONREAD, &waiting) != 0)
        return -1;
    return waiting;
}
