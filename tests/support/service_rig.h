// The link on a scripted port with one of the «Сервис» recorders listening
// to its trace and events (whichever it takes), on a clock the test sets.
#pragma once

#include "support/link_rig.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <type_traits>

// Milliseconds since 1970 of a local time on a day of the tests.
inline qint64 local_ms(int h, int m, int s, int ms = 0)
{
    return QDateTime(QDate(2026, 3, 4), QTime(h, m, s, ms)).toMSecsSinceEpoch();
}

template <class Recorder>
struct ServiceRig : LinkRig {
    Recorder recorder;
    qint64 now = local_ms(9, 5, 7, 42);

    ServiceRig()
    {
        recorder.clock = [this] { return now; };
        if constexpr (std::is_base_of_v<LinkTrace, Recorder>)
            link.add_trace(&recorder);
        if constexpr (std::is_base_of_v<LinkListener, Recorder>)
            link.add_listener(&recorder);
    }
    ~ServiceRig()
    {
        if constexpr (std::is_base_of_v<LinkListener, Recorder>)
            link.remove_listener(&recorder);
        if constexpr (std::is_base_of_v<LinkTrace, Recorder>)
            link.remove_trace(&recorder);
    }
    ServiceRig(const ServiceRig &) = delete;
    ServiceRig &operator=(const ServiceRig &) = delete;
};
