/*
 * Prints one settings record or compares two, and returns the exit status. For a comparison, file
 * sources are loaded straight into their records while port sources are only gathered; these are
 * then read in a single run and copied into the records left for them. The fields are compared
 * only once both records are filled.
 */
#include "cli/offline_commands.h"

#include "cli/output.h"
#include "cli/port_report.h"
#include "cli/session_runner.h"
#include "cli/settings_report.h"
#include "cli/settings_source.h"

#include <QCoreApplication>

namespace cli {

int show(const Cli_request &request)
{
    const QString &path = request.arguments.at(0);
    Settings_struct record;
    if (const QString error = load_with_changes(request, record); !error.isEmpty()) {
        print_error(error);
        return exit_status::bad_input;
    }
    if (request.json) {
        print_json({{QStringLiteral("file"), path},
                    {QStringLiteral("settings"), settings_values_json(record)},
                    {QStringLiteral("shown"), settings_shown_json(record)}});
    } else {
        print(settings_text(record));
        // The warning goes to standard error, so redirected output holds the settings alone. It
        // names just the first such field.
        if (const Field_desc *field = first_field_not_shown_exactly(record))
            print_to_stderr(
                QCoreApplication::translate("zr57ctl", "Внимание: %1\n").arg(not_shown_message(path, *field, record)));
    }
    return exit_status::done;
}

namespace {

// Reads the modules of diff's port:PORT sources into `records`. The exit
// status when they could not all be read, else done.
int read_ports(const Cli_request &request, const QStringList &ports, Settings_struct *records[2])
{
    // A copy, so the request's other options stay in force while the command and ports are set for
    // this reading.
    Cli_request reading = request;
    reading.command = Command::Diff;
    reading.ports = ports;
    Interruptions interruptions({});
    const std::optional<Port_run> run = run_ports(reading, plan_for(reading), interruptions);
    if (!run)
        return exit_status::bad_input;
    const Sessions &sessions = run->sessions;

    bool all_read = true;
    for (const auto &session : sessions)
        all_read = all_read && session->result().status == PortResult::Status::Done;
    // A signal stops the comparison even when every port has been read.
    if (!all_read || signal_taken() != 0) {
        for (const auto &session : sessions)
            if (session->result().status != PortResult::Status::Done)
                print_report(reading, report_of(*session));
        // Asked before the plain failure, because an interrupted reading can leave ports unread
        // too.
        if (signal_taken() != 0)
            return status_after(signal_taken());
        return exit_status::failed;
    }
    // Relies on the sessions standing in the order of the ports, which were gathered in the order
    // of the sources. With a file first and a port second, records[0] is null and session 0 fills
    // records[1].
    std::size_t next = 0;
    for (int i = 0; i < 2; ++i)
        if (records[i])
            *records[i] = *sessions[next++]->result().read;
    // The records are filled by now, but a failed trace still keeps diff from comparing them.
    return run->trace_failed ? exit_status::failed : exit_status::done;
}

} // namespace

int diff(const Cli_request &request)
{
    static const QString port_prefix = QStringLiteral("port:");
    Settings_struct records[2];
    // A pointer that is not null marks a source that is a port, and says where its settings go.
    Settings_struct *from_ports[2] = {nullptr, nullptr};
    QStringList ports;
    // Files are loaded here, before any port is read, so a bad file ends the command without
    // touching a module.
    for (int i = 0; i < 2; ++i) {
        const QString &source = request.arguments.at(i);
        if (source.startsWith(port_prefix)) {
            ports << source.mid(port_prefix.size());
            from_ports[i] = &records[i];
        } else if (const QString error = load_settings(source, records[i]); !error.isEmpty()) {
            print_error(error);
            return exit_status::bad_input;
        }
    }
    if (!ports.isEmpty())
        if (const int status = read_ports(request, ports, from_ports); status != exit_status::done)
            return status;

    const QList<const Field_desc *> fields = differing_fields(records[0], records[1]);
    if (request.json) {
        print_json({{QStringLiteral("a"), request.arguments.at(0)},
                    {QStringLiteral("b"), request.arguments.at(1)},
                    {QStringLiteral("same"), fields.isEmpty()},
                    {QStringLiteral("differences"), differences_json(fields, records[0], records[1])}});
    } else if (fields.isEmpty()) {
        print(QCoreApplication::translate("zr57ctl", "%1 и %2: настройки совпадают\n")
                  .arg(request.arguments.at(0), request.arguments.at(1)));
    } else {
        print(QCoreApplication::translate("zr57ctl", "поле\tподпись\t%1\t%2\n")
                  .arg(request.arguments.at(0), request.arguments.at(1))
              + differences_text(fields, records[0], records[1]));
    }
    // The status alone tells a script whether the settings differ, in both forms of the report.
    return fields.isEmpty() ? exit_status::done : exit_status::differs;
}

} // namespace cli
