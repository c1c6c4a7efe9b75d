#include "cli_bench.h"

#include "bench_clock.h"
#include "machine_load.h"
#include "process.h"
#include "tick_model.h"

#include "settings/settings_file.h"

#include <QString>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <algorithm>
#include <csignal>
#include <thread>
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

// A loopback TCP port free right now.
int free_port()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("no free loopback port");
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

bool accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// One ser2net in front of the paced lines, a connection each, raw TCP or
// RFC 2217 (the line left at 9600 until the client sets it), for as long as
// this object lives.
class Ser2net {
public:
    Ser2net(const CliBenchOptions &options, const std::vector<std::string> &lines, const std::string &dir)
    {
        const bool rfc2217 = options.route == "rfc2217";
        const std::string config = dir + "/ser2net.yaml";
        std::ofstream out(config);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ports_.push_back(free_port());
            out << "connection: &line" << i << "\n  accepter: " << (rfc2217 ? "telnet(rfc2217)," : "")
                << "tcp,127.0.0.1," << ports_.back() << "\n  connector: serialdev," << lines[i] << ","
                << (rfc2217 ? "9600n81" : "19200n81") << ",local\n";
            addresses_.push_back(options.route + "://127.0.0.1:" + std::to_string(ports_.back()));
        }
        out.close();
        pid_ = spawn_child({options.ser2net_program, "-n", "-u", "-c", config, "-P", dir + "/ser2net.pid"}, {}, false)
                   .pid;
        for (int tries = 0; tries < 200; ++tries) {
            if (std::all_of(ports_.begin(), ports_.end(), accepts)) {
                // The probes' connections are gone before the first run's.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        stop_child(pid_, SIGKILL, 1000);
        throw std::runtime_error("ser2net did not start");
    }
    ~Ser2net() { stop_child(pid_, SIGTERM, 5000); }
    Ser2net(const Ser2net &) = delete;
    Ser2net &operator=(const Ser2net &) = delete;

    const std::vector<std::string> &addresses() const { return addresses_; }

private:
    pid_t pid_ = -1;
    std::vector<int> ports_;
    std::vector<std::string> addresses_;
};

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
        std::unique_ptr<Ser2net> server;
        if (options.route != "direct") {
            server = std::make_unique<Ser2net>(options, devices, dir.path().toStdString());
            devices = server->addresses();
        }
        for (int r = 0; r < options.repeats; ++r)
            figures.runs[count].push_back(run_once(options, devices, file, trace));
    }
    figures.machine_busy = load.busy_cores();
    return figures;
}
