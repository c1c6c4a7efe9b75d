/*
 * Spreads each reply into timed slots, one per byte, and hands them out as the caller's clock
 * reaches them.
 */
#include "ux40-sim/transmitter.h"

#include <algorithm>

namespace ux40 {

void Transmitter::schedule(const Reply &reply, Micros received)
{
    // With the default timing, a request received at 10,000 on a free line puts three unpaused
    // bytes at 12,000, 12,521 and 13,042, and frees the line at 13,563.
    Micros t = std::max(received + timing_.turnaround, line_free_);
    for (const Burst &burst : reply.bursts) {
        t += burst.pause;
        for (std::size_t i = 0; i < burst.bytes.size(); ++i) {
            slots_.push_back({t, burst.bytes[i], i + 1 == burst.bytes.size()});
            t += timing_.byte_time;
        }
    }
    if (reply.hang_up)
        slots_.push_back({t, std::nullopt, false});
    line_free_ = t;
}

std::optional<Micros> Transmitter::next_due() const
{
    if (slots_.empty())
        return std::nullopt;
    return slots_.front().at;
}

Transmitter::Due Transmitter::take(Micros now)
{
    Due due;
    while (!slots_.empty() && slots_.front().at <= now) {
        const Slot slot = slots_.front();
        slots_.pop_front();
        if (!slot.byte) {
            due.hang_up = true;
            // Anything queued behind the hang-up is discarded.
            slots_.clear();
            break;
        }
        due.bytes.push_back(*slot.byte);
        // Kept between calls, since a burst usually falls due over several of them.
        burst_.push_back(*slot.byte);
        if (slot.ends_burst) {
            due.bursts.push_back(std::move(burst_));
            burst_.clear();
        }
    }
    return due;
}

} // namespace ux40
