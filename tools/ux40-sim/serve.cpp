/*
 * Serves one line in a loop that refreshes the module's frequency, writes the bytes that are due,
 * discards an incomplete frame that has timed out, and then waits in ppoll() for input or the
 * nearest deadline. Received bytes go through the assembler to the adapter, whose reply is queued
 * in the transmitter and leaves in later passes. Times are microseconds since the loop's clock
 * started.
 */
#include "ux40-sim/serve.h"

#include "ux40-sim/frame_assembler.h"
#include "ux40-sim/log_line.h"
#include "ux40-sim/pty.h"
#include "ux40-sim/stop_signals.h"
#include "ux40-sim/transmitter.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace ux40 {

namespace {

// Counts from its own construction on the steady clock, so setting the system time does not move
// any deadline.
class Clock {
public:
    Micros now() const
    {
        return std::chrono::duration_cast<Micros>(std::chrono::steady_clock::now() - start_);
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class Log {
public:
    explicit Log(bool on) : on_(on) {}
    void operator()(Micros t, std::string_view what, std::span<const std::uint8_t> bytes = {}) const
    {
        if (on_)
            std::fprintf(stderr, "%s\n", log_line(t, what, bytes).c_str());
    }

private:
    bool on_;
};

// Turns a deadline into a relative timeout. A deadline already past gives zero, since ppoll()
// rejects a negative one; 1,250,000 us ahead gives 1 s and 250,000,000 ns.
timespec until(Micros from, Micros to)
{
    const Micros wait = std::max(to - from, Micros{0});
    return {static_cast<time_t>(wait.count() / 1'000'000), static_cast<long>(wait.count() % 1'000'000) * 1000};
}

} // namespace

Ending serve(Pty &line, Module &module, Adapter &adapter, const Options &options,
             const sigset_t &wait_mask)
{
    const Clock clock;
    const Log log(options.log);
    FrameAssembler assembler;
    Transmitter transmitter(options.timing);
    Micros next_rpm{0};
    Micros last_rx{0};

    while (!stop_requested()) {
        Micros now = clock.now();
        if (now >= next_rpm) {
            module.set_frequency(options.rpm.at(now));
            // Counted from now, not from the missed deadline, so a late pass does not set off a
            // run of catch-up updates.
            next_rpm = now + rpm_update_interval;
        }

        const Transmitter::Due due = transmitter.take(now);
        if (!send_to_line(line.master(), due.bytes)) {
            std::fprintf(stderr, "ux40-sim: writing to the line: %s\n", std::strerror(errno));
            return Ending::line_failed;
        }
        for (const Bytes &burst : due.bursts)
            log(now, "tx", burst);
        if (due.hang_up) {
            log(now, "hang up");
            line.close();
            return Ending::hung_up;
        }

        if (assembler.pending() > 0 && now - last_rx >= frame_timeout)
            log(now, "drop", assembler.discard_pending());

        Micros wake = next_rpm;
        if (const auto tx = transmitter.next_due())
            wake = std::min(wake, *tx);
        if (assembler.pending() > 0)
            wake = std::min(wake, last_rx + frame_timeout);
        const timespec timeout = until(now, wake);
        pollfd pfd{line.master(), POLLIN, 0};
        // The wait mask applies only during this call. A stop signal ends it with EINTR, and the
        // loop condition then sees the flag.
        const int ready = ::ppoll(&pfd, 1, &timeout, &wait_mask);
        if (ready < 0 && errno != EINTR) {
            std::fprintf(stderr, "ux40-sim: ppoll: %s\n", std::strerror(errno));
            return Ending::line_failed;
        }
        if (ready <= 0)
            continue;
        if (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            std::fprintf(stderr, "ux40-sim: the line has failed\n");
            return Ending::line_failed;
        }

        std::uint8_t buf[256];
        const ssize_t n = ::read(line.master(), buf, sizeof buf);
        if (n <= 0)
            continue;
        now = clock.now();
        // Each read restarts the frame timeout, so it measures silence on the line, not the age of
        // the frame.
        last_rx = now;
        for (const Piece &piece : assembler.feed(std::span(buf, static_cast<std::size_t>(n)))) {
            if (piece.kind == Piece::Kind::dropped) {
                log(now, "drop", piece.bytes);
                continue;
            }
            log(now, "rx", piece.bytes);
            // Checked for each frame, because the other side can change the settings at any time.
            if (options.strict_line && !line.is_19200_8n1()) {
                log(now, "ignored: the line is not at 19200 8N1");
                continue;
            }
            transmitter.schedule(adapter.handle(piece.bytes), now);
        }
    }
    return Ending::stopped;
}

} // namespace ux40
