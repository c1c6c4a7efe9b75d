/*
 * Measures start-up in two ways. run_startup_probes starts a child that goes through the start
 * sequence itself, notes a moment after each stage and prints them as one line, which the parent
 * turns into times since its own start. run_program_starts launches a separate program and watches
 * the display for its window from outside, then closes it and records how it ended. Both start a
 * fresh process for each run and pause 200 ms between runs. The probe's numbers only make sense if
 * BenchClock has the same origin in parent and child.
 */
#include "startup_bench.h"

#include "bench_clock.h"
#include "machine_load.h"
#include "process.h"
#ifdef ZR57_BENCH_XCB
#include "x_screen.h"
#endif

#include "ui/main/Zr57.h"
#include "ui/main/app_setup.h"
#include "ui/pattern/led_setup_for_zr57.h"
#include "ui/platform/guarded_application.h"
#include "ui/platform/quit_on_close.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <cstdio>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {

// The children draw on the display, whatever platform the benchmark itself
// was given.
const EnvChanges kOnTheDisplay = {{"QT_QPA_PLATFORM", std::nullopt}};

// Notes the first expose of the main window and the first paint of it or of
// any of its widgets; once the event loop is back after that paint, the
// first frame has been drawn and handed to the display, and the probe ends.
class FirstPaint : public QObject {
public:
    // While this is null the filter ignores all events, so it can be installed before the window
    // exists.
    QWidget *window = nullptr;
    std::optional<Moment> exposed, first_paint, painted;

protected:
    // Installed on the application, it sees events before their receivers do. It returns false on
    // every path, so none is swallowed.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!window)
            return false;
        if (event->type() == QEvent::Expose && !exposed && watched == window->windowHandle()) {
            exposed = BenchClock::now();
        } else if (event->type() == QEvent::Paint && !first_paint && watched->isWidgetType()
                   && static_cast<QWidget *>(watched)->window() == window) {
            // The widget has not handled the event yet, so this marks the start of painting. The
            // zero timer fires only after control returns to the event loop, which puts painted
            // after the drawing.
            first_paint = BenchClock::now();
            QTimer::singleShot(0, this, [this] {
                painted = BenchClock::now();
                QCoreApplication::quit();
            });
        }
        return false;
    }
};

} // namespace

int startup_probe_main(int argc, char **argv)
{
    // Moments of the start, in order; the parent subtracts its own start.
    std::vector<std::pair<const char *, Moment>> moments{{"main", BenchClock::now()}};
    // Declared outside the block so that its moments can still be read after the application and
    // its windows are destroyed.
    FirstPaint watch;
    {
        // As in src/app/main.cpp, in the same order.
        GuardedApplication app(argc, argv);
        moments.emplace_back("application", BenchClock::now());
        app.installEventFilter(&watch);
        set_up_application(app);
        moments.emplace_back("set_up", BenchClock::now());

        Settings_struct settings;
        TMain Main(settings);
        moments.emplace_back("main_window", BenchClock::now());
        TForm1 Form1;
        Main.set_pattern_editor(Form1);
        moments.emplace_back("editor", BenchClock::now());

        QuitOnClose quit_on_close;
        Main.installEventFilter(&quit_on_close);
        // Set before show(), so that no expose or paint that show() leads to is missed.
        watch.window = &Main;
        Main.show();
        moments.emplace_back("shown", BenchClock::now());
        // Ends the loop if nothing is ever painted. The probe then returns 1 without printing, and
        // the parent, which waits up to 15 s, finds no line and throws.
        QTimer::singleShot(10000, &app, &QCoreApplication::quit);
        QApplication::exec();
        // The watch's event filter read the value set above while the loop ran.
        // cppcheck-suppress redundantAssignment
        watch.window = nullptr;
        app.removeEventFilter(&watch);
    }
    if (!watch.painted)
        return 1;
    // If the first paint came without an expose being noted, its time stands in, so the line has
    // the same fields in each successful run.
    moments.emplace_back("exposed", watch.exposed.value_or(*watch.first_paint));
    moments.emplace_back("first_paint", *watch.first_paint);
    moments.emplace_back("painted", *watch.painted);
    std::printf("probe");
    for (const auto &[name, at] : moments)
        std::printf(" %s=%lld", name, static_cast<long long>(to_ns(at)));
    std::printf("\n");
    std::fflush(stdout);
    return 0;
}

