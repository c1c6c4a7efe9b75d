#include "link_bench.h"

#include "bench_clock.h"
#include "machine_load.h"
#include "process.h"
#include "stats.h"

#include "link/link_driver.h"
#include "link/link_events.h"
#include "ui/main/Zr57.h"
#include "ui/pattern/led_setup_for_zr57.h"
#include "ui/platform/mask_edit.h"
#include "ui/platform/message_box.h"
#include "ui/service/exchange_log_window.h"
#include "ui/service/frequency_chart_window.h"
#include "ui/service/service_windows.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The idle cases are taken in turns in stretches of about this long.
constexpr double kStretchSeconds = 10;

// Put into the version field before a connect or a read, so that the
// version shown again repaints it; never a version.
const QString kSentinel = QStringLiteral("-");

// What the benchmark reads off the window and its link: the ticks of the
// link's clock, what came of each operation (the link's events), the paint
// of the version field, and the message boxes, which it answers.
class Watch : public QObject, public LinkListener {
public:
    explicit Watch(TMain &main) : main_(main)
    {
        main.Link.add_listener(this);
        connect(&main.Driver, &LinkDriver::ticked, this, [this] {
            if (record_ticks)
                ticks.push_back(BenchClock::now());
        });
        main.MaskEdit_Version->installEventFilter(this);
        set_box_handler([](const BoxRequest &request) {
            return request.buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
        });
    }
    ~Watch() override
    {
        set_box_handler({});
        main_.Link.remove_listener(this);
    }
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

    // Clears the version field so that the next version or settings shown
    // repaint it.
    void arm_version()
    {
        version_set.reset();
        version_painted.reset();
        main_.MaskEdit_Version->QLineEdit::setText(kSentinel);
    }

    bool record_ticks = false;
    std::vector<Moment> ticks;
    std::vector<Moment> polls; // a poll began: its frequency request left
    int poll_replies = 0;      // a reading came
    std::optional<Moment> version_set; // the module's version or settings are shown
    std::optional<Moment> version_painted;
    std::optional<Moment> done;        // a write, reset or store confirmed
    bool disconnected = false;         // the connection ended as asked
    std::optional<std::string> trouble; // what went wrong, if anything

    void link_event(const LinkEvent &event) override
    {
        const Moment now = BenchClock::now();
        switch (event.kind) {
        case LinkEvent::Kind::Started:
            if (event.op == LinkOp::Poll)
                polls.push_back(now);
            break;
        case LinkEvent::Kind::Frequency:
            ++poll_replies;
            break;
        case LinkEvent::Kind::Connected:
        case LinkEvent::Kind::SettingsRead:
            version_set = now;
            break;
        case LinkEvent::Kind::Done:
            done = now;
            break;
        case LinkEvent::Kind::ConnectionEnded:
            if (event.fault == LinkFault::AskedFor)
                disconnected = true;
            else
                trouble = std::string("the connection ended: ") + fault_name(event.fault);
            break;
        case LinkEvent::Kind::Failed:
            trouble = std::string(op_name(event.op)) + " failed: " + fault_name(event.fault);
            break;
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == main_.MaskEdit_Version && event->type() == QEvent::Paint && version_set && !version_painted)
            version_painted = BenchClock::now();
        return false;
    }

private:
    TMain &main_;
};

class Driver {
public:
    Driver(TMain &main, Watch &watch, unsigned seed) : main_(main), watch_(watch), random_(seed) {}

