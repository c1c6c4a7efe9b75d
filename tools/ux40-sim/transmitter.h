// Paces replies as the adapter's 19200 bit/s line would: a reply begins a
// turnaround time after its request and goes out one byte per byte time;
// a burst's pause keeps the line silent before it. Replies never overlap:
// one that is due while another is still going out waits for its end.
//
// The transmitter works on the simulator's clock (Micros since start) and
// never reads a clock itself: the caller says what time it is.
#pragma once

#include "ux40-sim/adapter.h"
#include "ux40-sim/bytes.h"

#include <deque>
#include <optional>
#include <vector>

namespace ux40 {

struct Timing {
    Micros turnaround{2000};
    Micros byte_time{521}; // 10 bits (start, 8 data, stop) at 19200 bit/s
};

class Transmitter {
public:
    explicit Transmitter(Timing timing = {}) : timing_(timing) {}

    // Queues the reply to a request whose last byte came in at `received`.
    void schedule(const Reply &reply, Micros received);

    // When the next byte (or the hang-up) falls due; empty when idle.
    std::optional<Micros> next_due() const;

    struct Due {
        Bytes bytes;               // to write now, in order
        std::vector<Bytes> bursts; // bursts completed by these bytes (for the log)
        bool hang_up = false;      // close the line after writing bytes
    };
    // Takes everything due at `now`.
    Due take(Micros now);

private:
    struct Slot {
        Micros at;
        std::optional<std::uint8_t> byte; // none: the hang-up
        bool ends_burst = false;
    };

    Timing timing_;
    std::deque<Slot> slots_;
    Micros line_free_{0}; // when the last queued byte has left the line
    Bytes burst_;         // bytes of the burst going out now
};

} // namespace ux40
