#include "cli/cli_run.h"

#include "base/system_errors.h"
#include "cli/offline_commands.h"
#include "cli/output.h"
#include "cli/output_files.h"
#include "cli/port_records.h"
#include "cli/port_report.h"
#include "cli/report_file.h"
#include "cli/ports_listing.h"
#include "cli/session_runner.h"
#include "cli/settings_source.h"
#include "settings/settings_file.h"

#include <algorithm>
#include <optional>

#include <unistd.h>

#include <QCoreApplication>

namespace cli {

namespace {

// The worst of the ports' outcomes: 1 for a port that failed or was cut
// short, else 3 for a module that holds other settings than were written.
int status_of(const std::vector<Port_report> &reports)
{
    int status = exit_status::done;
    for (const Port_report &report : reports) {
        switch (report.result.status) {
        case PortResult::Status::Failed:
        case PortResult::Status::Interrupted:
        case PortResult::Status::Unconfirmed:
        case PortResult::Status::Running:
            return exit_status::failed;
        case PortResult::Status::Differs:
            status = exit_status::differs;
            break;
        case PortResult::Status::Done:
            break;
        }
    }
    return status;
}

// read -o: the port's settings into its file. A file that cannot be written
// fails the port; a signal waits until the file is whole or gone.
void keep_settings(Port_report &report)
{
    if (report.file.isEmpty() || report.result.status != PortResult::Status::Done || !report.result.read)
        return;
    Settings_struct record = *report.result.read;
    QString reason;
    bool written = false;
    if (report.file == QLatin1String("-")) { // -o -: the file's bytes on standard output
        const Settings_file_bytes bytes = settings_file_bytes(record);
        const int error = write_all(STDOUT_FILENO, QByteArrayView(reinterpret_cast<const char *>(bytes.data()),
                                                                 static_cast<qsizetype>(bytes.size())));
        if (error != 0)
            fail_report(
                report, QStringLiteral("file_not_written"),
                QCoreApplication::translate("zr57ctl", "настройки не выведены: %1").arg(system_error_text(error)));
        return;
    }
    {
        const Signals_held held;
        written = write_settings_file(report.file, record, &reason);
    }
    if (!written)
        fail_report(report, QStringLiteral("file_not_written"),
                    QCoreApplication::translate("zr57ctl", "файл %1 не записан: %2").arg(report.file, reason));
}

// The commands that talk to modules: info, read, write, reset, store,
// monitor. Each port's outcome is kept as the port ends (read -o: its file;
// --report: its line); the outcomes are printed in the ports' order once
// all have ended.
int run_ports(const Cli_request &request, const std::vector<SessionPlan> &plans)
{
    QStringList files;
    if (request.command == Command::Read && !request.output.isEmpty()) {
        const Output_files out = output_files(request.output, request.ports);
        if (!out.error.isEmpty()) {
            print_error(out.error);
            return exit_status::bad_input;
        }
        files = out.files;
    }
    std::optional<Report_writer> report;
    if (!request.report.isEmpty()) {
        if (const QString problem = report_problem(request.report); !problem.isEmpty()) {
            print_error(problem);
            return exit_status::bad_input;
        }
        report.emplace(request.report);
    }

    std::vector<Port_report> reports(static_cast<std::size_t>(request.ports.size()));
    Run_hooks hooks;
    hooks.port_ended = [&](std::size_t i, const Port_run &run) {
        Port_report port = report_of(*run.sessions[i]);
        port.file = files.value(static_cast<qsizetype>(i));
        keep_settings(port);
        if (report)
            report->append(port.port, report_line(request, port, run.earlier[i], run.ended[i]));
        reports[i] = std::move(port);
    };
    hooks.interrupted = [&report] {
        if (report)
            report->stop_waiting();
    };
    Interruptions interruptions({});
    const std::optional<Port_run> run = run_ports(request, plans, interruptions, hooks);
    if (!run)
        return exit_status::bad_input;

    for (const Port_report &port : reports)
        print_report(request, port);
    // Lines still waiting for the report's lock; Ctrl+C ends the wait.
    if (report) {
        interruptions.set_handler([&report](int, int) { report->stop_waiting(); });
        if (signal_taken() != 0)
            report->stop_waiting();
        report->wait();
        interruptions.set_handler({});
    }
    // A signal that cut a port or the report's wait short ends the run as
    // that signal; one that came when every port had done its task (only
    // the closing exchange left, or the files being written) changed
    // nothing, and the run ends as its reports say.
    const bool cut_short = std::ranges::any_of(reports, [](const Port_report &r) {
        return r.result.status == PortResult::Status::Interrupted;
    }) || (report && report->failed());
    if (const int signal = signal_taken(); signal != 0 && cut_short)
        return status_after(signal);
    const int status = status_of(reports);
    return run->trace_failed || (report && report->failed()) ? exit_status::failed : status;
}

int write(const Cli_request &request)
{
    Settings_struct record;
    if (const QString error = load_with_changes(request, record); !error.isEmpty()) {
        print_error(error);
        return exit_status::bad_input;
    }
    if (const Field_desc *field = first_field_not_shown_exactly(record)) {
        print_error(not_shown_message(request.arguments.at(0), *field, record));
        return exit_status::bad_input;
    }
    record.Freq = 0; // never written: the image carries 0 there
    Port_records ports;
    if (const QString error = port_records(request, record, ports); !error.isEmpty()) {
        print_error(error);
        return exit_status::bad_input;
    }
    Cli_request planned = request;
    planned.ports = ports.ports;
    std::vector<SessionPlan> plans(ports.records.size());
    std::ranges::transform(ports.records, plans.begin(), [&request](const Settings_struct &r) { return plan_for(request, r); });
    return run_ports(planned, plans);
}

// Every port with the same plan.
int run_ports(const Cli_request &request)
{
    return run_ports(request, std::vector<SessionPlan>(static_cast<std::size_t>(request.ports.size()), plan_for(request)));
}

} // namespace

int run_cli(const Cli_request &request)
{
    int status = exit_status::done;
    switch (request.command) {
    case Command::Show:
        status = show(request);
        break;
    case Command::Diff:
        status = diff(request);
        break;
    case Command::Write:
        status = write(request);
        break;
    case Command::Ports:
        status = list_ports(request.json);
        break;
    case Command::Info:
    case Command::Read:
    case Command::Reset:
    case Command::Store:
    case Command::Monitor:
        status = run_ports(request);
        break;
    }
    // Output that went wrong outweighs every outcome but a signal.
    if (const int output = end_of_output(); output >= 0 && signal_taken() == 0)
        return output;
    return status;
}

} // namespace cli
