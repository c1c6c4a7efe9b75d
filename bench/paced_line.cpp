/*
 * Runs one ppoll loop that relays bytes between two pseudo-terminals and slows only one direction.
 * Bytes from the tool's side join a queue, each stamped with the time its last bit would arrive,
 * and go to the simulator once that time has passed. Replies skip the queue and are written back
 * in the pass that reads them. Both terminals are made raw before the device name is printed,
 * because a reader may open it from then on.
 */
#include "paced_line.h"

#include "bench_clock.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stop_requested = 0;

// Only sets the flag, as little else is allowed in a signal handler; the relay loop tests it on
// each pass.
void request_stop(int)
{
    stop_requested = 1;
}

// Integer division gives 520833 ns a byte.
constexpr auto kByteTime = std::chrono::nanoseconds(10'000'000'000LL / 19200); // 10 bits at 19200 bit/s

bool make_raw(int fd)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return false;
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

// Writes bytes on; if nobody drains the other side for 100 ms, the rest is
// lost, as on a line with nobody listening.
void write_all(int fd, const std::uint8_t *data, std::size_t size)
{
    // The ten waits of 10 ms are a budget for the whole call; it is not renewed when part of the
    // data goes out.
    int waits = 0;
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN && waits++ < 10) {
            pollfd pfd{fd, POLLOUT, 0};
            ::poll(&pfd, 1, 10);
            continue;
        }
        if (n <= 0)
            return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

} // namespace

int paced_line_main(const std::string &sim_device)
{
    struct sigaction action{};
    action.sa_handler = request_stop;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);

    // The simulator's end, opened as the tool would open it.
    const int sim = ::open(sim_device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (sim < 0 || !make_raw(sim)) {
        std::fprintf(stderr, "zr57-bench: cannot open %s: %s\n", sim_device.c_str(), std::strerror(errno));
        return 1;
    }
    // The tool's end. The relay keeps the tool's side open as well, so that
    // the master does not hang up while the tool has its port closed.
    const int tool = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    char name[128];
    if (tool < 0 || ::grantpt(tool) != 0 || ::unlockpt(tool) != 0 || ::ptsname_r(tool, name, sizeof name) != 0) {
        std::fprintf(stderr, "zr57-bench: cannot make a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    const int held = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Raw mode also turns echo off. With echo on, a reply written to the master would come back
    // from it as if the tool had sent it.
    if (held < 0 || !make_raw(held)) {
        std::fprintf(stderr, "zr57-bench: cannot open %s: %s\n", name, std::strerror(errno));
        return 1;
    }
    std::printf("%s\n", name);
    // Stdout is fully buffered when it is a pipe, so without the flush the parent would wait for
    // the name in vain.
    std::fflush(stdout);

    struct Byte {
        Moment due;
        std::uint8_t value;
    };
    std::deque<Byte> on_the_line;
    Moment line_free = BenchClock::now();
    std::uint8_t buf[512];

    while (!stop_requested) {
        pollfd fds[2] = {{tool, POLLIN, 0}, {sim, POLLIN, 0}};
        // With nothing queued the loop still wakes every 100 ms, so a signal that lands between
        // the flag test and ppoll is noticed soon.
        timespec wait{0, 100'000'000};
        if (!on_the_line.empty()) {
            // An overdue byte gives a negative difference, which ppoll would reject, so it is
            // clamped to zero.
            const auto left = std::max(on_the_line.front().due - BenchClock::now(), BenchClock::duration::zero());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            wait = {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
        }
        const int ready = ::ppoll(fds, 2, &wait, nullptr);
        if (ready < 0 && errno != EINTR)
            return 1;

        if (ready > 0 && (fds[0].revents & POLLIN)) {
            const ssize_t n = ::read(tool, buf, sizeof buf);
            const Moment now = BenchClock::now();
            for (ssize_t i = 0; i < n; ++i) {
                // A byte starts when the line is free or when it is read, whichever is later.
                // Three bytes read at 0 on an idle line are due at about 0.521, 1.042 and 1.562
                // ms; one read at 1.0 ms queues behind them and is due at 2.083 ms.
                line_free = std::max(line_free, now) + kByteTime;
                on_the_line.push_back({line_free, buf[i]});
            }
        }
        if (ready > 0 && (fds[1].revents & POLLIN)) {
            const ssize_t n = ::read(sim, buf, sizeof buf);
            if (n > 0)
                write_all(tool, buf, static_cast<std::size_t>(n));
        }
        if (ready > 0 && (fds[1].revents & (POLLHUP | POLLERR)))
            return 1; // the simulator has gone

        const Moment now = BenchClock::now();
        std::size_t due = 0;
        // At most 512 bytes go out per pass; any others already due stay queued and make the next
        // wait zero.
        while (!on_the_line.empty() && on_the_line.front().due <= now && due < sizeof buf) {
            buf[due++] = on_the_line.front().value;
            on_the_line.pop_front();
        }
        if (due > 0)
            write_all(sim, buf, due);
    }
    ::close(held);
    ::close(tool);
    ::close(sim);
    return 0;
}
