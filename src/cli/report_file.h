// zr57ctl --report FILE: what was done on each port, kept. Every run
// appends one JSON line per port, whatever came of it:
//
//   time       when the port's operation ended, ISO 8601 with the zone
//   host       the machine's name
//   port       as given; device: what it resolved to; serial: the
//              adapter's serial number where the system knows it (null else)
//   command    "write", "read", ...; tool: zr57ctl and its version
//   ok, status, error, message, stage   as --json has them
//   version    the firmware ("1.01"), version_word (101)
//   fields     write: the values written, by the record's names; else null
//   verified, stored   write: whether done, null when not asked for
//   attempts   every attempt, in order: {attempt, status, error, message,
//              stage}; more than one only with --retries
//
// Several processes may append to one file at once: each run's lines go in
// one write under an exclusive lock of the file, so no line interleaves with
// another's or is lost; a write that fails is undone, leaving no part line.
// These keys never change with the language of the interface.
#pragma once

#include "cli/command_line.h"
#include "cli/port_report.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <vector>

namespace cli {

QJsonObject report_line(const Cli_request &request, const Port_report &report,
                        const std::vector<PortResult> &earlier, const QDateTime &ended);

// Appends the lines to the file (created when missing). Empty when done,
// else why not, in Russian.
QString append_report(const QString &path, const QList<QJsonObject> &lines);

// The serial number of the USB adapter behind a serial device, as the
// system gives it (sysfs); empty when it gives none (a built-in port, a
// pseudo-terminal, a network port).
QString adapter_serial(const QString &device);

} // namespace cli
