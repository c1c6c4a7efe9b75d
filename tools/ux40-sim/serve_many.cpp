/*
 * Runs many independent lines from one thread of control, with one clock and one ppoll() call for
 * them all. Each pass first sends what is due on every open line and gathers the nearest deadline,
 * then waits, then reads the lines that have input and queues their replies. A line that fails or
 * hangs up is marked closed and skipped from then on, while the loop continues until a stop signal
 * or a ppoll() error.
 */
#include "ux40-sim/serve_many.h"

#include "ux40-sim/adapter.h"
#include "ux40-sim/factory_image.h"
#include "ux40-sim/frame_assembler.h"
#include "ux40-sim/log_line.h"
#include "ux40-sim/module.h"
#include "ux40-sim/pty.h"
#include "ux40-sim/stop_signals.h"
#include "ux40-sim/transmitter.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace ux40 {

namespace {

// The state of one line. The module is declared before the adapter because members are initialised
// in declaration order and the adapter is constructed from the module.
struct Line {
    explicit Line(const Options &options)
        : module(factory_image(), options.version_word()), adapter(module, options.faults), transmitter(options.timing)
    {
    }
    Pty pty;
    Module module;
    Adapter adapter;
    FrameAssembler assembler;
    Transmitter transmitter;
    Micros last_rx{0};
    bool open = true;
};

} // namespace

int serve_many(const Options &options, const sigset_t &wait_mask)
{
    // Held by pointer so that a Line keeps its address while the vector grows.
    std::vector<std::unique_ptr<Line>> lines;
    for (unsigned i = 0; i < options.lines; ++i) {
        lines.push_back(std::make_unique<Line>(options));
        std::string error;
        // Returning here destroys the lines opened so far, and the Pty destructor closes their
        // descriptors.
        if (!lines.back()->pty.open(error)) {
            std::fprintf(stderr, "ux40-sim: line %u: %s\n", i + 1, error.c_str());
            return 1;
        }
    }
    // Printed only once all the lines are open, so a failed start lists no devices. The flush
    // matters when stdout is a pipe, where the names would otherwise stay in the buffer while the
    // loop runs.
    for (const auto &line : lines)
        std::printf("%s\n", line->pty.slave_path().c_str());
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    auto now_us = [start] {
        return std::chrono::duration_cast<Micros>(std::chrono::steady_clock::now() - start);
    };
    auto log = [&options](const Line &line, Micros t, std::string_view what, std::span<const std::uint8_t> bytes = {}) {
        if (options.log)
            std::fprintf(stderr, "%s %s\n", line.pty.slave_path().c_str(), log_line(t, what, bytes).c_str());
    };
    // The Line stays in the vector and its slave path is kept, so later messages can still name
    // it.
    auto close_line = [](Line &line) {
        line.pty.close();
        line.open = false;
    };

    Micros next_rpm{0};
    // Filled side by side, so that fds[i] and polled[i] belong to the same line even when closed
    // lines are left out.
    std::vector<pollfd> fds;
    std::vector<Line *> polled;
    while (!stop_requested()) {
        Micros now = now_us();
        if (now >= next_rpm) {
            for (const auto &line : lines)
                line->module.set_frequency(options.rpm.at(now));
            next_rpm = now + rpm_update_interval;
        }
        // Starts at the next frequency update and is lowered by each open line's deadlines, so the
        // wait ends for the earliest of them.
        Micros wake = next_rpm;
        fds.clear();
        polled.clear();
        for (const auto &owned : lines) {
            Line &line = *owned;
            if (!line.open)
                continue;
            const Transmitter::Due due = line.transmitter.take(now);
            if (!send_to_line(line.pty.master(), due.bytes)) {
                // Reported before the line is closed, since closing may change errno.
                std::fprintf(stderr, "ux40-sim: %s: writing to the line: %s\n", line.pty.slave_path().c_str(),
                             std::strerror(errno));
                close_line(line);
                continue;
            }
            for (const Bytes &burst : due.bursts)
                log(line, now, "tx", burst);
            if (due.hang_up) {
                log(line, now, "hang up");
                close_line(line);
                continue;
            }
            if (line.assembler.pending() > 0 && now - line.last_rx >= frame_timeout)
                log(line, now, "drop", line.assembler.discard_pending());
            if (const auto tx = line.transmitter.next_due())
                wake = std::min(wake, *tx);
            if (line.assembler.pending() > 0)
                wake = std::min(wake, line.last_rx + frame_timeout);
            fds.push_back({line.pty.master(), POLLIN, 0});
            polled.push_back(&line);
        }
        // For example, now at 1,000,000 and wake at 1,002,500 give a timeout of 0 s and 2,500,000
        // ns. With every line closed, ppoll() gets no descriptors and simply sleeps.
        const Micros wait = std::max(wake - now, Micros{0});
        const timespec timeout{static_cast<time_t>(wait.count() / 1'000'000),
                               static_cast<long>(wait.count() % 1'000'000) * 1000};
        const int ready = ::ppoll(fds.data(), fds.size(), &timeout, &wait_mask);
        if (ready < 0 && errno != EINTR) {
            std::fprintf(stderr, "ux40-sim: ppoll: %s\n", std::strerror(errno));
            return 1;
        }
        if (ready <= 0)
            continue;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            Line &line = *polled[i];
            if (fds[i].revents & (POLLHUP | POLLERR | POLLNVAL)) {
                std::fprintf(stderr, "ux40-sim: %s: the line has failed\n", line.pty.slave_path().c_str());
                close_line(line);
                continue;
            }
            // ready counts descriptors over all lines, so this one may have nothing to read.
            if (!(fds[i].revents & POLLIN))
                continue;
            std::uint8_t buf[256];
            const ssize_t n = ::read(line.pty.master(), buf, sizeof buf);
            if (n <= 0)
                continue;
            // Read again for each line, because handling the lines before it has taken time and
            // the turnaround counts from this moment.
            now = now_us();
            line.last_rx = now;
            for (const Piece &piece : line.assembler.feed(std::span(buf, static_cast<std::size_t>(n)))) {
                if (piece.kind == Piece::Kind::dropped) {
                    log(line, now, "drop", piece.bytes);
                    continue;
                }
                log(line, now, "rx", piece.bytes);
                line.transmitter.schedule(line.adapter.handle(piece.bytes), now);
            }
        }
    }
    return 0;
}

} // namespace ux40
