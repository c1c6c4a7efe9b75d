#include "cli/session_runner.h"

#include "cli/output.h"
#include "cli/port_report.h"
#include "cli/trace_file.h"

#include <QCoreApplication>

#include <algorithm>

namespace cli {

SessionPlan plan_for(const Cli_request &request, const Settings_struct &to_write)
{
    SessionPlan plan;
    switch (request.command) {
    case Command::Info:
        plan.task = Task::Info;
        break;
    case Command::Read:
    case Command::Diff:
        plan.task = Task::Read;
        break;
    case Command::Write:
        plan.task = Task::Write;
        plan.to_write = to_write;
        plan.verify = request.verify;
        plan.store = request.store;
        break;
    case Command::Reset:
        plan.task = Task::Reset;
        break;
    case Command::Store:
        plan.task = Task::Store;
        break;
    case Command::Monitor:
        plan.task = Task::Monitor;
        plan.count = request.count;
        break;
    case Command::Show:
    case Command::Ports:
        break;
    }
    return plan;
}

namespace {

// A session for each port, all with the same plan.
Sessions make_sessions(const QStringList &ports, const SessionPlan &plan)
{
    Sessions sessions(static_cast<std::size_t>(ports.size()));
    std::transform(ports.begin(), ports.end(), sessions.begin(),
                   [&plan](const QString &port) { return std::make_unique<PortSession>(port, plan); });
    return sessions;
}

void run_sessions(const Cli_request &request, const Sessions &sessions, Trace_file *trace,
                  Interruptions &interruptions)
{
    std::size_t left = sessions.size();
    auto end_all = [&sessions](bool at_once) {
        for (const auto &session : sessions) {
            if (at_once)
                session->abort();
            else
                session->interrupt();
        }
    };
    interruptions.set_handler([&end_all](int, int count) { end_all(count > 1); });
    // Nothing more can be reported: the links are ended as on Ctrl+C.
    on_output_lost([&end_all] { end_all(false); });

    for (const auto &session : sessions) {
        session->on_finished = [&left](PortSession &) {
            if (--left == 0)
                QCoreApplication::quit();
        };
        if (trace)
            session->on_trace = [trace, s = session.get()](const TraceEntry &entry) { trace->write(s->port(), entry); };
        if (request.command == Command::Monitor)
            session->on_frequency = [&request](const PortSession &s, std::uint32_t freq) {
                print_reading(request, s.port(), freq);
            };
    }
    if (request.command == Command::Monitor && request.csv)
        print(QStringLiteral("время,порт,частота\n"));
    for (const auto &session : sessions)
        session->start();
    if (left > 0)
        QCoreApplication::exec();

    interruptions.set_handler({});
    on_output_lost({});
    for (const auto &session : sessions) {
        session->on_finished = nullptr;
        session->on_trace = nullptr;
        session->on_frequency = nullptr;
    }
}

} // namespace

std::optional<Port_run> run_ports(const Cli_request &request, const SessionPlan &plan, Interruptions &interruptions)
{
    Trace_file trace;
    if (request.trace)
        if (const QString error = trace.open(*request.trace); !error.isEmpty()) {
            print_error(error);
            return std::nullopt;
        }
    Port_run run{make_sessions(request.ports, plan)};
    run_sessions(request, run.sessions, request.trace ? &trace : nullptr, interruptions);
    trace.close();
    run.trace_failed = trace.failed();
    return run;
}

} // namespace cli
