// zr57-bench: how fast the tool talks to the module, how steady its tick
// is, what it costs at rest, how soon its window appears and how much memory
// it takes. Runs the real window, link, serial port and timer against the
// ux40-sim program, and the real zr57 program on the X display. Not a test:
// it prints figures and verdicts and is run by hand (bench/run).
#include "cli_bench.h"
#include "line_bench.h"
#include "idle_baseline.h"
#include "link_bench.h"
#include "paced_line.h"
#include "startup_bench.h"
#include "stats.h"
#include "tick_model.h"

#include "ui/main/app_setup.h"

#include <QApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// What the command line decides, with the defaults that hold when an option is absent. The nested
// option sets are handed on to the bench they belong to, and the flags ending in _part choose
// which benches run at all. parse() fills in the paths of the simulator and zr57ctl; self_program
// is set later, in main().
struct Options {
    LinkBenchOptions link;
    int startup_runs = 10;
    double baseline_seconds = 20;
    int hold_ms = 500;
    std::string program = ZR57_PROGRAM;
    CliBenchOptions cli;
    LineBenchOptions line;
    bool line_part = true;
    bool link_part = true;
    bool startup_part = true;
    bool cli_part = true;
    // Off unless --network is given, unlike the other parts, because it needs ser2net installed on
    // the machine.
    bool network_part = false;
    int network_repeats = 10;
};

// Goes to stdout for --help and to stderr after a bad option. The defaults quoted here are plain
// text, so a default changed in Options or in a bench's own options has to be changed here by
// hand.
const char kUsage[] =
    "usage: zr57-bench [options]\n"
    "  --repeats N        connect/read/write/reset/store cycles (default 20)\n"
    "  --poll-seconds S   connected and idle: poll period, tick, CPU (default 60);\n"
    "                     the same again without the trace's listeners and with\n"
    "                     the «Сервис» windows open, all in turns\n"
    "  --closed-only      connected and idle only as the tool starts (windows closed)\n"
    "  --startup-runs N   starts of the probe and of the real program (default 10)\n"
    "  --baseline-seconds S  CPU of waking every 10 ms without the tool (default 20)\n"
    "  --hold-ms MS       how long each started program stays open (default 500)\n"
    "  --seed N           seed of the random moments of the commands (default 57)\n"
    "  --sim PATH         the ux40-sim program (default: the one built with this)\n"
    "  --program PATH     the zr57 program (default: the one built with this)\n"
    "  --direct           the tool on the simulator's own pseudo-terminal: its\n"
    "                     requests arrive at once instead of at 19200 bit/s\n"
    "  --no-link          skip the link figures\n"
    "  --no-startup       skip the start-up figures\n"
    "  --cli-repeats N    zr57ctl write --verify runs on 1, 4 and 8 ports (default 10)\n"
    "  --no-cli           skip the zr57ctl figures\n"
    "  --line-repeats N   zr57ctl on a production line: runs with and without\n"
    "                     --plan and --report on 8 ports, and write --verify on\n"
    "                     1, 64 and 256 ports of one ux40-sim --lines (default 10)\n"
    "  --no-line          skip the production line figures\n"
    "  --network N        zr57ctl write --verify on 1 and 8 ports directly, through\n"
    "                     ser2net by raw TCP and by RFC 2217, N runs each (needs\n"
    "                     /usr/sbin/ser2net)\n"
    "Needs an X display for the start-up figures (run it under xvfb-run -a).\n";

// Reads the options from left to right, so a later one overrides an earlier one. Returns nothing
// as soon as --help or -h is met and leaves the rest unread. Throws for an unknown option or a
// missing value, and lets the exceptions of std::stoi and its relatives through. main() answers an
// exception with the usage text and status 2, an empty result with the usage text and status 0.
std::optional<Options> parse(int argc, char **argv)
{
    Options o;
    // The simulator's path is held three times, once for each bench that starts it; --sim below
    // replaces all three with one value.
    o.link.sim_program = UX40_SIM_PROGRAM;
    o.cli.ctl_program = ZR57CTL_PROGRAM;
    o.cli.sim_program = UX40_SIM_PROGRAM;
    o.line.ctl_program = ZR57CTL_PROGRAM;
    o.line.sim_program = UX40_SIM_PROGRAM;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after the current one and moves i onto it, so the loop's own ++i then
        // steps past it. With --repeats 5 as the first option, i goes from 1 to 2 here and to 3 in
        // the loop. It must be called just once per option, since each call uses up an argument.
        // With nothing left, as after a lone --seed, it throws instead of reading beyond the
        // arguments.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--repeats")
            o.link.repeats = std::stoi(value());
        else if (arg == "--poll-seconds")
            o.link.poll_seconds = std::stod(value());
        else if (arg == "--startup-runs")
            o.startup_runs = std::stoi(value());
        else if (arg == "--baseline-seconds")
            o.baseline_seconds = std::stod(value());
        else if (arg == "--hold-ms")
            o.hold_ms = std::stoi(value());
        else if (arg == "--seed")
            o.link.seed = static_cast<unsigned>(std::stoul(value()));
        else if (arg == "--sim")
            o.link.sim_program = o.cli.sim_program = o.line.sim_program = value();
        else if (arg == "--program")
            o.program = value();
        else if (arg == "--closed-only")
            o.link.service_cases = false;
        else if (arg == "--direct")
            o.link.paced_line = false;
        else if (arg == "--no-link")
            o.link_part = false;
        else if (arg == "--no-startup")
            o.startup_part = false;
        else if (arg == "--cli-repeats")
            o.cli.repeats = std::stoi(value());
        else if (arg == "--no-cli")
            o.cli_part = false;
        else if (arg == "--line-repeats")
            o.line.repeats = std::stoi(value());
        else if (arg == "--no-line")
            o.line_part = false;
        else if (arg == "--network") {
            // The option both switches the part on and takes its number of runs, so it cannot be
            // given without one.
            o.network_part = true;
            o.network_repeats = std::stoi(value());
        }
        else if (arg == "--help" || arg == "-h")
            return std::nullopt;
        else
            throw std::invalid_argument("unknown option " + arg);
    }
    return o;
}

