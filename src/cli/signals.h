// The signals that end zr57ctl: Ctrl+C (SIGINT), SIGTERM and SIGHUP. They
// are taken on the event loop, so that every port can be ended as
// «Отключить» ends it; a second one ends every port at once. SIGPIPE is
// ignored for the whole run (output.h).
#pragma once

#include <QObject>

#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace cli {

// Ignores SIGPIPE for the rest of the run: a reader that went away shows as
// EPIPE on the write.
void ignore_sigpipe();

// Ends the program as SIGPIPE ends a program; its status is that of a
// program ended by SIGPIPE.
[[noreturn]] void end_as_sigpipe_does();

// The first of SIGINT, SIGTERM and SIGHUP that arrived while Interruptions
// were taken, 0 for none. Safe to ask at any moment.
int signal_taken();

// While it lives, SIGINT, SIGTERM and SIGHUP do not end the program: each is
// handed to `handler` on the event loop with the number of such signals so
// far (1 for the first). Not nested.
class Interruptions {
public:
    explicit Interruptions(std::function<void(int signal, int count)> handler);
    ~Interruptions();
    Interruptions(const Interruptions &) = delete;
    Interruptions &operator=(const Interruptions &) = delete;

    // A new handler for the signals still to come.
    void set_handler(std::function<void(int signal, int count)> handler);

private:
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void(int signal, int count)> handler_;
    int count_ = 0;
    struct sigaction old_[3]{};
};

// While it lives, SIGINT, SIGTERM and SIGHUP wait: a file being written is
// completed (or removed) before any of them is taken.
class Signals_held {
public:
    Signals_held();
    ~Signals_held();
    Signals_held(const Signals_held &) = delete;
    Signals_held &operator=(const Signals_held &) = delete;

private:
    sigset_t old_{};
};

// 128 + the signal: the status of a run that a signal ended.
int status_after(int signal);

} // namespace cli
