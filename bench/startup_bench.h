// Start-up: how long until the main window is first painted, and how much
// memory the program takes.
//
// Two ways, both from outside the program's code:
// - the probe: this benchmark started again as a child in probe mode, which
//   sets up the application and constructs the windows exactly as the
//   program's main() does, and notes the first expose and paint of the main
//   window;
// - the real program: zr57 itself, watched on the X display: when its window
//   is mapped and when its pixels first change on the screen; then closed
//   as a user would (the window manager's close message), and its peak
//   memory taken from its exit status.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Milliseconds from the moment the child was started to each step of its
// start, in order: main() entered, QApplication made, application set up,
// main window constructed, pattern editor constructed, show() returned, the
// window's first expose, its (or a widget's) first paint event, and the
// event loop back after that paint: the first frame drawn and flushed.
struct ProbeRun {
    std::vector<std::pair<std::string, double>> moments;
    double machine_busy = 0; // busy cores of the whole machine while it ran
    long max_rss_kb = 0;
};

struct ProgramRun {
    double mapped = 0;  // the main window is mapped on the display
    double painted = 0; // its pixels on the display have changed
    long max_rss_kb = 0;
    bool closed_cleanly = false; // ended by the close message, exit code 0
    double machine_busy = 0;     // busy cores of the whole machine from start to first frame
};

// The probe's own main(): call it when the benchmark is started with
// --startup-probe. Prints one line for the parent and returns the exit code.
int startup_probe_main(int argc, char **argv);

// Starts `self --startup-probe` `runs` times, one after the other.
std::vector<ProbeRun> run_startup_probes(const std::string &self, int runs);

// Whether this build can watch the X display (it needs libxcb).
bool can_watch_display();

// Starts the program `runs` times, each kept open hold_ms after its first
// paint. Throws std::runtime_error without an X display.
std::vector<ProgramRun> run_program_starts(const std::string &program, int runs, int hold_ms);
