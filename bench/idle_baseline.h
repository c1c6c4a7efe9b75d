// What waking every 10 ms costs on this machine without the tool: a plain
// loop sleeping to a 10 ms grid, and an empty Qt program (same platform,
// same event loop) with a 10 ms precise timer. The tool's own CPU time when
// idle is to be read against these.
#pragma once

#include <string>

// The probe's own main() (this program started with --idle-probe KIND
// SECONDS, KIND "sleep" or "qt"): prints "cpu <seconds> wall <seconds>".
int idle_probe_main(int argc, char **argv);

struct IdleBaseline {
    double sleep_percent = 0; // of one core
    double qt_percent = 0;
};

IdleBaseline run_idle_baselines(const std::string &self, double seconds);
