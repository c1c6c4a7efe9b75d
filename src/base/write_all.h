// Writing a whole buffer to a file descriptor: the one loop of the programs
// that goes on after a short write or an interruption, for every file and
// stream they write that way (settings files, zr57ctl's output, its trace
// and its report). The system's own call lies behind this function only:
// write_all.cpp has the POSIX one; another system brings its own
// implementation of the same declaration.
#pragma once

#include <QByteArrayView>

// Writes every byte of `bytes` to `fd`. 0 when all were written, else the
// system's error code (errno) of the failure; EIO for a write that took
// nothing and gave no reason. A write that a signal interrupts is made
// again, unless `give_up` is given and says so then: the result is EINTR.
namespace base {
int write_all(int fd, QByteArrayView bytes, bool (*give_up)() = nullptr);
} // namespace base
