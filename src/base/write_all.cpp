/*
 * Repeats POSIX write() on what is left of a buffer until it is empty, a call fails or the caller
 * gives up.
 */
#include "base/write_all.h"

#include <cerrno>

#include <unistd.h>

namespace base {

int write_all(int fd, QByteArrayView bytes, bool (*give_up)())
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) {
            if (give_up && give_up())
                return EINTR;
            continue;
        }
        if (n < 0)
            return errno;
        if (n == 0) // no progress and no reason given
            return EIO;
        // After a short write, say 4 bytes of 10, the next round offers the remaining 6.
        data += n;
        left -= n;
    }
    return 0;
}

} // namespace base
