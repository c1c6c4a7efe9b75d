// Running the ports of a command: a session per port, all side by side in
// the program's event loop, until every one has ended.
#pragma once

#include "cli/command_line.h"
#include "cli/port_session.h"
#include "cli/signals.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace cli {

using Sessions = std::vector<std::unique_ptr<PortSession>>;

// What the sessions of a command are to do.
SessionPlan plan_for(const Cli_request &request, const Settings_struct &to_write = {});

// The sessions of a run, ended, and whether its trace was written whole.
struct Port_run {
    Sessions sessions;                            // each port's last attempt
    std::vector<std::vector<PortResult>> earlier; // each port's attempts before it (--retries)
    std::vector<QDateTime> ended;                 // when each port's last attempt ended
    bool trace_failed = false;
};

// What the caller of a run hears while it goes on.
struct Run_hooks {
    // A port's last attempt has ended: run.sessions[port], run.earlier[port]
    // and run.ended[port] hold it. Called on the event loop.
    std::function<void(std::size_t port, const Port_run &run)> port_ended;
    // The first signal has come: the ports are being ended.
    std::function<void()> interrupted;
};

// Runs a session with the plan on every port of the request until all have
// ended. The first signal that `interruptions` hands over ends each as
// «Отключить» does (PortSession::interrupt), a second one ends each at once
// (abort); so does standard output that stops taking the report. Every
// frame and event goes to the request's --trace, every reading of a monitor
// to standard output. A port whose failure is the line's (retry_rule.h)
// is run again from the handshake, up to --retries times, each new attempt
// said in the trace. Nothing when the trace cannot be opened: its message
// is printed, and no port is opened.
std::optional<Port_run> run_ports(const Cli_request &request, const SessionPlan &plan, Interruptions &interruptions);
// The same with a plan for each port of the request, in its order, telling
// `hooks` as the run goes on.
std::optional<Port_run> run_ports(const Cli_request &request, const std::vector<SessionPlan> &plans,
                                  Interruptions &interruptions, const Run_hooks &hooks = {});

} // namespace cli
