#include "cli_bench.h"

#include "bench_clock.h"
#include "machine_load.h"
#include "process.h"
#include "tick_model.h"

#include "settings/settings_file.h"

#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <fstream>
#include <memory>
#include <numeric>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The exchanges of "write --verify" on one port: the handshake (mode 28,
// mode 20, look for the module, version), the 40-byte image, the image read
// back in three chunks, the mode request that ends the connection.
const std::vector<Exchange> connect_chain{{3, 3}, {3, 3}, {3, 3}, {5, 6}};
const std::vector<Exchange> write_chain{{45, 3}};
const std::vector<Exchange> read_chain{{5, 20}, {5, 20}, {5, 12}};
const std::vector<Exchange> disconnect_chain{{3, 3}};
const Exchange poll{5, 6};

} // namespace

// The first request leaves on the first tick after the port opened (5 ms on
// average); each chain but the first starts on the tick after the one that
// took the last reply of the chain before (10 ms); a poll that falls due at
// such a tick goes first, as an exchange of its own.
double write_verify_model(int polls)
{
    const auto chains = {&connect_chain, &write_chain, &read_chain, &disconnect_chain};
    double ms = std::accumulate(chains.begin(), chains.end(), kTickMs / 2,
                                [](double sum, const auto *chain) { return sum + chained_exchanges_ms(*chain, true); });
    ms += 3 * kTickMs;
    ms += polls * (chained_exchanges_ms({poll}, true) + kTickMs);
    return ms;
}

namespace {

// "hh:mm:ss.zzz" as milliseconds since midnight.
double clock_ms(const std::string &time)
{
    int h = 0, m = 0, s = 0, ms = 0;
    char c1 = 0, c2 = 0, c3 = 0;
    std::istringstream in(time);
    in >> h >> c1 >> m >> c2 >> s >> c3 >> ms;
    return ((h * 60.0 + m) * 60.0 + s) * 1000.0 + ms;
}

} // namespace

std::map<std::string, PortTrace> read_trace(const std::string &path)
{
    std::map<std::string, PortTrace> ports;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::istringstream fields(line);
        std::string col;
        while (std::getline(fields, col, '\t'))
            cols.push_back(col);
        if (cols.size() < 5)
            continue;
        PortTrace &port = ports[cols[1]];
        const std::string &meaning = cols[4];
        if (meaning.rfind("порт открыт", 0) == 0)
            port.opened = clock_ms(cols[0]);
        else if (meaning == "порт закрыт")
            port.closed = clock_ms(cols[0]);
        else if (meaning == "запрос частоты")
            ++port.polls;
    }
    return ports;
}

namespace {

CliRun run_once(const CliBenchOptions &options, const std::vector<std::string> &devices, const std::string &file,
                const std::string &trace)
{
    std::vector<std::string> argv{options.ctl_program, "write", file, "--verify", "--trace", trace};
    for (const std::string &device : devices) {
        argv.emplace_back("-p");
        argv.push_back(device);
    }
    const Moment start = BenchClock::now();
    // Its report (a few lines, well within a pipe's buffer) is not wanted;
    // the pipe is closed once it has ended.
    const Child child = spawn_child(argv, {}, true);
    const std::optional<ChildEnd> end = wait_child(child.pid, 60'000);
    ::close(child.out);
    if (!end) {
        stop_child(child.pid, SIGKILL, 1000);
        throw std::runtime_error("zr57ctl did not end within a minute");
    }
    CliRun run;
    run.wall_ms = std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
    run.cpu_seconds = cpu_seconds(end->usage);
    if (!WIFEXITED(end->status) || WEXITSTATUS(end->status) != 0) {
        run.ok = false;
        return run;
    }
    const std::map<std::string, PortTrace> ports = read_trace(trace);
    for (const std::string &device : devices) {
        const auto found = ports.find(device);
        if (found == ports.end() || found->second.opened < 0 || found->second.closed < 0)
            throw std::runtime_error("no trace of " + device);
        run.link_ms.push_back(found->second.closed - found->second.opened);
        run.polls.push_back(found->second.polls);
        run.model_ms.push_back(write_verify_model(found->second.polls));
    }
    return run;
}

} // namespace

CliFigures run_cli_bench(const CliBenchOptions &options)
{
    CliFigures figures;
    QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder");
    // A record inside every range of the window.
    Settings_struct record;
    record.Number_board = 17;
    record.RS485_adres = 23;
    record.LED_Start = 0x7F7F7F7F;
    const std::string file = dir.filePath(QStringLiteral("line.z57")).toStdString();
    if (!write_settings_file(QString::fromStdString(file), record))
        throw std::runtime_error("cannot write " + file);
    const std::string trace = dir.filePath(QStringLiteral("trace.log")).toStdString();

    const MachineLoad load;
    for (const int count : options.port_counts) {
        std::vector<std::unique_ptr<LineProcess>> sims, lines;
        std::vector<std::string> devices;
        for (int i = 0; i < count; ++i) {
            sims.push_back(std::make_unique<LineProcess>(std::vector<std::string>{options.sim_program}));
            lines.push_back(std::make_unique<LineProcess>(
                std::vector<std::string>{options.self_program, "--paced-line", sims.back()->device()}));
            devices.push_back(lines.back()->device());
        }
        for (int r = 0; r < options.repeats; ++r)
            figures.runs[count].push_back(run_once(options, devices, file, trace));
    }
    figures.machine_busy = load.busy_cores();
    return figures;
}
