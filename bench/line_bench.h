// zr57ctl on a production line: what the plan and the report cost, and how
// far one zr57ctl goes with many ports. All pseudo-terminals are served by
// one `ux40-sim --lines N` process, with no paced line between, so that the
// figures are the tool's and not those of hundreds of helper processes.
#pragma once

#include <map>
#include <string>
#include <vector>

struct LineBenchOptions {
    std::string sim_program; // the ux40-sim program
    std::string ctl_program; // zr57ctl
    int repeats = 10;        // runs of each kind
    int plan_ports = 8;
    std::vector<int> scale_counts{1, 64, 256};
};

struct LineRun {
    bool ok = true;              // exit status 0
    double wall_ms = 0;          // the program's start to its end
    double cpu_seconds = 0;      // the program's own CPU time
    std::vector<double> link_ms; // each port: opened to closed, from the trace (scale runs)
    std::vector<double> lateness; // each port: link over what the 10 ms tick allows (scale runs)
    double open_spread_ms = 0;   // the first port opened to the last (scale runs)
};

struct LineFigures {
    std::vector<LineRun> plain; // write --verify --store on plan_ports ports, -p and one file
    std::vector<LineRun> planned; // the same with --plan and --report
    std::map<int, std::vector<LineRun>> scale; // write --verify, by number of ports
    double sim_cpu_seconds = 0;  // the simulator's CPU time for all of it
    double machine_busy = 0;     // busy cores of the whole machine meanwhile
};

// Throws std::runtime_error when the simulator cannot be started or the
// program does not end.
LineFigures run_line_bench(const LineBenchOptions &options);