    // Runs the event loop until done() holds.
    void pump_until(const std::function<bool()> &done, int timeout_ms, const char *what) const
    {
        const Moment deadline = BenchClock::now() + std::chrono::milliseconds(timeout_ms);
        while (!done()) {
            check_messages();
            if (BenchClock::now() > deadline)
                throw std::runtime_error(std::string("timed out waiting for ") + what);
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        check_messages();
    }

    void pause_ms(int ms) const
    {
        QObject context;
        bool over = false;
        QTimer::singleShot(ms, Qt::PreciseTimer, &context, [&over] { over = true; });
        pump_until([&over] { return over; }, ms + 5000, "a pause");
    }

    // A random moment of the tick: 0 to 9 ms on.
    void random_pause(int base_ms)
    {
        pause_ms(base_ms + std::uniform_int_distribution<int>(0, 9)(random_));
    }

    // Just after a frequency reply: the next poll is half a second away, so
    // a command given now runs alone.
    void after_poll()
    {
        const int seen = watch_.poll_replies;
        pump_until([&] { return watch_.poll_replies > seen; }, 3000, "a frequency reply");
        random_pause(0);
    }

    bool exposed() const { return main_.windowHandle() && main_.windowHandle()->isExposed(); }

    // From the action until the version field shows what the link read.
    double until_version_shown(QAction *action, const char *what)
    {
        watch_.arm_version();
        const Moment start = BenchClock::now();
        action->trigger();
        const bool paint = exposed();
        pump_until([&] { return watch_.version_set && (!paint || watch_.version_painted); }, 5000, what);
        return ms_between(start, paint ? *watch_.version_painted : *watch_.version_set);
    }

    // From the action until the module has confirmed it (its success
    // message opens then).
    double until_done(QAction *action, const char *what)
    {
        watch_.done.reset();
        const Moment start = BenchClock::now();
        action->trigger();
        pump_until([&] { return watch_.done.has_value(); }, 5000, what);
        return ms_between(start, *watch_.done);
    }

    // Throws if the link has told of a failure.
    void check_messages() const
    {
        if (watch_.trouble)
            throw std::runtime_error("the link said: " + *watch_.trouble);
    }

    void disconnect()
    {
        watch_.disconnected = false;
        main_.Main_menu_discon->trigger();
        pump_until([&] { return watch_.disconnected; }, 5000, "the disconnection");
    }

private:
    TMain &main_;
    Watch &watch_;
    std::mt19937 random_;
};

rusage self_usage()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

// Lateness of each tick against the grid of a timer started at `start`:
// ticks fall due every interval; a tick that comes after its successor was
// due makes the timer start a new grid from that tick, as Qt's timers do.
void tick_lateness(const std::vector<Moment> &ticks, Moment start, IdleFigures &figures)
{
    const auto interval = std::chrono::milliseconds(10);
    Moment due = start + interval;
    for (const Moment tick : ticks) {
        figures.tick_lateness.push_back(ms_between(due, tick));
        due += interval;
        if (due < tick) {
            due = tick + interval;
            ++figures.tick_regrids;
        }
    }
}

// Connected and idle for `seconds`. The link's tick (Timer1 of its driver)
// is restarted so that its grid is known.
IdleFigures idle_stretch(TMain &main, Watch &watch, Driver &drive, double seconds)
{
    IdleFigures figures;
    drive.after_poll();
    watch.polls.clear();
    watch.ticks.clear();
    watch.ticks.reserve(static_cast<std::size_t>(seconds * 100) + 1000);
    const MachineLoad load;
    const rusage before = self_usage();
    const Moment start = BenchClock::now();
    main.Driver.Timer1().start();
    watch.record_ticks = true;
    QEventLoop idle;
    QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &idle, &QEventLoop::quit);
    idle.exec();
    // The watch's event filter read the value set above while the loop ran.
    // cppcheck-suppress redundantAssignment
    watch.record_ticks = false;
    const Moment end = BenchClock::now();
    const rusage after = self_usage();

    figures.seconds = ms_between(start, end) / 1000;
    figures.busy_core_seconds = load.busy_cores() * figures.seconds;
    figures.cpu_seconds = cpu_seconds(after) - cpu_seconds(before);
    for (std::size_t i = 1; i < watch.polls.size(); ++i)
        figures.poll_periods.push_back(ms_between(watch.polls[i - 1], watch.polls[i]));
    if (watch.polls.size() > 1) {
        figures.poll_span_ms = ms_between(watch.polls.front(), watch.polls.back());
        figures.poll_intervals = watch.polls.size() - 1;
    }
    tick_lateness(watch.ticks, start, figures);
    figures.stretch_p99.push_back(summarize(figures.tick_lateness).p99);
    drive.check_messages();
    return figures;
}

} // namespace

