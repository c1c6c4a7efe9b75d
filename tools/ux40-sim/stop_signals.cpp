/*
 * Turns the stop signals into a flag that a loop can test; the handler does nothing but set it,
 * which is async-signal-safe.
 */
#include "ux40-sim/stop_signals.h"

#include <array>

namespace ux40 {

namespace {

constexpr std::array stops{SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t stop_flag = 0;

void on_stop(int)
{
    stop_flag = 1;
}

} // namespace

sigset_t catch_stop_signals()
{
    sigset_t blocked;
    sigemptyset(&blocked);
    struct sigaction action {};
    action.sa_handler = on_stop;
    sigemptyset(&action.sa_mask);
    for (int sig : stops) {
        sigaddset(&blocked, sig);
        sigaction(sig, &action, nullptr);
    }
    sigset_t waiting;
    sigprocmask(SIG_BLOCK, &blocked, &waiting);
    for (int sig : stops)
        sigdelset(&waiting, sig);
    // Taken out explicitly, so the signals get through during the wait even if the process started
    // with them blocked.
    return waiting;
}

bool stop_requested()
{
    return stop_flag != 0;
}

} // namespace ux40