// A failed probe throws, and the results of earlier runs are lost with it.
std::vector<ProbeRun> run_startup_probes(const std::string &self, int runs)
{
    std::vector<ProbeRun> out;
    for (int i = 0; i < runs; ++i) {
        const MachineLoad load;
        const Moment start = BenchClock::now();
        const Child child = spawn_child({self, "--startup-probe"}, kOnTheDisplay, true);
        // A child that exits without printing closes the pipe, so this returns at once and does
        // not sit out the 15 s.
        const std::optional<std::string> line = read_line(child.out, 15000);
        const double busy = load.busy_cores();
        ::close(child.out);
        // The line is printed after the windows are torn down, so little is left to wait for. The
        // child is reaped, by force if needed, before its output is judged, so the throw below
        // leaves no process behind.
        const std::optional<ChildEnd> end = wait_child(child.pid, 5000);
        const ChildEnd ended = end ? *end : stop_child(child.pid, SIGKILL, 1000);
        std::istringstream in(line.value_or(""));
        std::string word;
        in >> word;
        // No line at all becomes an empty string, which leaves word empty and fails here too.
        if (word != "probe")
            throw std::runtime_error("the start-up probe did not paint its window");
        ProbeRun run;
        run.machine_busy = busy;
        while (in >> word) {
            // For "main=5000000" eq is 4: the name is "main" and the rest is parsed as 5000000 ns.
            // A word without '=' is skipped.
            const auto eq = word.find('=');
            if (eq == std::string::npos)
                continue;
            run.moments.emplace_back(word.substr(0, eq),
                                     ms_between(start, from_ns(std::stoll(word.substr(eq + 1)))));
        }
        run.max_rss_kb = ended.usage.ru_maxrss;
        out.push_back(run);
        // Let the display settle before the next start.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return out;
}

#ifdef ZR57_BENCH_XCB

bool can_watch_display()
{
    return true;
}

// Throws as soon as one run shows no window, after killing that child. hold_ms is how long the
// window stays open once painted; peak memory covers that time too.
std::vector<ProgramRun> run_program_starts(const std::string &program, int runs, int hold_ms)
{
    XScreen screen;
    std::vector<ProgramRun> out;
    for (int i = 0; i < runs; ++i) {
        // Taken anew before each start, ahead of the spawn, so it cannot include the new program's
        // window.
        screen.take_snapshot();
        const MachineLoad load;
        const Moment start = BenchClock::now();
        const Child child = spawn_child({program}, kOnTheDisplay, false);
        const XScreen::Seen seen = screen.watch_for_window(child.pid, 15000);
        const double busy = load.busy_cores();
        if (!seen.mapped || !seen.painted) {
            stop_child(child.pid, SIGKILL, 1000);
            throw std::runtime_error("the program's window did not appear on the display");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
        // The window is closed, not the process signalled, so the program goes through its own
        // exit and its status says something.
        screen.close_window(seen.window);
        std::optional<ChildEnd> end = wait_child(child.pid, 5000);
        // Decided before any kill: a program still running after 5 s, ended by a signal or
        // returning nonzero does not count as clean. WEXITSTATUS has a meaning only when WIFEXITED
        // holds.
        const bool clean = end && WIFEXITED(end->status) && WEXITSTATUS(end->status) == 0;
        if (!end)
            end = stop_child(child.pid, SIGKILL, 1000);
        ProgramRun run;
        run.mapped = ms_between(start, *seen.mapped);
        run.painted = ms_between(start, *seen.painted);
        run.max_rss_kb = end->usage.ru_maxrss;
        run.closed_cleanly = clean;
        run.machine_busy = busy;
        out.push_back(run);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return out;
}

#else

bool can_watch_display()
{
    return false;
}

// Without the display watcher this only throws, so callers should ask can_watch_display() first.
std::vector<ProgramRun> run_program_starts(const std::string &, int, int)
{
    throw std::runtime_error("built without libxcb: cannot watch the display");
}

#endif
