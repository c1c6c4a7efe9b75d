/*
 * Times zr57ctl against pseudo-terminals that a single simulator process serves. run_line_bench
 * writes the settings file and the plan into a temporary folder and starts the simulator with
 * enough lines for the largest case. It then takes plain and planned writes in turns, and after
 * them the scale runs. Each run goes through run_ctl, which starts the program, waits for its end
 * and, if a trace was asked for, works out the link times from it. The simulator is stopped last,
 * because its CPU time is known only once it has ended.
 */
#include "line_bench.h"

#include "bench_clock.h"
#include "cli_bench.h"
#include "machine_load.h"
#include "process.h"

#include "settings/settings_file.h"

#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One `ux40-sim --lines N`, its devices, for as long as this object lives.
class ManyLines {
public:
    // Expects one device name per line and returns only when count names have come, so devices is
    // complete for every later user.
    ManyLines(const std::string &program, int count)
    {
        const Child child = spawn_child({program, "--lines", std::to_string(count)}, {}, true);
        pid_ = child.pid;
        for (int i = 0; i < count; ++i) {
            const std::optional<std::string> line = read_line(child.out, 10'000);
            if (!line || line->empty()) {
                ::close(child.out);
                // The destructor does not run when a constructor throws, so the child has to be
                // stopped here.
                stop();
                throw std::runtime_error("ux40-sim --lines did not name its pseudo-terminals");
            }
            devices.push_back(*line);
        }
        ::close(child.out);
    }
    ~ManyLines() { stop(); }
    ManyLines(const ManyLines &) = delete;
    ManyLines &operator=(const ManyLines &) = delete;

    // Ends the simulator and gives its CPU time. pid_ is -1 after the first call, so a later one,
    // the destructor's included, signals nothing and returns the stored figure.
    double stop()
    {
        if (pid_ > 0) {
            cpu_ = cpu_seconds(stop_child(pid_, SIGTERM, 5000).usage);
            pid_ = -1;
        }
        return cpu_;
    }

    std::vector<std::string> devices;

private:
    pid_t pid_ = -1;
    double cpu_ = 0;
};

// With no devices no -p is added, as in the planned runs, whose ports stand in the plan file.
// Without a trace only the times and the exit status are filled in.
LineRun run_ctl(const std::string &ctl, std::vector<std::string> arguments, const std::vector<std::string> &devices,
                const std::string &trace)
{
    std::vector<std::string> argv{ctl};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    for (const std::string &device : devices) {
        argv.emplace_back("-p");
        argv.push_back(device);
    }
    if (!trace.empty()) {
        argv.emplace_back("--trace");
        argv.push_back(trace);
    }
    argv.emplace_back("-q");
    const Moment start = BenchClock::now();
    // Nothing reads this pipe while the program runs, so its output has to fit the pipe's buffer,
    // or the program would block until the timeout.
    const Child child = spawn_child(argv, {}, true);
    const std::optional<ChildEnd> end = wait_child(child.pid, 120'000);
    ::close(child.out);
    if (!end) {
        stop_child(child.pid, SIGKILL, 1000);
        throw std::runtime_error("zr57ctl did not end within two minutes");
    }
    LineRun run;
    run.wall_ms = std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
    run.cpu_seconds = cpu_seconds(end->usage);
    run.ok = WIFEXITED(end->status) && WEXITSTATUS(end->status) == 0;
    // A failed run keeps its wall and CPU time but gets no link figures.
    if (!run.ok || trace.empty())
        return run;
    const std::map<std::string, PortTrace> ports = read_trace(trace);
    double first_open = -1, last_open = -1;
    for (const std::string &device : devices) {
        const auto found = ports.find(device);
        if (found == ports.end() || found->second.opened < 0 || found->second.closed < 0)
            throw std::runtime_error("no trace of " + device);
        const PortTrace &p = found->second;
        run.link_ms.push_back(p.closed - p.opened);
        // A ratio to the model for the same number of polls: a link of 330 ms where the model
        // allows 300 gives 1.1.
        run.lateness.push_back((p.closed - p.opened) / write_verify_model(p.polls));
        // Below zero means that no port has been counted yet. Ports opened at 1000, 1040 and 1015
        // ms leave 1000 and 1040, a spread of 40.
        first_open = first_open < 0 ? p.opened : std::min(first_open, p.opened);
        last_open = std::max(last_open, p.opened);
    }
    run.open_spread_ms = last_open - first_open;
    return run;
}

} // namespace

LineFigures run_line_bench(const LineBenchOptions &options)
{
    LineFigures figures;
    QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder");
    Settings_struct record;
    record.Number_board = 17;
    record.RS485_adres = 23;
    record.LED_Start = 0x7F7F7F7F;
    const std::string file = dir.filePath(QStringLiteral("line.z57")).toStdString();
    if (!write_settings_file(QString::fromStdString(file), record))
        throw std::runtime_error("cannot write " + file);
    const std::string trace = dir.filePath(QStringLiteral("trace.log")).toStdString();
    const std::string report = dir.filePath(QStringLiteral("report.jsonl")).toStdString();
    const std::string plan = dir.filePath(QStringLiteral("plan.csv")).toStdString();

    // scale_counts must not be empty, since the result of max_element is dereferenced. The default
    // options give the larger of 8 and 256, so 256 lines.
    const int most = std::max(options.plan_ports, *std::max_element(options.scale_counts.begin(),
                                                                      options.scale_counts.end()));
    ManyLines sim(options.sim_program, most);
    const MachineLoad load;

    // The plan: a number and an address of its own for each port.
    const std::vector<std::string> plan_devices(sim.devices.begin(), sim.devices.begin() + options.plan_ports);
    {
        // The block closes the stream, so the whole plan is written out before the first run reads
        // it.
        std::ofstream out(plan);
        out << "port;Number_board;RS485_adres\n";
        for (std::size_t i = 0; i < plan_devices.size(); ++i)
            out << plan_devices[i] << ';' << 100 + i << ';' << 200 + i << '\n';
    }
    // In turns, so that the machine's moods fall on both alike.
    for (int r = 0; r < options.repeats; ++r) {
        figures.plain.push_back(
            run_ctl(options.ctl_program, {"write", file, "--verify", "--store"}, plan_devices, {}));
        figures.planned.push_back(run_ctl(options.ctl_program,
                                          {"write", file, "--plan", plan, "--verify", "--store", "--report", report},
                                          {}, {}));
    }
    // Each count takes the first lines of the simulator already running, so no simulator start
    // falls between the runs.
    for (const int count : options.scale_counts) {
        const std::vector<std::string> devices(sim.devices.begin(), sim.devices.begin() + count);
        for (int r = 0; r < options.repeats; ++r)
            figures.scale[count].push_back(run_ctl(options.ctl_program, {"write", file, "--verify"}, devices, trace));
    }
    // Read before the simulator is stopped, so that its shutdown does not count towards the load.
    figures.machine_busy = load.busy_cores();
    figures.sim_cpu_seconds = sim.stop();
    return figures;
}
