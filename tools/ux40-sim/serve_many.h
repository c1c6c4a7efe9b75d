// ux40-sim --lines N: one process serving many pseudo-terminals, each with
// an adapter and a module of its own, in one poll loop. It keeps a test or
// a benchmark of hundreds of ports from measuring hundreds of simulator
// processes; what each line answers, and when, is what a single simulator
// would answer.
#pragma once

#include "ux40-sim/options.h"

#include <csignal>

namespace ux40 {

// Opens the lines, names their devices on stdout one a line, and serves them
// until a stop signal. A line that hangs up (--hang-up) or fails is closed
// and the others go on. Returns the exit status: 0 after a stop signal, 1
// when the lines could not be opened.
int serve_many(const Options &options, const sigset_t &wait_mask);

} // namespace ux40
