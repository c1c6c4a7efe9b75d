#include "cli/session_runner.h"

#include "cli/output.h"
#include "cli/port_report.h"
#include "cli/retry_rule.h"
#include "cli/trace_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>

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
        plan.dry_run = request.dry_run;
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
    plan.timeout_ms = request.timeout_ms;
    return plan;
}

namespace {

// How long the opening of ports may hold up the event loop at a time.
constexpr qint64 open_slice_ms = 5;

// A session for each port with its plan.
Sessions make_sessions(const QStringList &ports, const std::vector<SessionPlan> &plans)
{
    Sessions sessions;
    for (qsizetype i = 0; i < ports.size(); ++i)
        sessions.push_back(std::make_unique<PortSession>(ports.at(i), plans.at(static_cast<std::size_t>(i))));
    return sessions;
}

// Wires a session into the run: its end, its trace, its readings.
void wire(const Cli_request &request, PortSession &session, Trace_file *trace,
          std::function<void(PortSession &)> on_finished)
{
    session.on_finished = std::move(on_finished);
    if (trace)
        session.on_trace = [trace, s = &session](const TraceEntry &entry) { trace->write(s->port(), entry); };
    if (request.command == Command::Monitor) {
        session.on_frequency = [&request](const PortSession &s, std::uint32_t freq) {
            print_reading(request, s.port(), freq);
        };
        session.on_poll_trouble = [](const PortSession &s, const QString &trouble) {
            print_to_stderr(QStringLiteral("%1: %2\n").arg(s.port(), trouble));
        };
    }
}

void unwire(PortSession &session)
{
    session.on_finished = nullptr;
    session.on_trace = nullptr;
    session.on_frequency = nullptr;
    session.on_poll_trouble = nullptr;
}

// "попытка 2 из 3 после: <why the last one failed>", in the trace.
void trace_attempt(Trace_file *trace, const QString &port, int attempt, int attempts, const PortResult &failed)
{
    if (!trace)
        return;
    trace->write(port, TraceEntry{TraceKind::Message,
                                  {},
                                  QCoreApplication::translate("zr57ctl", "попытка %1 из %2 после отказа линии (%3): %4")
                                      .arg(attempt)
                                      .arg(attempts)
                                      .arg(failed.error_code, failed.error),
                                  QStringLiteral("zr57ctl")});
}

void run_sessions(const Cli_request &request, const std::vector<SessionPlan> &plans, Port_run &run,
                  Trace_file *trace, Interruptions &interruptions, const Run_hooks &hooks)
{
    Sessions &sessions = run.sessions;
    Sessions retired; // earlier attempts, kept until the loop has left them
    std::size_t left = sessions.size();
    bool ending = false;
    auto end_all = [&sessions, &ending](bool at_once) {
        ending = true;
        for (const auto &session : sessions) {
            if (at_once)
                session->abort();
            else
                session->interrupt();
        }
    };
    interruptions.set_handler([&end_all, &hooks](int, int count) {
        if (count == 1 && hooks.interrupted)
            hooks.interrupted();
        end_all(count > 1);
    });
    // Nothing more can be reported: the links are ended as on Ctrl+C.
    on_output_lost([&end_all] { end_all(false); });

    const int attempts = 1 + std::max(0, request.retries);
    std::function<void(std::size_t, PortSession &)> ended = [&](std::size_t i, PortSession &session) {
        std::vector<PortResult> &earlier = run.earlier[i];
        if (!ending && static_cast<int>(earlier.size()) + 1 < attempts && worth_retrying(session.result())) {
            // The whole operation again, from the handshake.
            earlier.push_back(session.result());
            // (Its on_finished is running: it stays until the end.)
            session.on_trace = nullptr;
            session.on_frequency = nullptr;
            session.on_poll_trouble = nullptr;
            retired.push_back(std::move(sessions[i]));
            sessions[i] = std::make_unique<PortSession>(session.port(), plans[i]);
            trace_attempt(trace, session.port(), static_cast<int>(earlier.size()) + 1, attempts, earlier.back());
            wire(request, *sessions[i], trace, [&ended, i](PortSession &s) { ended(i, s); });
            sessions[i]->start();
            return;
        }
        run.ended[i] = QDateTime::currentDateTime();
        if (hooks.port_ended)
            hooks.port_ended(i, run);
        if (--left == 0)
            QCoreApplication::quit();
    };
    for (std::size_t i = 0; i < sessions.size(); ++i)
        wire(request, *sessions[i], trace, [&ended, i](PortSession &s) { ended(i, s); });
    // The header is the same in every language of the interface: scripts
    // and spreadsheets read it (as the plan's column names and the report's
    // keys).
    if (request.command == Command::Monitor && request.csv)
        print(QStringLiteral("время,порт,частота\n"));
    // The ports are opened a few milliseconds' worth per turn of the event
    // loop: opening one takes milliseconds (the serial layer's lock file
    // among them), and the ports opened first get on with their exchanges
    // meanwhile instead of waiting for the last of hundreds to open. A port
    // not started when the run is ended ends at once, Interrupted.
    std::size_t started = 0;
    QTimer starter;
    starter.setInterval(0);
    auto start_some = [&] {
        QElapsedTimer slice;
        slice.start();
        while (started < sessions.size() && !ending && (started == 0 || slice.elapsed() < open_slice_ms))
            sessions[started++]->start();
        if (started == sessions.size() || ending)
            starter.stop();
    };
    QObject::connect(&starter, &QTimer::timeout, start_some);
    starter.start();
    start_some();
    if (left > 0)
        QCoreApplication::exec();

    interruptions.set_handler({});
    on_output_lost({});
    for (const auto &session : sessions)
        unwire(*session);
    for (const auto &session : retired)
        unwire(*session);
}

} // namespace

std::optional<Port_run> run_ports(const Cli_request &request, const SessionPlan &plan, Interruptions &interruptions)
{
    return run_ports(request, std::vector<SessionPlan>(static_cast<std::size_t>(request.ports.size()), plan),
                     interruptions);
}

std::optional<Port_run> run_ports(const Cli_request &request, const std::vector<SessionPlan> &plans,
                                  Interruptions &interruptions, const Run_hooks &hooks)
{
    Trace_file trace;
    if (request.trace)
        if (const QString error = trace.open(*request.trace); !error.isEmpty()) {
            print_error(error);
            return std::nullopt;
        }
    Port_run run;
    run.sessions = make_sessions(request.ports, plans);
    run.earlier.resize(run.sessions.size());
    run.ended.resize(run.sessions.size());
    run_sessions(request, plans, run, request.trace ? &trace : nullptr, interruptions, hooks);
    trace.close();
    run.trace_failed = trace.failed();
    return run;
}

} // namespace cli
