// The report of each port once its session has ended: a line (on standard
// output for what was done, on standard error for what was not), or one
// JSON object with the same keys for a command whatever the outcome.
//
// JSON keys of every port's object:
//   port, device, ok, status ("done", "failed", "differs", "interrupted",
//   "unconfirmed": a write, reset or store went out, its confirmation not),
//   error (a stable English code, null when none), message (Russian, null
//   when none), hint (what to do, null when none), stage (the step that
//   failed or was cut short, null when none), version ("1.01"),
//   version_word (101), can (true when the firmware supports CAN2.0B);
// and by command:
//   info     Freq
//   read     settings, shown, file (read -o)
//   write    verified, stored (null when not asked for), differences,
//            dry_run (differences: what a write would change, "written"
//            being what it would write)
//   monitor  Freq (the last reading), values (how many were taken)
// A value that is not known is null.
#pragma once

#include "cli/command_line.h"
#include "cli/port_session.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>

namespace cli {

// One port's outcome: what its session came to, amended by what the
// program did with it afterwards (read -o writing its file).
struct Port_report {
    QString port;
    Task task = Task::Info;
    bool verify = false;
    bool store = false;
    bool dry_run = false;
    PortResult result;
    QString file; // read -o: the file written; empty when none
};

Port_report report_of(const PortSession &session);

// Marks the report failed: its result could not be kept (read -o: the file
// was not written, `code` "file_not_written").
void fail_report(Port_report &report, const QString &code, const QString &message);

QJsonObject port_json(const Port_report &report);

// Prints the port's report as the request asks (text or JSON; with -q only
// what failed). With several ports every line starts with its port.
void print_report(const Cli_request &request, const Port_report &report);

// monitor: one reading, as a line "time<TAB>port<TAB>freq", a CSV row or a
// JSON object {"time", "port", "Freq"}.
void print_reading(const Cli_request &request, const QString &port, std::uint32_t freq);

// "done", "failed", ...
QString status_name(PortResult::Status status);

} // namespace cli
