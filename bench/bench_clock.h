// The one clock of the benchmark: the monotonic clock, which on Linux is the
// same in every process, so a child can report a moment that the parent
// compares with its own.
#pragma once

#include <chrono>
#include <cstdint>

using BenchClock = std::chrono::steady_clock;
using Moment = BenchClock::time_point;

inline double ms_between(Moment from, Moment to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A moment as nanoseconds on the monotonic clock, and back.
inline std::int64_t to_ns(Moment t)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

inline Moment from_ns(std::int64_t ns)
{
    return Moment(std::chrono::duration_cast<BenchClock::duration>(std::chrono::nanoseconds(ns)));
}
