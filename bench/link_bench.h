// The link benchmark: the main window with its real serial port and its
// link's real clock, against the adapter simulator on a pseudo-terminal,
// driven through the window's menu actions as a user would, message boxes
// answered in code, outcomes and timings taken from the link's events and
// the ticks of its driver.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct LinkBenchOptions {
    std::string sim_program;   // the ux40-sim program
    std::string self_program;  // this program, which also plays the paced line
    bool paced_line = true;    // requests take their line time (see paced_line.h)
    int repeats = 20;          // connect, read, write, reset, store, disconnect
    double poll_seconds = 60;  // connected and idle, for each of the cases below
    bool service_cases = true; // also without the trace's listeners, and with the «Сервис» windows open
    unsigned seed = 57;        // of the random moments the commands are given at
};

// Connected and idle for a while.
struct IdleFigures {
    std::vector<double> poll_periods;  // ms between successive frequency requests
    double poll_span_ms = 0;           // from the first request to the last of each stretch
    std::size_t poll_intervals = 0;    // periods in those spans
    std::vector<double> tick_lateness; // ms: each tick's moment minus its due moment
    int tick_regrids = 0;              // ticks later than a whole interval: the timer set a new grid
    std::vector<double> stretch_p99;   // the tick lateness's p99 of each stretch taken in
    double seconds = 0;                // wall time
    double cpu_seconds = 0;            // CPU time of this process (all its threads)
    double busy_core_seconds = 0;      // busy cores of the whole machine times the wall time

    double poll_mean_period() const { return poll_intervals ? poll_span_ms / double(poll_intervals) : 0; }
    double cpu_percent() const { return seconds > 0 ? 100.0 * cpu_seconds / seconds : 0; }
    double machine_busy() const { return seconds > 0 ? busy_core_seconds / seconds : 0; }
    // Takes in another stretch of the same case.
    void add(const IdleFigures &other);
};

struct LinkFigures {
    // Milliseconds from the menu action to what the user waits for.
    double exchanges_machine_busy = 0; // busy cores of the whole machine meanwhile
    std::vector<double> connect; // the version is shown
    std::vector<double> read;    // the window shows the settings
    std::vector<double> write;   // the module confirmed it (Done; its message opens then)
    std::vector<double> reset;   // likewise
    std::vector<double> store;   // likewise
    bool until_painted = false;  // connect and read timed to the field's paint, not to the link's event
    bool paced_line = false;     // over the paced line rather than straight to the simulator

    // Connected and idle, the «Сервис» windows closed (the exchange log and
    // the frequency chart recording, as always).
    IdleFigures idle;
    // The same, taken in turns with the above in the same run: without the
    // trace's listeners at all, and with both «Сервис» windows open.
    bool service_cases = false;
    IdleFigures untapped;
    IdleFigures windows_open;

    double sim_cpu_seconds = 0;        // the simulator's, for comparison; not the tool's
    double line_cpu_seconds = 0;       // the paced line's, likewise
    long max_rss_kb = 0;               // peak of this process: window, link and the benchmark
};

// Throws std::runtime_error when the simulator cannot be started, an
// operation does not finish in time or the tool shows an unexpected message.
LinkFigures run_link_bench(const LinkBenchOptions &options);
