// A 19200 bit/s line between the tool and ux40-sim.
//
// A pseudo-terminal has no line rate: bytes the tool writes reach the
// simulator at once. ux40-sim paces its replies as the line would, but not
// the requests it receives. This relay sits between the two on a second
// pseudo-terminal and hands the tool's bytes on one by one, each when its ten
// bits would have crossed the line (0.521 ms a byte); the simulator's replies
// pass straight through. It runs as a process of its own (this program
// started with --paced-line), so its CPU time is not the tool's.
#pragma once

#include <string>

// The relay's own main(): serves until SIGTERM. Prints the device the tool is
// to open on its first line of stdout.
int paced_line_main(const std::string &sim_device);
