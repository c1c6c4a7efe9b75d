// The link benchmark: the main window with its real serial port and its real
// 10 ms timer, against the adapter simulator on a pseudo-terminal, driven
// through the window's menu actions as a user would, message boxes answered
// in code.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct LinkBenchOptions {
    std::string sim_program;   // the ux40-sim program
    std::string self_program;  // this program, which also plays the paced line
    bool paced_line = true;    // requests take their line time (see paced_line.h)
    int repeats = 20;          // connect, read, write, reset, store, disconnect
    double poll_seconds = 60;  // connected and idle
    unsigned seed = 57;        // of the random moments the commands are given at
};

struct LinkFigures {
    // Milliseconds from the menu action to what the user waits for.
    double exchanges_machine_busy = 0; // busy cores of the whole machine meanwhile
    std::vector<double> connect; // the version is shown
    std::vector<double> read;    // the window shows the settings
    std::vector<double> write;   // the success message
    std::vector<double> reset;   // the message of the write reply
    std::vector<double> store;   // the message of the write reply
    bool until_painted = false;  // connect and read timed to the field's paint, not to its new text
    bool paced_line = false;     // over the paced line rather than straight to the simulator

    // Connected and idle.
    std::vector<double> poll_periods;  // ms between successive frequency requests
    double poll_mean_period = 0;       // their span over their count
    std::vector<double> tick_lateness; // ms: each tick's moment minus its due moment
    int tick_regrids = 0;              // ticks later than a whole interval: the timer set a new grid
    double idle_seconds = 0;           // wall time
    double idle_cpu_seconds = 0;       // CPU time of this process (all its threads)
    double idle_machine_busy = 0;      // busy cores of the whole machine meanwhile

    double sim_cpu_seconds = 0;        // the simulator's, for comparison; not the tool's
    double line_cpu_seconds = 0;       // the paced line's, likewise
    long max_rss_kb = 0;               // peak of this process: window, link and the benchmark
};

// Throws std::runtime_error when the simulator cannot be started, an
// operation does not finish in time or the tool shows an unexpected message.
LinkFigures run_link_bench(const LinkBenchOptions &options);