// The three load averages as the kernel prints them, kept as text because they are only shown. If
// the file cannot be read the strings stay empty and the result is just the two spaces.
std::string load_average()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The running executable's path, taken from the kernel rather than from argv[0], which may be a
// bare name found through PATH. The path is handed to the benches so that they can start this same
// program in its helper roles.
std::string self_path()
{
    char path[4096];
    // readlink does not end the text with a zero byte, so the length it returns must bound the
    // string built below.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        throw std::runtime_error("cannot find this program's path");
    return std::string(path, static_cast<std::size_t>(n));
}

// One user operation as a chain of requests and replies, together with the times measured for it.
// times points into the LinkFigures given to chains(), so a Chain must not outlive that object.
struct Chain {
    const char *name;
    std::vector<Exchange> exchanges;
    const std::vector<double> *times;

    int bytes() const { return exchange_bytes(exchanges); }
    // The least time the line itself needs: the bytes of all requests and replies at line speed,
    // plus one silence for each reply. Connect has 29 bytes in 4 exchanges, which at 0.521 ms a
    // byte is about 15.1 ms plus four silences. Write has 48 bytes in a single exchange, so about
    // 25.0 ms plus one silence.
    double floor(double silence) const
    {
        return bytes() * kByteMs + static_cast<double>(exchanges.size()) * silence;
    }
    // What the 10 ms tick makes of it against ux40-sim, on average: the
    // command waits for the next tick (5 ms on average); each request leaves
    // on a tick, its reply ends within some later tick interval, and the
    // reply is taken on the fourth tick after its last byte. `paced`: the
    // request takes its line time too.
    // What the 10 ms tick makes of it against ux40-sim, on average: the
    // command waits for the next tick (5 ms on average), then the exchanges.
    double tick_model(bool paced) const { return kTickMs / 2 + chained_exchanges_ms(exchanges, paced); }
};

// Ties each operation's measured times to its exchanges, written as request bytes, then reply
// bytes. The floors and the tick model are computed from these numbers, so they must follow the
// protocol if it changes. A read reply is its data plus 4 bytes, 16 giving 20 and 8 giving 12; the
// write request is the 40-byte image plus 5.
std::vector<Chain> chains(const LinkFigures &f)
{
    return {
        // mode 28, mode 20, look for the module, version
        {"connect", {{3, 3}, {3, 3}, {3, 3}, {5, 6}}, &f.connect},
        // the image in three reads: 16, 16 and 8 bytes
        {"read", {{5, 20}, {5, 20}, {5, 12}}, &f.read},
        // the 40-byte image in one write
        {"write", {{45, 3}}, &f.write},
        {"reset", {{6, 3}}, &f.reset},
        {"store", {{6, 3}}, &f.store},
    };
}

struct Verdict {
    std::string target;
    std::string figure;
    bool met;
};

// Filled by the report functions in the order they run and printed by main() after the last of
// them. Nothing clears it, so a report called twice would list its targets twice.
std::vector<Verdict> verdicts;

void verdict(const std::string &target, const std::string &figure, bool met)
{
    verdicts.push_back({target, figure, met});
}

// Formats a single number; longer texts are joined from several calls. fmt must therefore hold
// exactly one conversion for a double, with a literal percent sign doubled. Text beyond 63
// characters is cut off.
std::string format(const char *fmt, double a)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a);
    return buf;
}