void IdleFigures::add(const IdleFigures &other)
{
    poll_periods.insert(poll_periods.end(), other.poll_periods.begin(), other.poll_periods.end());
    poll_span_ms += other.poll_span_ms;
    poll_intervals += other.poll_intervals;
    tick_lateness.insert(tick_lateness.end(), other.tick_lateness.begin(), other.tick_lateness.end());
    tick_regrids += other.tick_regrids;
    stretch_p99.insert(stretch_p99.end(), other.stretch_p99.begin(), other.stretch_p99.end());
    seconds += other.seconds;
    cpu_seconds += other.cpu_seconds;
    busy_core_seconds += other.busy_core_seconds;
}

LinkFigures run_link_bench(const LinkBenchOptions &options)
{
    LinkFigures figures;
    LineProcess sim({options.sim_program});
    std::optional<LineProcess> line;
    if (options.paced_line)
        line.emplace(std::vector<std::string>{options.self_program, "--paced-line", sim.device()});
    qputenv("ZR57_COM1", QByteArray::fromStdString(line ? line->device() : sim.device()));

    Settings_struct settings;
    TMain main(settings);
    TForm1 form;
    main.set_pattern_editor(form);
    form.hide();
    main.show();

    Watch watch(main);
    Driver drive(main, watch, options.seed);
    try {
        drive.pump_until([&] { return drive.exposed(); }, 3000, "the window on screen");
    } catch (const std::runtime_error &) {
        // A platform that never exposes windows: times end at the new text.
    }
    figures.until_painted = drive.exposed();
    figures.paced_line = options.paced_line;

    const MachineLoad exchanges_load;
    for (int i = 0; i < options.repeats; ++i) {
        drive.random_pause(20);
        figures.connect.push_back(drive.until_version_shown(main.MainMenu_connect, "the connection"));
        drive.after_poll();
        figures.read.push_back(drive.until_version_shown(main.N6, "the settings read"));
        drive.after_poll();
        figures.write.push_back(drive.until_done(main.N7, "the settings written"));
        drive.after_poll();
        figures.reset.push_back(drive.until_done(main.N8, "the reset"));
        drive.after_poll();
        figures.store.push_back(drive.until_done(main.N9, "the store"));
        if (i + 1 < options.repeats)
            drive.disconnect();
    }
    figures.exchanges_machine_busy = exchanges_load.busy_cores();
    if (options.repeats <= 0) {
        drive.random_pause(20);
        drive.until_version_shown(main.MainMenu_connect, "the connection");
    }

    if (options.poll_seconds > 0 && !options.service_cases) {
        figures.idle = idle_stretch(main, watch, drive, options.poll_seconds);
    } else if (options.poll_seconds > 0) {
        // The three cases in turns, in stretches of ten seconds, every other
        // round backwards, so that a change in the machine's load falls on
        // all of them alike.
        figures.service_cases = true;
        ServiceWindows &service = *main.Service;
        const int rounds = std::max(2, static_cast<int>(std::lround(options.poll_seconds / kStretchSeconds)));
        const double stretch = options.poll_seconds / rounds;
        auto untapped = [&] {
            service.stop_listening();
            figures.untapped.add(idle_stretch(main, watch, drive, stretch));
            service.listen();
        };
        auto closed = [&] { figures.idle.add(idle_stretch(main, watch, drive, stretch)); };
        auto open = [&] {
            main.Menu_exchange_log->trigger();
            main.Menu_freq_chart->trigger();
            auto shown = [](QWidget *w) { return w->windowHandle() && w->windowHandle()->isExposed(); };
            try {
                drive.pump_until([&] { return shown(service.Exchange_log()) && shown(service.Freq_chart()); }, 3000,
                                 "the «Сервис» windows on screen");
            } catch (const std::runtime_error &) {
                // A platform that never exposes windows: they are open all the same.
            }
            figures.windows_open.add(idle_stretch(main, watch, drive, stretch));
            service.Exchange_log()->hide();
            service.Freq_chart()->hide();
        };
        for (int round = 0; round < rounds; ++round) {
            if (round % 2 == 0) {
                untapped();
                closed();
                open();
            } else {
                open();
                closed();
                untapped();
            }
        }
    }

    drive.disconnect();
    if (line)
        figures.line_cpu_seconds = line->stop();
    figures.sim_cpu_seconds = sim.stop();
    figures.max_rss_kb = self_usage().ru_maxrss;
    return figures;
}
