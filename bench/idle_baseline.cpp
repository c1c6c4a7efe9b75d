/*
 * Measures what share of one core two nearly empty programs use when they only wake every 10 ms.
 * run_idle_baselines starts this program again as a child for each kind, one after the other. In
 * the child, idle_probe_main takes its own CPU and wall time around the idle stretch and report
 * prints them on one line. run_one reads that line through a pipe, so the format in report and the
 * parsing there must change together.
 */
#include "idle_baseline.h"

#include "bench_clock.h"
#include "process.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace {

double own_cpu()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return cpu_seconds(usage);
}

void report(double cpu, Moment from, Moment to)
{
    std::printf("cpu %.6f wall %.6f\n", cpu, ms_between(from, to) / 1000);
    std::fflush(stdout);
}

double run_one(const std::string &self, const char *kind, double seconds)
{
    const Child child = spawn_child({self, "--idle-probe", kind, std::to_string(seconds)}, {}, true);
    // The extra 20 s cover the child's start and the settling second of the qt kind: a 10 s probe
    // may take 30 s to answer.
    const std::optional<std::string> line = read_line(child.out, static_cast<int>(seconds * 1000) + 20000);
    ::close(child.out);
    if (!wait_child(child.pid, 5000))
        stop_child(child.pid, SIGKILL, 1000);
    // No line at all becomes an empty string, so a silent child fails in the same check as a
    // malformed line.
    std::istringstream in(line.value_or(""));
    std::string word1, word2;
    double cpu = 0, wall = 0;
    if (!(in >> word1 >> cpu >> word2 >> wall) || wall <= 0)
        throw std::runtime_error(std::string("the ") + kind + " idle probe gave no figure");
    return 100.0 * cpu / wall;
}

} // namespace

int idle_probe_main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    const std::string kind = argv[2];
    const double seconds = std::stod(argv[3]);
    if (kind == "sleep") {
        const double before = own_cpu();
        const Moment start = BenchClock::now();
        timespec due{};
        clock_gettime(CLOCK_MONOTONIC, &due);
        const long ticks = static_cast<long>(seconds * 100);
        for (long i = 0; i < ticks; ++i) {
            // The due time moves in absolute steps, so one late wake does not shift the later
            // ones. From 995,000,000 ns the step gives 1,005,000,000, carried over as 5,000,000 ns
            // of the next second.
            due.tv_nsec += 10'000'000;
            if (due.tv_nsec >= 1'000'000'000) {
                due.tv_nsec -= 1'000'000'000;
                ++due.tv_sec;
            }
            // clock_nanosleep returns its error instead of setting errno; with an absolute due
            // time the same call can simply be repeated after a signal.
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
            }
        }
        report(own_cpu() - before, start, BenchClock::now());
        return 0;
    }
    if (kind == "qt") {
        QApplication app(argc, argv);
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, &tick, [] {});
        tick.start();
        // The loop runs for a second before the first reading, which keeps start-up work out of
        // the figure.
        QEventLoop settle;
        QTimer::singleShot(1000, &settle, &QEventLoop::quit);
        settle.exec();
        const double before = own_cpu();
        const Moment start = BenchClock::now();
        QEventLoop idle;
        QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &idle, &QEventLoop::quit);
        idle.exec();
        report(own_cpu() - before, start, BenchClock::now());
        return 0;
    }
    return 2;
}

IdleBaseline run_idle_baselines(const std::string &self, double seconds)
{
    IdleBaseline b;
    b.sleep_percent = run_one(self, "sleep", seconds);
    b.qt_percent = run_one(self, "qt", seconds);
    return b;
}