// The «Сервис» windows against the closed case, taken in turns in the same
// run; and the trace's listeners against none.
void report_service_cases(const LinkFigures &f)
{
    // The order is relied on below: row() prints the values by position under the headings
    // untapped, closed and open, and its ratio divides the third by the second.
    const IdleFigures *cases[] = {&f.untapped, &f.idle, &f.windows_open};
    std::printf("\nThe same, in turns: %.1f s without the trace's listeners (no exchange log or chart recording),"
                " %.1f s as above (both recording, windows closed), %.1f s with both «Сервис» windows open\n",
                f.untapped.seconds, f.idle.seconds, f.windows_open.seconds);
    std::printf("%-34s %10s %10s %10s %12s\n", "", "untapped", "closed", "open", "open/closed");
    // figure picks one number out of a case and is applied to all three, so the columns of a row
    // are computed alike. A closed value of 0 prints the ratio as 0 instead of dividing by it.
    auto row = [&](const char *name, auto figure) {
        double v[3];
        for (int i = 0; i < 3; ++i)
            v[i] = figure(*cases[i]);
        std::printf("%-34s %10.3f %10.3f %10.3f %12.2f\n", name, v[0], v[1], v[2], v[1] != 0 ? v[2] / v[1] : 0.0);
    };
    row("poll period median, ms", [](const IdleFigures &c) { return summarize(c.poll_periods).median; });
    // The summed spans over the summed intervals. Spans are measured inside each stretch, so the
    // time given to the other cases in between does not lengthen the mean.
    row("poll period mean, ms", [](const IdleFigures &c) { return c.poll_mean_period(); });
    row("poll period max, ms", [](const IdleFigures &c) { return summarize(c.poll_periods).max; });
    row("tick lateness median, ms", [](const IdleFigures &c) { return summarize(c.tick_lateness).median; });
    row("tick lateness p99, ms", [](const IdleFigures &c) { return summarize(c.tick_lateness).p99; });
    row("tick lateness max, ms", [](const IdleFigures &c) { return summarize(c.tick_lateness).max; });
    row("CPU, % of one core", [](const IdleFigures &c) { return c.cpu_percent(); });
    row("machine busy meanwhile, cores", [](const IdleFigures &c) { return c.machine_busy(); });
    auto stretches = [](const IdleFigures &c) {
        std::string out;
        for (const double p99 : c.stretch_p99)
            out += format(" %.3f", p99);
        return out;
    };
    std::printf("tick lateness p99 of each stretch, ms: untapped%s; closed%s; open%s\n", stretches(f.untapped).c_str(),
                stretches(f.idle).c_str(), stretches(f.windows_open).c_str());
    // Both are differences in percentage points, not relative changes: closed at 0.300 % and
    // untapped at 0.250 % print +0.050 %. The sign is always shown, since noise can make a
    // difference negative.
    std::printf("CPU of recording (closed - untapped): %+.3f %% of one core;"
                " of the open windows (open - closed): %+.3f %%\n",
                f.idle.cpu_percent() - f.untapped.cpu_percent(), f.windows_open.cpu_percent() - f.idle.cpu_percent());

    // The tick's p99 moves between stretches of one case as the machine's
    // load does; the open windows count as keeping the closed figure when
    // they stay within the spread seen without them.
    double spread = 0;
    // The widest range of stretch p99s found within one case. Untapped stretches of 0.10 and 0.16
    // ms and closed ones of 0.12 and 0.15 ms give ranges of 0.06 and 0.03, so the spread is 0.06
    // ms. The open case is left out, or its own unsteadiness would widen the allowance it is
    // judged by. With one stretch a case the spread is 0.
    for (const IdleFigures *c : {&f.untapped, &f.idle})
        if (!c->stretch_p99.empty())
            spread = std::max(spread, *std::max_element(c->stretch_p99.begin(), c->stretch_p99.end())
                                          - *std::min_element(c->stretch_p99.begin(), c->stretch_p99.end()));
    // These p99s are over the ticks of all stretches of a case together, unlike the spread, which
    // compares single stretches. With a closed p99 of 0.14 ms and a spread of 0.06 ms, an open p99
    // of up to 0.20 ms meets the target.
    const Summary closed = summarize(f.idle.tick_lateness);
    const Summary open = summarize(f.windows_open.tick_lateness);
    verdict("windows open: tick lateness p99 within the closed case's",
            format("p99 %.3f ms", open.p99) + format(" against %.3f ms", closed.p99)
                + format(" (%.2f x;", closed.p99 > 0 ? open.p99 / closed.p99 : 0.0)
                + format(" spread between stretches %.3f ms)", spread),
            open.p99 <= closed.p99 + spread);
    // The median and the mean must each stay within 5.1 ms of the closed case, which is 1 % of the
    // 510 ms period, in either direction: polling faster with the windows open misses the target
    // just as polling slower does.
    const double open_mean = f.windows_open.poll_mean_period(), closed_mean = f.idle.poll_mean_period();
    const double open_median = summarize(f.windows_open.poll_periods).median;
    const double closed_median = summarize(f.idle.poll_periods).median;
    verdict("windows open: poll period within the closed case's",
            format("median %.2f", open_median) + format(" against %.2f ms", closed_median)
                + format(", mean %.3f", open_mean) + format(" against %.3f ms", closed_mean),
            std::fabs(open_median - closed_median) <= 5.1 && std::fabs(open_mean - closed_mean) <= 5.1);
    // A limit of half a percentage point, not of a relative rise. Open windows that happen to cost
    // less than closed ones give a negative rise and pass.
    const double rise = f.windows_open.cpu_percent() - f.idle.cpu_percent();
    verdict("windows open: CPU rise at most 0.5 % of one core", format("%+.3f %%", rise), rise <= 0.5);
}

