// The commands that need no module: show a settings file, and diff two
// sources (diff reads a module for a source port:PORT).
#pragma once

#include "cli/command_line.h"

namespace cli {

int show(const Cli_request &request);
int diff(const Cli_request &request);

} // namespace cli
