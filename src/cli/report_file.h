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
//   dry_run    write --dry-run: nothing was written, fields is what would be
//   verified, stored   write: whether done, null when not asked for
//   attempts   every attempt, in order: {attempt, status, error, message,
//              stage}; more than one only with --retries
//
// A port's line is appended as soon as the port has ended, so that a run
// killed later (SIGKILL, the power gone) keeps the lines of the ports done.
// Several processes may append to one file at once: each line goes in whole,
// in one write under an exclusive lock of the file, so no line interleaves
// with another's or is lost; a write that fails is undone, leaving no part
// line. These keys never change with the language of the interface.
#pragma once

#include "cli/command_line.h"
#include "cli/port_report.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

namespace cli {

QJsonObject report_line(const Cli_request &request, const Port_report &report,
                        const std::vector<PortResult> &earlier, const QDateTime &ended);

// Whether the report can be appended to (it is created when missing),
// asked before any port is opened. Empty when it can, else why not, in
// Russian.
QString report_problem(const QString &path);

// The report file of a run. append() writes a port's line at once when the
// file's lock is free; while another program holds it, the line waits on the
// event loop (the ports go on meanwhile), the lock being tried again every
// few milliseconds, for at most `patience_ms`. A wait of more than a second
// is said on standard error, once. stop_waiting() (Ctrl+C) gives up the
// lines waiting at once, and a line that comes later is tried once, without
// waiting. Lines that are not written are named on standard error with why
// (the port, the reason), and the report has failed.
class Report_writer {
public:
    static constexpr int default_patience_ms = 10'000;

    explicit Report_writer(QString path, int patience_ms = default_patience_ms);
    ~Report_writer();
    Report_writer(const Report_writer &) = delete;
    Report_writer &operator=(const Report_writer &) = delete;

    // The port's line, now or once the lock is free.
    void append(const QString &port, const QJsonObject &line);
    // No more waiting for the lock.
    void stop_waiting();
    // Nothing waits to be written.
    bool idle() const { return waiting_ports_.isEmpty(); }
    // Runs the event loop until nothing waits to be written.
    void wait();
    // Some line was not written.
    bool failed() const { return failed_; }

private:
    void attempt();
    void give_up(const QString &reason);
    void settled();

    QString path_;
    int patience_ms_;
    QByteArray waiting_lines_; // whole lines, in the order the ports ended
    QStringList waiting_ports_;
    QElapsedTimer waiting_;    // since the lock was first found held
    QTimer retry_;
    bool stopped_ = false;
    bool said_waiting_ = false;
    bool failed_ = false;
    std::function<void()> on_settled_;
};

// The serial number of the USB adapter behind a serial device, as the
// system gives it (sysfs); empty when it gives none (a built-in port, a
// pseudo-terminal, a network port).
QString adapter_serial(const QString &device);

} // namespace cli
