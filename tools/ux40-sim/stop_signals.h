// SIGINT, SIGTERM and SIGHUP ask the simulator to end. They are blocked
// except while it waits in ppoll(), so a request is never missed between a
// check and the wait.
#pragma once

#include <csignal>

namespace ux40 {

// Installs the handlers and blocks the signals; returns the mask to wait with.
sigset_t catch_stop_signals();

// True once one of the signals has arrived.
bool stop_requested();

} // namespace ux40