// Prints the operations, then the idle stretch, then the «Сервис» cases, adding verdicts on the
// way. An operation without samples and an idle case without periods are passed over together with
// their verdicts, so a target missing from the final list was not judged. baseline is empty when
// it was not measured, and its line is then left out.
void report_link(const LinkFigures &f, const std::optional<IdleBaseline> &baseline)
{
    std::printf("\nExchanges over %s, ms from the menu action until %s / the module's confirmation (write, reset, store)\n",
                f.paced_line ? "the paced line (requests at 19200 bit/s)"
                             : "the simulator's pseudo-terminal (requests arrive at once)",
                f.until_painted ? "the version field is painted (connect, read)"
                                 : "the link has shown the version (connect, read)");
    std::printf("the whole machine meanwhile: %.2f busy cores (every process, these included)\n",
                f.exchanges_machine_busy);
    std::printf("floor: 0.521 ms a byte (request and reply of every exchange) + %g ms silence a reply;"
                " floor40: with %g ms;\nmodel: what the 10 ms tick allows on average: 5 ms to the first tick, then for each"
                " exchange its reply's end rounded up to a tick, plus 30 ms\n",
                kSilenceMs, kLongSilenceMs);
    std::printf("%-8s %4s %4s %7s %7s %7s %7s %7s %7s %6s %7s %6s %7s %6s\n", "", "runs", "exch", "median", "p10",
                "p90", "min", "max", "floor", "ratio", "floor40", "ratio", "model", "ratio");
    for (const Chain &c : chains(f)) {
        const Summary s = summarize(*c.times);
        if (s.count == 0)
            continue;
        // The two floors share the same bytes and differ only in the silence counted for each
        // reply. The verdict is taken from the first; the second and the model are shown beside it
        // for comparison.
        const double floor = c.floor(kSilenceMs);
        const double floor40 = c.floor(kLongSilenceMs);
        // The model follows the line that was used: with --direct the requests take no line time
        // and are left out of it. The floors count the request bytes in both modes.
        const double model = c.tick_model(f.paced_line);
        std::printf("%-8s %4zu %4zu %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f %6.2f %7.1f %6.2f %7.1f %6.2f\n", c.name,
                    s.count, c.exchanges.size(), s.median, s.p10, s.p90, s.min, s.max, floor, s.median / floor,
                    floor40, s.median / floor40, model, s.median / model);
        // Only the median is held to the limit: a floor of 40 ms allows a median of up to 44 ms,
        // whatever the slowest run took.
        verdict(std::string(c.name) + ": median within 1.1 x floor",
                format("%.2f x floor", s.median / floor) + format(" (%.2f x floor40", s.median / floor40)
                    + format(", %.2f x model)", s.median / model),
                s.median <= 1.1 * floor);
    }

    const IdleFigures &idle = f.idle;
    if (!idle.poll_periods.empty()) {
        const Summary p = summarize(idle.poll_periods);
        std::printf("\nConnected and idle for %.1f s%s; the whole machine meanwhile: %.2f busy cores"
                    " (every process, the tool, ux40-sim and the paced line included)\n",
                    idle.seconds, f.service_cases ? " (in stretches taken in turns with the cases below)" : "",
                    idle.machine_busy());
        std::printf("poll period, ms (%zu periods): median %.2f  p10 %.2f  p90 %.2f  min %.2f  max %.2f  mean %.3f\n",
                    p.count, p.median, p.p10, p.p90, p.min, p.max, idle.poll_mean_period());
        // Both figures must lie between about 504.9 and 515.1 ms. They see different things: a few
        // very long periods leave the median where it is but pull the mean up, while a mean can
        // look right although typical periods are off.
        const bool in_band = std::fabs(p.median - 510) <= 5.1 && std::fabs(idle.poll_mean_period() - 510) <= 5.1;
        verdict("poll period within 1 % of 510 ms (median and mean)",
                format("median %.2f ms", p.median) + format(", mean %.3f ms", idle.poll_mean_period()), in_band);
        const Summary t = summarize(idle.tick_lateness);
        std::printf("tick lateness, ms (%zu ticks): median %.3f  p90 %.3f  p99 %.3f  max %.3f;"
                    " ticks that set a new grid: %d\n",
                    t.count, t.median, t.p90, t.p99, t.max, idle.tick_regrids);
        // The p99 decides and the maximum is only shown. At one tick every 10 ms an idle minute
        // holds about 6000 ticks, so some 60 of them may be later than the limit without missing
        // the target.
        verdict("tick lateness p99 under 2 ms", format("p99 %.3f ms", t.p99) + format(", max %.3f ms", t.max),
                t.p99 < 2.0);
        const double share = idle.cpu_percent();
        // The last figure scales the CPU time to a minute of wall time: 0.075 s in 30 s is 0.250 %
        // of one core and 0.150 s a minute.
        std::printf("CPU of the tool (this process, all threads): %.3f s in %.1f s = %.3f %% of one core"
                    " = %.3f s a minute\n",
                    idle.cpu_seconds, idle.seconds, share, 60.0 * idle.cpu_seconds / idle.seconds);
        std::printf("CPU of ux40-sim over the whole link run (another process, not counted): %.3f s;"
                    " of the paced line: %.3f s\n",
                    f.sim_cpu_seconds, f.line_cpu_seconds);
        // What merely waking at the tick's rate costs on this machine. It helps to read the tool's
        // share but is not subtracted from it, and the verdict below does not use it.
        if (baseline)
            std::printf("the same machine waking every 10 ms without the tool: a plain sleep loop %.3f %%,"
                        " an empty Qt program with a 10 ms timer %.3f %% of one core\n",
                        baseline->sleep_percent, baseline->qt_percent);
        verdict("CPU under 0.5 % of one core, connected and idle", format("%.3f %%", share), share < 0.5);
    }
    // The closed case is the reference for the whole comparison, so without any poll periods in it
    // there is nothing to compare with.
    if (f.service_cases && !idle.poll_periods.empty())
        report_service_cases(f);
    std::printf("peak memory of this process (window, link and benchmark, after every operation): %.1f MiB\n",
                static_cast<double>(f.max_rss_kb) / 1024.0);
}

