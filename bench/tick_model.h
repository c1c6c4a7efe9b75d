// What the 10 ms tick allows an exchange with ux40-sim, as the link runs it:
// each request leaves on a tick, its reply ends within some later tick
// interval (request and reply at the line's pace, plus the simulator's
// turnaround), and the reply is taken on the fourth tick after its last byte.
#pragma once

#include <cmath>
#include <numeric>
#include <vector>

// The line time of a byte: start bit, 8 data bits, stop bit at 19200 bit/s.
constexpr double kByteMs = 10.0 * 1000.0 / 19200.0;
// The tick, and the silence after a reply before the link takes it as ended:
// three silent ticks at least (30 ms), four at most (40 ms).
constexpr double kTickMs = 10.0;
constexpr double kSilenceMs = 3 * kTickMs;
constexpr double kLongSilenceMs = 4 * kTickMs;
// ux40-sim's pause between a request and its reply (its --turnaround).
constexpr double kSimTurnaroundMs = 2;

struct Exchange {
    int request; // bytes
    int reply;
};

inline int exchange_bytes(const std::vector<Exchange> &exchanges)
{
    return std::accumulate(exchanges.begin(), exchanges.end(), 0,
                           [](int n, const Exchange &e) { return n + e.request + e.reply; });
}

// Milliseconds from the tick that sends the first request until the tick
// that takes the last reply, for exchanges chained one on the reply of the
// other. `paced`: the requests take their line time too.
inline double chained_exchanges_ms(const std::vector<Exchange> &exchanges, bool paced)
{
    double ms = 0;
    for (const Exchange &e : exchanges) {
        const double reply_end = (paced ? e.request * kByteMs : 0.0) + kSimTurnaroundMs + e.reply * kByteMs;
        ms += std::ceil(reply_end / kTickMs) * kTickMs + kSilenceMs;
    }
    return ms;
}
