// Runs one command of zr57ctl and gives its exit status.
#pragma once

#include "cli/command_line.h"

// Needs a QCoreApplication. Ctrl+C (SIGINT) and SIGTERM end every link with
// its port closed.
int run_cli(const Cli_request &request);

// One line of the program's own on stderr: "zr57ctl: <text>".
void print_error(const QString &text);