// Gathers each start-up moment by its name over all runs and prints one row for it. A moment
// absent from some runs just has fewer samples, and one absent from all of them gets no row. This
// report adds no verdicts; the start-up targets are judged on the real program.
void report_probe(const std::vector<ProbeRun> &runs)
{
    std::printf("\nStart-up probe (windows constructed as main() does), ms from the start, %zu runs\n",
                runs.size());
    std::printf("%-32s %8s %8s %8s %8s %8s\n", "", "median", "p10", "p90", "min", "max");
    // The left strings must equal the names the probe reports, since a key that matches nothing
    // loses its row without a message. The right ones are only labels. Rows are printed in this
    // order.
    const std::pair<const char *, const char *> rows[] = {
        {"main", "main() entered"},
        {"application", "QApplication made"},
        {"set_up", "style, translations, icon"},
        {"main_window", "TMain constructed"},
        {"editor", "TForm1 constructed"},
        {"shown", "show() returned"},
        {"exposed", "window exposed"},
        {"first_paint", "first paint event"},
        {"painted", "first frame drawn"},
    };
    for (const auto &[key, label] : rows) {
        std::vector<double> v;
        for (const ProbeRun &r : runs)
            for (const auto &[name, ms] : r.moments)
                if (name == key)
                    v.push_back(ms);
        const Summary s = summarize(v);
        if (s.count > 0)
            std::printf("%-32s %8.1f %8.1f %8.1f %8.1f %8.1f\n", label, s.median, s.p10, s.p90, s.min, s.max);
    }
    std::vector<double> rss, busy;
    for (const ProbeRun &r : runs) {
        rss.push_back(static_cast<double>(r.max_rss_kb) / 1024.0);
        busy.push_back(r.machine_busy);
    }
    const Summary m = summarize(rss);
    std::printf("%-32s %8.1f %8.1f %8.1f %8.1f %8.1f\n", "peak memory, MiB", m.median, m.p10, m.p90, m.min, m.max);
    const Summary b = summarize(busy);
    std::printf("%-32s %8.2f %8.2f %8.2f %8.2f %8.2f\n", "machine busy meanwhile, cores", b.median, b.p10, b.p90,
                b.min, b.max);
}

// Every run enters the figures, including those that did not end cleanly; the number of clean ends
// is shown in the heading and has no target of its own.
void report_program(const std::vector<ProgramRun> &runs, int hold_ms)
{
    std::vector<double> mapped, painted, rss, busy;
    int clean = 0;
    for (const ProgramRun &r : runs) {
        busy.push_back(r.machine_busy);
        mapped.push_back(r.mapped);
        painted.push_back(r.painted);
        rss.push_back(static_cast<double>(r.max_rss_kb) / 1024.0);
        clean += r.closed_cleanly ? 1 : 0;
    }
    std::printf("\nReal zr57 watched on the display, ms from the start, %zu runs"
                " (each open %d ms after its first frame, then closed: %d of %zu ended cleanly)\n",
                runs.size(), hold_ms, clean, runs.size());
    std::printf("%-32s %8s %8s %8s %8s %8s\n", "", "median", "p10", "p90", "min", "max");
    const Summary a = summarize(mapped);
    const Summary b = summarize(painted);
    const Summary m = summarize(rss);
    std::printf("%-32s %8.1f %8.1f %8.1f %8.1f %8.1f\n", "window mapped", a.median, a.p10, a.p90, a.min, a.max);
    std::printf("%-32s %8.1f %8.1f %8.1f %8.1f %8.1f\n", "first frame on the screen", b.median, b.p10, b.p90,
                b.min, b.max);
    std::printf("%-32s %8.1f %8.1f %8.1f %8.1f %8.1f\n", "peak memory, MiB", m.median, m.p10, m.p90, m.min, m.max);
    const Summary c = summarize(busy);
    std::printf("%-32s %8.2f %8.2f %8.2f %8.2f %8.2f\n", "machine busy meanwhile, cores", c.median, c.p10, c.p90,
                c.min, c.max);
    // Judged by the first frame on the screen and not by the window being mapped, because a mapped
    // window can still be empty.
    verdict("start to first paint under 150 ms (real zr57, median)", format("%.1f ms", b.median), b.median < 150);
    // Memory is held to the limit by its largest value, so a single run above it misses the
    // target, whereas the start time above is judged by its median.
    verdict("peak memory under 45 MiB (real zr57, max)", format("%.1f MiB", m.max), m.max < 45);
}

// zr57ctl write --verify on 1, 4 and 8 ports at once.
void report_cli(const CliFigures &f)
{
    std::printf("\nzr57ctl write --verify over paced lines, one ux40-sim per port, all ports in one program;"
                " the whole machine meanwhile: %.2f busy cores\n",
                f.machine_busy);
    std::printf("link: a port opened to closed (from --trace; connect, write, read back, disconnect: 9 exchanges"
                " and the polls that came in between); model: what the 10 ms tick allows them\n");
    std::printf("%-6s %4s %6s %9s %9s %9s %7s %6s %9s %9s %9s\n", "ports", "runs", "failed", "link med", "link p90", "model",
                "ratio", "polls", "wall med", "wall p90", "CPU/port");
    // Medians of the one-port runs, the reference for the rows after them. They are set when the
    // loop reaches 1 port, so that count has to come before the larger ones; as long as one_wall
    // is 0 no comparison is made.
    double one_wall = 0, one_cpu = 0;
    for (const auto &[ports, runs] : f.runs) {
        std::vector<double> link, model, wall, cpu, polls, ratio;
        std::size_t failed = 0;
        for (const CliRun &r : runs) {
            // A failed run is counted and otherwise dropped, because a run that stopped early
            // would pull the medians down.
            if (!r.ok) {
                ++failed;
                continue;
            }
            wall.push_back(r.wall_ms);
            // Milliseconds of CPU time shared out over the ports: 0.080 s on 8 ports is 10 ms a
            // port.
            cpu.push_back(1000.0 * r.cpu_seconds / ports);
            // link_ms, model_ms and polls are read with one index and must have the same length.
            // All their entries become samples, while wall and CPU time give one sample a run.
            for (std::size_t i = 0; i < r.link_ms.size(); ++i) {
                link.push_back(r.link_ms[i]);
                model.push_back(r.model_ms[i]);
                polls.push_back(r.polls[i]);
                // Each link time is divided by its own model before the median is taken. Dividing
                // the two medians instead could pair the time of one port with the model of
                // another that had a different number of polls.
                ratio.push_back(r.link_ms[i] / r.model_ms[i]);
            }
        }
        const Summary l = summarize(link), m = summarize(model), w = summarize(wall), c = summarize(cpu),
                      q = summarize(ratio), p = summarize(polls);
        // The polls are shown as a mean, since the median of such small whole numbers would hide a
        // difference of a fraction of a poll.
        std::printf("%-6d %4zu %6zu %9.1f %9.1f %9.1f %7.3f %6.2f %9.1f %9.1f %7.1f ms\n", ports, runs.size(), failed,
                    l.median,
                    l.p90, m.median, q.median, p.mean, w.median, w.p90, c.median);
        // The one-port row is judged against the tick model, the other rows against that row. If
        // one port takes 400 ms of wall time, 8 ports may take up to 440 ms, which holds only when
        // the ports are served side by side and not one after another.
        if (ports == 1) {
            one_wall = w.median;
            one_cpu = c.median;
            verdict("zr57ctl, 1 port: link within 1.05 x tick model (median of link/model)",
                    format("%.3f x model", q.median), q.median <= 1.05);
        } else if (one_wall > 0) {
            verdict("zr57ctl, " + std::to_string(ports) + " ports: wall within 1.1 x one port (median)",
                    format("%.3f x one", w.median / one_wall), w.median <= 1.1 * one_wall);
            verdict("zr57ctl, " + std::to_string(ports) + " ports: CPU per port no higher than with one",
                    format("%.1f ms", c.median) + format(" against %.1f ms", one_cpu), c.median <= one_cpu);
        }
    }
    std::printf("wall: the program's start to its end (start-up of Qt and exit included); CPU/port: the program's"
                " user+system time over the number of ports; failed runs (reported by the program on stderr) are"
                " left out\n");
}

