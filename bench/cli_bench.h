// The command line on many ports: zr57ctl write --verify against one
// ux40-sim per port, each behind its own paced line, on 1, 4 and 8 ports at
// once. The real program is started as a script would start it; its --trace
// gives the moments its link opened and closed each port.
#pragma once

#include <map>
#include <string>
#include <vector>

struct CliBenchOptions {
    std::string sim_program;  // the ux40-sim program
    std::string self_program; // this program, which also plays the paced line
    std::string ctl_program;  // zr57ctl
    int repeats = 10;         // runs for each number of ports
    std::vector<int> port_counts{1, 4, 8};
    // How zr57ctl reaches each paced line: "direct" (its pseudo-terminal),
    // "tcp" or "rfc2217" (through a ser2net on loopback in front of it).
    std::string route = "direct";
    std::string ser2net_program = "/usr/sbin/ser2net";
};

struct CliRun {
    bool ok = true;                    // exit status 0; a failed run has no figures
    double wall_ms = 0;                // start of the program to its end
    double cpu_seconds = 0;            // the program's own CPU time, all ports
    std::vector<double> link_ms;       // each port: opened to closed, from the trace
    std::vector<double> model_ms;      // each port: what the 10 ms tick allows its exchanges
    std::vector<int> polls;            // each port: frequency polls that came in between
};

struct CliFigures {
    std::map<int, std::vector<CliRun>> runs; // by number of ports
    double machine_busy = 0;                 // busy cores of the whole machine meanwhile
};

// Throws std::runtime_error when a simulator cannot be started or the program
// does not end. A run that ends with a failure (a machine so busy that a
// reply came apart, say; the program reports it on stderr) is counted as
// such.
CliFigures run_cli_bench(const CliBenchOptions &options);

// What the 10 ms tick allows "write --verify" on one port with `polls`
// frequency polls in between, in ms.
double write_verify_model(int polls);

// Each port's link in a zr57ctl --trace: when its port opened and closed
// (ms since midnight; -1 when not seen) and the polls in between.
struct PortTrace {
    double opened = -1;
    double closed = -1;
    int polls = 0;
};
std::map<std::string, PortTrace> read_trace(const std::string &path);
