/*
 * Starts child processes, reads a line from them and collects their exit status and resource use,
 * with a time limit on reading and on waiting. LineProcess builds on the free functions: it spawns
 * with stdout captured, takes the first line as the device name, and later stops the child and
 * keeps its CPU time. A child is reaped once, by wait_child or stop_child; after that its pid must
 * not be signalled, since the system may reuse it.
 */
#include "process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h> // environ, with the GNU extensions g++ turns on

namespace {

// Copies the current environment into a map and applies the changes in order, so a later change to
// the same name wins. Entries split at the first '=': "A=b=c" gives the name A and the value
// "b=c".
std::vector<std::string> environment_with(const EnvChanges &changes)
{
    std::map<std::string, std::string> vars;
    for (char **e = environ; *e; ++e) {
        const std::string entry(*e);
        const auto eq = entry.find('=');
        if (eq != std::string::npos)
            vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto &[name, value] : changes) {
        if (value)
            vars[name] = *value;
        else
            vars.erase(name);
    }
    std::vector<std::string> out;
    out.reserve(vars.size());
    for (const auto &[name, value] : vars)
        out.emplace_back(name).append(1, '=').append(value);
    return out;
}

// The result points into the given strings, which must outlive it and stay unmodified. The extra
// slot holds the null pointer that ends an argument or environment array.
std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> out(strings.size() + 1, nullptr);
    std::transform(strings.begin(), strings.end(), out.begin(), [](std::string &s) { return s.data(); });
    return out;
}

} // namespace

// argv must not be empty. The path is used as given, without a search of PATH. With capture_stdout
// the caller owns the returned descriptor and has to close it.
Child spawn_child(const std::vector<std::string> &argv, const EnvChanges &env, bool capture_stdout)
{
    std::vector<std::string> args = argv;
    std::vector<std::string> vars = environment_with(env);
    std::vector<char *> arg_ptrs = pointers(args);
    std::vector<char *> env_ptrs = pointers(vars);

    int pipe_fds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (capture_stdout) {
        // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 puts on its
        // stdout does not carry the flag and survives.
        if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    }
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, arg_ptrs[0], &actions, nullptr, arg_ptrs.data(), env_ptrs.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its write end, or a reader would never see end of file when the child
    // exits.
    if (capture_stdout)
        ::close(pipe_fds[1]);
    // posix_spawn returns the error number itself, so rc is used here and not errno.
    if (rc != 0) {
        if (capture_stdout)
            ::close(pipe_fds[0]);
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    }
    return {pid, capture_stdout ? pipe_fds[0] : -1};
}

std::optional<std::string> read_line(int fd, int timeout_ms)
{
    using Clock = std::chrono::steady_clock;
    // The deadline covers the whole line, so a child that sends bytes slowly cannot stretch it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    std::string line;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        pollfd pfd{fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        // Reading single bytes leaves whatever follows the newline in the pipe for the next
        // reader.
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        // At end of file a partial line is dropped, even if characters had arrived.
        if (n <= 0)
            return std::nullopt;
        if (c == '\n')
            return line;
        line += c;
    }
}

std::optional<ChildEnd> wait_child(pid_t pid, int timeout_ms)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        ChildEnd end;
        // WNOHANG makes this a poll, repeated every 2 ms. It comes before the deadline test, so a
        // timeout of 0 still checks once.
        const pid_t r = ::wait4(pid, &end.status, WNOHANG, &end.usage);
        if (r == pid)
            return end;
        if (r < 0 && errno != EINTR)
            return ChildEnd{};
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

ChildEnd stop_child(pid_t pid, int signal, int timeout_ms)
{
    ::kill(pid, signal);
    if (auto end = wait_child(pid, timeout_ms))
        return *end;
    ::kill(pid, SIGKILL);
    // SIGKILL cannot be caught or ignored, so this wait needs no time limit.
    ChildEnd end;
    ::wait4(pid, &end.status, 0, &end.usage);
    return end;
}

double cpu_seconds(const rusage &usage)
{
    auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

LineProcess::LineProcess(const std::vector<std::string> &argv)
{
    const Child child = spawn_child(argv, {}, true);
    pid_ = child.pid;
    const std::optional<std::string> line = read_line(child.out, 5000);
    ::close(child.out);
    // A constructor that throws gets no destructor call, so the child is stopped here by hand.
    if (!line || line->empty()) {
        stop();
        throw std::runtime_error(argv[0] + " did not name its pseudo-terminal");
    }
    device_ = *line;
}

// Can be called repeatedly: the first call reaps the child and clears pid_, later ones, such as
// the destructor's, return the stored time. It may block for 3 s before the child is killed.
double LineProcess::stop()
{
    if (pid_ > 0) {
        cpu_ = cpu_seconds(stop_child(pid_, SIGTERM, 3000).usage);
        pid_ = -1;
    }
    return cpu_;
}