// zr57ctl on a production line: the plan and the report, and many ports.
void report_line(const LineFigures &f, const LineBenchOptions &o)
{
    // Summarizes the wall times of the good runs and adds the number of the others to failed. It
    // only counts upwards, so the caller must start failed at 0.
    auto walls = [](const std::vector<LineRun> &runs, std::size_t &failed) {
        std::vector<double> wall;
        for (const LineRun &r : runs) {
            if (r.ok)
                wall.push_back(r.wall_ms);
            else
                ++failed;
        }
        return summarize(wall);
    };
    std::printf("\nzr57ctl on a production line, every port a line of one ux40-sim --lines process, no paced line;"
                " the whole machine meanwhile: %.2f busy cores; the simulator's CPU: %.2f s in all\n",
                f.machine_busy, f.sim_cpu_seconds);
    std::size_t plain_failed = 0, planned_failed = 0;
    const Summary plain = walls(f.plain, plain_failed), planned = walls(f.planned, planned_failed);
    std::printf("%d ports, write --verify --store: -p and one file %.1f ms median (p90 %.1f, %zu failed);"
                " --plan and --report %.1f ms median (p90 %.1f, %zu failed)\n",
                o.plan_ports, plain.median, plain.p90, plain_failed, planned.median, planned.p90, planned_failed);
    // Also requires that no run failed on either side: failed runs leave no time behind, so the
    // ratio of the medians alone would not show them.
    verdict(std::to_string(o.plan_ports) + " ports: --plan --report within 1.1 x without (median)",
            format("%.3f x", planned.median / plain.median),
            planned.median <= 1.1 * plain.median && plain_failed + planned_failed == 0);

    std::printf("write --verify: wall from the program's start to its end; link: a port opened to closed (--trace);"
                " late: link over what the 10 ms tick allows (tick lateness of the program, 1.0 = none);"
                " spread: the first port opened to the last\n");
    std::printf("%-6s %4s %6s %9s %9s %9s %9s %7s %7s %9s %8s\n", "ports", "runs", "failed", "wall med", "wall p90",
                "link med", "link p90", "late", "late90", "spread", "CPU/port");
    // As in report_cli(), the one-port medians must be set before the larger counts come up in the
    // loop.
    double one_wall = 0, one_cpu = 0;
    for (const auto &[ports, runs] : f.scale) {
        std::vector<double> wall, link, late, spread, cpu;
        std::size_t failed = 0;
        for (const LineRun &r : runs) {
            if (!r.ok) {
                ++failed;
                continue;
            }
            wall.push_back(r.wall_ms);
            cpu.push_back(1000.0 * r.cpu_seconds / ports);
            spread.push_back(r.open_spread_ms);
            // Pools the links of all good runs, so the percentiles below are over links and not
            // over runs: at one value a port, 10 runs on 64 ports give 640 samples. Wall time, CPU
            // time and spread stay at one value a run.
            link.insert(link.end(), r.link_ms.begin(), r.link_ms.end());
            late.insert(late.end(), r.lateness.begin(), r.lateness.end());
        }
        const Summary w = summarize(wall), l = summarize(link), q = summarize(late), s = summarize(spread),
                      c = summarize(cpu);
        std::printf("%-6d %4zu %6zu %9.1f %9.1f %9.1f %9.1f %7.3f %7.3f %9.1f %6.2f ms\n", ports, runs.size(), failed,
                    w.median, w.p90, l.median, l.p90, q.median, q.p90, s.median, c.median);
        // Only rows beyond one port get verdicts. The wall time may grow to 1.2 times the one-port
        // median here, so 400 ms allows 480 ms, a wider margin than in report_cli(). The CPU time
        // per port has no margin at all.
        if (ports == 1) {
            one_wall = w.median;
            one_cpu = c.median;
        } else if (one_wall > 0) {
            const std::string n = std::to_string(ports);
            verdict("zr57ctl, " + n + " ports of one simulator: wall within 1.2 x one port (median)",
                    format("%.3f x one", w.median / one_wall), w.median <= 1.2 * one_wall);
            // One failed run is enough to miss this target, however many were made. The figure
            // counts runs, not the ports that failed in them.
            verdict("zr57ctl, " + n + " ports: no port failing in " + std::to_string(runs.size()) + " runs",
                    std::to_string(failed) + " runs failed", failed == 0);
            verdict("zr57ctl, " + n + " ports: CPU per port no higher than with one",
                    format("%.2f ms", c.median) + format(" against %.2f ms", one_cpu), c.median <= one_cpu);
        }
    }
}

