// The simulator's main loop: reads requests from the line, answers them
// through the adapter, paces the replies out and keeps the measured
// frequency moving, until a stop signal or a hang-up fault ends it.
#pragma once

#include "ux40-sim/adapter.h"
#include "ux40-sim/module.h"
#include "ux40-sim/options.h"
#include "ux40-sim/pty.h"

#include <csignal>

namespace ux40 {

enum class Ending { stopped, hung_up, line_failed };

Ending serve(Pty &line, Module &module, Adapter &adapter, const Options &options,
             const sigset_t &wait_mask);

} // namespace ux40
