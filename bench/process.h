// Child processes of the benchmark: the adapter simulator, the start-up
// probe and the real program.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Environment changes for a child: a value sets the variable, none removes it.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct Child {
    pid_t pid = -1;
    int out = -1; // read end of the child's stdout, or -1 when not captured
};

// Starts argv[0] (a path) with the arguments that follow it. Throws
// std::runtime_error when it cannot be started.
Child spawn_child(const std::vector<std::string> &argv, const EnvChanges &env, bool capture_stdout);

// Reads one line (without its newline) from fd, waiting at most timeout_ms.
// Empty when nothing came in time or the other end closed first.
std::optional<std::string> read_line(int fd, int timeout_ms);

struct ChildEnd {
    int status = 0;  // as waitpid gives it
    rusage usage{};  // the child's own CPU time and peak memory
};

// Waits for the child to end, at most timeout_ms; empty if it is still running.
std::optional<ChildEnd> wait_child(pid_t pid, int timeout_ms);

// Sends `signal` and waits; a child still there after timeout_ms is killed.
ChildEnd stop_child(pid_t pid, int signal, int timeout_ms);

double cpu_seconds(const rusage &usage);

// A child process that serves a pseudo-terminal and names it on its first
// line of stdout (ux40-sim, the paced line), for as long as this object lives.
// Throws std::runtime_error when it names none within 5 s.
class LineProcess {
public:
    explicit LineProcess(const std::vector<std::string> &argv);
    ~LineProcess() { stop(); }
    LineProcess(const LineProcess &) = delete;
    LineProcess &operator=(const LineProcess &) = delete;

    const std::string &device() const { return device_; }

    // Ends it; returns the CPU time it used.
    double stop();

private:
    pid_t pid_ = -1;
    std::string device_;
    double cpu_ = 0;
};
