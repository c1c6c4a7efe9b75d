// The command line of zr57ctl: one command, its arguments and options.
#pragma once

#include "base/language.h"

#include <QString>
#include <QStringList>

#include <optional>

// Exit statuses.
namespace exit_status {
inline constexpr int done = 0;
inline constexpr int failed = 1;      // the module or the line failed on some port
inline constexpr int bad_input = 2;   // bad command line or unusable input file
inline constexpr int differs = 3;     // --verify or diff found a difference
// A run that a signal ended: 128 + the signal (130 for Ctrl+C).
} // namespace exit_status

enum class Command { Info, Read, Write, Reset, Store, Show, Diff, Monitor, Ports };

struct Cli_request {
    Command command = Command::Info;
    QStringList ports;     // expanded, without duplicates
    QStringList arguments; // the command's own: FILE, or A and B (port:PORT checked)
    QString output;        // read -o
    QStringList sets;      // write/show --set FIELD=VALUE, in order
    bool verify = false;
    bool store = false;
    bool json = false;
    bool csv = false;
    int count = 0;         // monitor --count; 0 for no limit
    std::optional<QString> trace; // "-" for stderr
    int retries = 0;       // --retries: attempts after the first one that the line failed
    int timeout_ms = 1000; // --timeout: how long a reply is awaited
    bool dry_run = false;  // write --dry-run: read and compare, write nothing
    bool quiet = false;    // -q: only failures are printed
    QString report;        // --report: the file each port's outcome is appended to; empty when none
    QString plan;          // write --plan: a value per port (plan_file.h); empty when none
};

struct Parsed_command_line {
    enum class Outcome { Run, Help, Version, Error };
    Outcome outcome = Outcome::Error;
    Cli_request request;
    QString error; // Error: what is wrong, in one line
};

// The command's name as typed: "write", "info", ...
QString command_name(Command command);

// `arguments` without the program's name. A command that needs a port and
// has no -p takes `default_port` (ZR57CTL_PORT) when it is not empty.
Parsed_command_line parse_command_line(const QStringList &arguments, const QString &default_port = {});

// Expands one -p value: a port as it stands, or the devices a pattern with
// *, ? or [...] matches, in natural order (natural_order.h). Empty for a pattern that matches nothing.
QStringList expand_port(const QString &port);

QString help_text();

// The language zr57ctl speaks: that of --lang LANG (or --lang=LANG) among
// `arguments`, else that of the environment variable ZR57_LANG, else
// Russian. The choice of the window's menu «Язык / Language» is the
// window's own: a script's output does not change with it. Never the
// --json keys and error codes, nor the --csv headers.
lang::Language command_language(const QStringList &arguments);