// The link's figures of one route and number of ports, failed runs left
// out.
struct RouteFigures {
    // runs includes the failed ones, so the wall and CPU summaries rest on runs minus failed
    // samples.
    std::size_t runs = 0, failed = 0;
    Summary link, wall, cpu;
};

// Reduces the runs of one route at one number of ports to three summaries. ports must be the
// number the runs were made with, since the CPU time is divided by it.
RouteFigures route_figures(const std::vector<CliRun> &runs, int ports)
{
    RouteFigures f;
    std::vector<double> link, wall, cpu;
    for (const CliRun &r : runs) {
        ++f.runs;
        if (!r.ok) {
            ++f.failed;
            continue;
        }
        wall.push_back(r.wall_ms);
        cpu.push_back(1000.0 * r.cpu_seconds / ports);
        link.insert(link.end(), r.link_ms.begin(), r.link_ms.end());
    }
    f.link = summarize(link);
    f.wall = summarize(wall);
    f.cpu = summarize(cpu);
    return f;
}

// zr57ctl write --verify on the paced lines directly and through ser2net,
// in the same run.
void report_network(const std::map<std::string, CliFigures> &routes)
{
    std::printf("\nzr57ctl write --verify through ser2net on loopback (raw TCP; RFC 2217 with the line at 9600 until"
                " the client sets it) against the paced lines directly, in the same run\n");
    std::printf("%-8s %-6s %4s %6s %9s %9s %9s %9s %9s\n", "route", "ports", "runs", "failed", "link med", "link p90",
                "wall med", "wall p90", "CPU/port");
    // Kept by route and then by number of ports, because the verdicts compare across both and can
    // be given only after the loop has been through all of them.
    std::map<std::string, std::map<int, RouteFigures>> figures;
    // The fixed list sets the order of the rows, with the reference first; walking the map would
    // put rfc2217 before tcp. A route without results is passed over.
    for (const char *route : {"direct", "tcp", "rfc2217"}) {
        const auto found = routes.find(route);
        if (found == routes.end())
            continue;
        for (const auto &[ports, runs] : found->second.runs) {
            const RouteFigures f = route_figures(runs, ports);
            figures[route][ports] = f;
            std::printf("%-8s %-6d %4zu %6zu %9.1f %9.1f %9.1f %9.1f %7.1f ms\n", route, ports, f.runs, f.failed,
                        f.link.median, f.link.p90, f.wall.median, f.wall.p90, f.cpu.median);
        }
    }
    // main() measures the direct route on one port whenever it prints this report, so the entry is
    // there. References into a std::map stay valid when other entries are added, so this one can
    // be held while figures is indexed below.
    const RouteFigures &direct = figures["direct"][1];
    for (const char *route : {"tcp", "rfc2217"}) {
        // Asked with contains() because indexing the map with an absent route would create an
        // empty entry for it.
        if (!figures.contains(route))
            continue;
        const RouteFigures &one = figures[route][1];
        // The link time is compared with the direct route, the wall time further down with the
        // same route's own single port. A direct median of 300 ms allows up to 390 ms here.
        verdict(std::string("zr57ctl through ser2net (") + route + "), 1 port: link within 1.3 x direct (median)",
                format("%.3f x direct", one.link.median / direct.link.median),
                one.link.median <= 1.3 * direct.link.median);
        if (figures[route].contains(8)) {
            const RouteFigures &eight = figures[route][8];
            verdict(std::string("zr57ctl through ser2net (") + route + "), 8 ports: wall within 1.1 x one (median)",
                    format("%.3f x one", eight.wall.median / one.wall.median),
                    eight.wall.median <= 1.1 * one.wall.median);
        }
    }
    std::printf("link: the port opened to closed (from --trace); the connection to the server and, for RFC 2217,"
                " the line's settings are part of it\n");
}

std::string now_text()
{
    // std::localtime returns storage that later calls overwrite, so its result is turned into text
    // at once.
    const std::time_t t = std::time(nullptr);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S %Z", std::localtime(&t));
    return buf;
}

} // namespace

