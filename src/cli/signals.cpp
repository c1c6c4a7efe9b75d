/*
 * Carries signals from the handler to the event loop: on_signal writes the number as one byte into
 * a socket pair, and a notifier on the other end reads it and calls the current handler. The pair
 * and first_signal are shared by the whole process, which is why only one Interruptions may live
 * at a time.
 */
#include "cli/signals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <cstdlib>

#include <sys/socket.h>
#include <unistd.h>

namespace cli {

namespace {

// old_ in signals.h has one slot per entry and is indexed by this list's size, so both must grow
// together.
constexpr std::array<int, 3> ending_signals{SIGINT, SIGTERM, SIGHUP};

int signal_pipe[2] = {-1, -1};
// Not reset anywhere, so signal_taken() still answers after Interruptions is gone.
volatile std::sig_atomic_t first_signal = 0;

// Only what is safe in a signal handler: remember, and wake the loop.
void on_signal(int number)
{
    if (first_signal == 0)
        first_signal = number;
    // write() may change errno while the interrupted code is about to read its own.
    const int saved = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t n = ::write(signal_pipe[1], &byte, 1);
    errno = saved;
}

sigset_t ending_set()
{
    sigset_t set;
    ::sigemptyset(&set);
    for (const int number : ending_signals)
        ::sigaddset(&set, number);
    return set;
}

} // namespace

void ignore_sigpipe()
{
    ::signal(SIGPIPE, SIG_IGN);
}

void end_as_sigpipe_does()
{
    ::signal(SIGPIPE, SIG_DFL);
    // A blocked SIGPIPE would merely stay pending after raise().
    sigset_t pipe;
    ::sigemptyset(&pipe);
    ::sigaddset(&pipe, SIGPIPE);
    ::sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
    ::raise(SIGPIPE);
    // cppcheck-suppress unreachableCode
    std::_Exit(128 + SIGPIPE); // should SIGPIPE not end the program after all
}

int signal_taken()
{
    return first_signal;
}

int status_after(int signal)
{
    // SIGINT (2) gives 130, SIGTERM (15) gives 143.
    return 128 + signal;
}

Interruptions::Interruptions(std::function<void(int signal, int count)> handler) : handler_(std::move(handler))
{
    // Non-blocking on both ends: a full pair must not hang the signal handler, and the read loop
    // below ends when the pair is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signal_pipe) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(signal_pipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char byte = 0;
        while (::read(signal_pipe[0], &byte, 1) == 1) {
            ++count_;
            if (handler_)
                handler_(static_cast<unsigned char>(byte), count_);
        }
    });
    // No SA_RESTART: a write held up by a full pipe returns, so that the
    // signal is not kept waiting behind it.
    struct sigaction action {};
    action.sa_handler = on_signal;
    ::sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < ending_signals.size(); ++i)
        ::sigaction(ending_signals[i], &action, &old_[i]);
}

Interruptions::~Interruptions()
{
    // The old actions come back before the pair is closed, so on_signal cannot write to a closed
    // or reused descriptor.
    for (std::size_t i = 0; i < ending_signals.size(); ++i)
        ::sigaction(ending_signals[i], &old_[i], nullptr);
    notifier_.reset();
    for (int &fd : signal_pipe)
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
}

void Interruptions::set_handler(std::function<void(int signal, int count)> handler)
{
    // count_ runs on across handlers. Do not call this from inside the handler, as the assignment
    // destroys the function being run.
    handler_ = std::move(handler);
}

Signals_held::Signals_held()
{
    const sigset_t set = ending_set();
    ::sigprocmask(SIG_BLOCK, &set, &old_);
}

Signals_held::~Signals_held()
{
    ::sigprocmask(SIG_SETMASK, &old_, nullptr);
}

} // namespace cli
