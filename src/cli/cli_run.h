// Runs one command of zr57ctl and gives its exit status.
#pragma once

#include "cli/command_line.h"

namespace cli {

// Needs a QCoreApplication. Ctrl+C (SIGINT), SIGTERM and SIGHUP end every
// link as «Отключить» does (a second one at once); output that could not be
// written fails the run (signals.h, output.h).
int run_cli(const Cli_request &request);

} // namespace cli