// Takes the helper roles first, then reads the options, runs the chosen parts and prints only
// after all of them are done. Progress goes to stderr, which keeps stdout to the report alone. The
// status is 0 for a finished run or for help, 1 when a part throws and 2 for bad options; a helper
// role returns its own.
int main(int argc, char **argv)
{
    // The benchmark's helpers are this same program.
    if (argc >= 2 && std::strcmp(argv[1], "--startup-probe") == 0)
        return startup_probe_main(argc, argv);
    // The helper roles must be caught before parse(), which knows none of these words and would
    // refuse them. This one needs exactly one argument; with any other number the word reaches
    // parse() and ends in the usage text.
    if (argc == 3 && std::strcmp(argv[1], "--paced-line") == 0)
        return paced_line_main(argv[2]);
    if (argc >= 2 && std::strcmp(argv[1], "--idle-probe") == 0)
        return idle_probe_main(argc, argv);

    std::optional<Options> options;
    try {
        options = parse(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "zr57-bench: %s\n%s", e.what(), kUsage);
        return 2;
    }
    if (!options) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    // Put together again for the report, joined by single spaces without quoting, so a path with a
    // space in it shows as two words.
    std::string command = "zr57-bench";
    for (int i = 1; i < argc; ++i)
        command += std::string(" ") + argv[i];
    const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);

    // Read before any work is done, so it shows the load the benchmark found. The reading before
    // the link run is separate because the start-ups and baselines raise the average themselves.
    const std::string load_at_start = load_average();
    try {
        std::vector<ProbeRun> probes;
        std::vector<ProgramRun> programs;
        // The start-ups first, while this process has no window of its own.
        if (options->startup_part && options->startup_runs > 0) {
            std::fprintf(stderr, "zr57-bench: start-up, %d runs each...\n", options->startup_runs);
            probes = run_startup_probes(self_path(), options->startup_runs);
            // The probes time themselves, but the real program is started only if its window can
            // be watched. Otherwise programs stays empty and a note at the end of the figures says
            // so.
            if (can_watch_display())
                programs = run_program_starts(options->program, options->startup_runs, options->hold_ms);
        }

        // Set even with --no-link, since the zr57ctl and network parts take the path from here.
        options->link.self_program = self_path();
        std::optional<IdleBaseline> baseline;
        // With --baseline-seconds 0 this stays empty and report_link() leaves the line out;
        // without the link part no report would show it.
        if (options->link_part && options->baseline_seconds > 0) {
            std::fprintf(stderr, "zr57-bench: idle baselines, %g s each...\n", options->baseline_seconds);
            baseline = run_idle_baselines(options->link.self_program, options->baseline_seconds);
        }
        // The link bench's window needs the application object, as Qt allows no widget before it.
        // It is made even when the link part is off, because the heading prints its platform name.
        QApplication app(argc, argv);
        set_up_application(app);
        const std::string platform = QGuiApplication::platformName().toStdString();
        const std::string load_before = load_average();
        // This and the later results are made empty and filled only if their part runs. Each
        // report below must therefore be guarded by the same flag as its measurement, or a skipped
        // part would be printed from empty figures.
        LinkFigures link;
        if (options->link_part) {
            std::fprintf(stderr, "zr57-bench: link, %d cycles and %g s idle...\n", options->link.repeats,
                         options->link.poll_seconds);
            link = run_link_bench(options->link);
        }
        CliFigures cli;
        if (options->cli_part) {
            options->cli.self_program = options->link.self_program;
            std::fprintf(stderr, "zr57-bench: zr57ctl, %d runs on each of 1, 4 and 8 ports...\n", options->cli.repeats);
            cli = run_cli_bench(options->cli);
        }
        std::map<std::string, CliFigures> network;
        if (options->network_part) {
            for (const char *route : {"direct", "tcp", "rfc2217"}) {
                // A copy, so the route, port counts and repeats set here do not leak back into
                // options->cli. self_program is set again because the block above that does it is
                // skipped by --no-cli.
                CliBenchOptions o = options->cli;
                o.self_program = options->link.self_program;
                o.route = route;
                // report_network() looks these counts up by number: 1 is the reference and 8 the
                // row compared with it.
                o.port_counts = {1, 8};
                o.repeats = options->network_repeats;
                std::fprintf(stderr, "zr57-bench: zr57ctl %s, %d runs on 1 and 8 ports...\n", route, o.repeats);
                network[route] = run_cli_bench(o);
            }
        }

        LineFigures line;
        if (options->line_part) {
            std::fprintf(stderr, "zr57-bench: zr57ctl on a production line, %d runs of each...\n",
                         options->line.repeats);
            line = run_line_bench(options->line);
        }

        // The last argument is picked by NDEBUG when this is compiled, so the heading tells
        // whether the figures come from an optimized build.
        std::printf("zr57-bench, %s; %ld cores; Qt %s, platform %s; %s build\n", now_text().c_str(), cores,
                    qVersion(), platform.c_str(),
#ifdef NDEBUG
                    "optimized"
#else
                    "debug"
#endif
        );
        std::printf("command: %s\n", command.c_str());
        std::printf("load average (1, 5, 15 min): %s at the start, %s before the link run, %s at the end\n",
                    load_at_start.c_str(), load_before.c_str(), load_average().c_str());
        if (options->link_part)
            report_link(link, baseline);
        if (options->cli_part)
            report_cli(cli);
        if (options->line_part)
            report_line(line, options->line);
        if (options->network_part)
            report_network(network);
        // The start-ups are measured first but printed last. Both tables depend on there being
        // results and not on the flag, so --startup-runs 0 prints neither.
        if (!probes.empty())
            report_probe(probes);
        if (!programs.empty())
            report_program(programs, options->hold_ms);
        else if (options->startup_part && !can_watch_display())
            std::printf("\n(real zr57 not watched: built without libxcb)\n");

        // Has to follow the last report, since a verdict added after this loop would not be shown.
        // A missed target is only printed and leaves the exit status at 0.
        std::printf("\nTargets\n");
        for (const Verdict &v : verdicts)
            std::printf("  %-6s %-56s %s\n", v.met ? "met" : "MISSED", v.target.c_str(), v.figure.c_str());
    } catch (const std::exception &e) {
        // An exception from any part ends the whole run. As printing starts only after the last
        // measurement, figures already taken by earlier parts are not shown in that case.
        std::fprintf(stderr, "zr57-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
