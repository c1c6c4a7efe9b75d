/*
 * Turns the words typed after the program's name into a Cli_request, a call for help or the
 * version, or a one-line error. parse_command_line() finds the command's row in a table, checks
 * the number of arguments and the options against it, resolves the ports and then reads the
 * remaining option values; the first problem found ends the work. command_language() scans the raw
 * words on its own, without the parser, because the parser's messages already need a language.
 */
#include "cli/command_line.h"

#include "base/language.h"
#include "cli/cli_texts.h"
#include "cli/natural_order.h"
#include "link/port_name.h"
#include "settings/file_name.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <iterator>

#include <glob.h>

namespace {

// One row per command: how it is typed and what parse_command_line() demands of it before looking
// at the option values.
struct Command_name {
    const char *name;
    Command command;
    // An exact number: both more and fewer arguments are errors.
    int files;        // arguments after the command
    // Also decides whether --trace, --retries, --timeout and --report are accepted, and whether
    // the default port is used.
    bool needs_ports; // -p required
};

// Read in both directions: parse_command_line() goes from name to command, command_name() from
// command to name. A command without a row could not be typed and would have an empty name.
constexpr Command_name commands[] = {
    {"info", Command::Info, 0, true},     {"read", Command::Read, 0, true},
    {"write", Command::Write, 1, true},   {"reset", Command::Reset, 0, true},
    {"store", Command::Store, 0, true},   {"show", Command::Show, 1, false},
    {"diff", Command::Diff, 2, false},    {"monitor", Command::Monitor, 0, true},
    {"ports", Command::Ports, 0, false},
};

bool is_pattern(const QString &text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?')) || text.contains(QLatin1Char('['));
}

} // namespace

QString command_name(Command command)
{
    const auto *found = std::ranges::find_if(commands, [command](const Command_name &c) { return c.command == command; });
    return found == std::end(commands) ? QString() : QString::fromLatin1(found->name);
}

QStringList expand_port(const QString &port)
{
    // A plain name is returned without looking at the file system, so a device that does not exist
    // still reaches resolve_port_name() in the caller. Only a pattern can give an empty list.
    if (!is_pattern(port))
        return {port};
    // Zeroed so that globfree() below is valid also when glob() finds nothing or fails.
    glob_t found{};
    QStringList ports;
    const QByteArray pattern = file_name_to_system(port);
    if (::glob(pattern.constData(), 0, nullptr, &found) == 0)
        for (std::size_t i = 0; i < found.gl_pathc; ++i)
            ports << file_name_from_system(found.gl_pathv[i]);
    ::globfree(&found);
    // glob() sorts by characters, which puts ttyUSB10 before ttyUSB2.
    cli::sort_naturally(ports);
    return ports;
}

Parsed_command_line parse_command_line(const QStringList &arguments, const QString &default_port)
{
    Parsed_command_line parsed;
    Cli_request &r = parsed.request;

    QCommandLineParser parser;
    // Help and version are ordinary options here, so that parse_command_line() reports them as
    // outcomes and the caller decides what to print.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("V"), QStringLiteral("version")}, QString());
    const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")}, QString(), QStringLiteral("PORT"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, QString(),
                                    QStringLiteral("FILE"));
    const QCommandLineOption set(QStringLiteral("set"), QString(), QStringLiteral("FIELD=VALUE"));
    const QCommandLineOption verify(QStringLiteral("verify"), QString());
    const QCommandLineOption store(QStringLiteral("store"), QString());
    const QCommandLineOption json(QStringLiteral("json"), QString());
    const QCommandLineOption csv(QStringLiteral("csv"), QString());
    const QCommandLineOption count(QStringLiteral("count"), QString(), QStringLiteral("N"));
    const QCommandLineOption trace(QStringLiteral("trace"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption plan(QStringLiteral("plan"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption retries(QStringLiteral("retries"), QString(), QStringLiteral("N"));
    const QCommandLineOption timeout(QStringLiteral("timeout"), QString(), QStringLiteral("MS"));
    const QCommandLineOption report(QStringLiteral("report"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption dry_run(QStringLiteral("dry-run"), QString());
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")}, QString());
    const QCommandLineOption language(QStringLiteral("lang"), QString(), QStringLiteral("LANG"));
    parser.addOptions({help, version, port, output, set, verify, store, json, csv, count, trace, plan, retries, timeout,
                       report, dry_run, quiet, language});

    // For use as "return error(...)": it hands back a copy of the result with the message in it.
    // The request inside may be filled only in part, so it is of use only when the outcome is Run.
    auto error = [&parsed](const QString &text) {
        parsed.outcome = Parsed_command_line::Outcome::Error;
        parsed.error = text;
        return parsed;
    };

    // parse() takes the first word for the program's name, which `arguments` lacks, hence the one
    // put in front. Unlike process(), it returns on a bad line instead of ending the program.
    if (!parser.parse(QStringList{QStringLiteral("zr57ctl")} + arguments))
        return error(parser.errorText());
    // The language itself is taken before the parsing (command_language()).
    if (parser.isSet(language) && !lang::language_named(parser.value(language)))
        return error(
            QCoreApplication::translate("zr57ctl", "язык «%1» неизвестен (ru или en)").arg(parser.value(language)));
    // Help and version come before the command is looked for, so "zr57ctl --help" needs no
    // command. An unknown option or language is still reported first, and help wins when both are
    // given.
    if (parser.isSet(help)) {
        parsed.outcome = Parsed_command_line::Outcome::Help;
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.outcome = Parsed_command_line::Outcome::Version;
        return parsed;
    }

    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return error(QCoreApplication::translate(
            "zr57ctl", "не задана команда (info, read, write, reset, store, show, diff, monitor, ports)"));
    const QString name = positional.takeFirst();
    const Command_name *command = nullptr;
    for (const Command_name &c : commands)
        if (name == QLatin1StringView(c.name))
            command = &c;
    if (!command)
        return error(QCoreApplication::translate("zr57ctl", "неизвестная команда «%1»").arg(name));
    r.command = command->command;

    if (positional.size() > command->files) {
        // The first argument too many. With -p /dev/ttyUSB* unquoted, the shell may turn the
        // pattern into several names: -p takes the first and the second lands here, which is why a
        // word that looks like a port gets the hint about quotes.
        const QString &extra = positional.at(command->files);
        QString text = QCoreApplication::translate("zr57ctl", "лишний аргумент «%1»").arg(extra);
        if (extra.startsWith(QLatin1Char('/')) || extra.startsWith(QLatin1String("COM")))
            text += QCoreApplication::translate(
                "zr57ctl", " (каждый порт — после своего -p; шаблон заключите в кавычки: -p '/dev/ttyUSB*')");
        return error(text);
    }
    if (positional.size() < command->files)
        return error(command->files == 2
                         ? QCoreApplication::translate("zr57ctl", "команде %1 нужны два источника: файлы или port:ПОРТ")
                               .arg(name)
                         : QCoreApplication::translate("zr57ctl", "команде %1 нужен файл настроек").arg(name));
    r.arguments = positional;

    // Options that belong to some commands only.
    const bool write = r.command == Command::Write;
    // Holds references to the options above, so it must not outlive them. An option without a row,
    // such as --json or --quiet, is accepted with every command; a new option meant for some
    // commands only needs a row here.
    const struct {
        const QCommandLineOption &option;
        bool allowed;
    } belongs[] = {
        {port, command->needs_ports},
        {output, r.command == Command::Read},
        {set, write || r.command == Command::Show},
        {verify, write},
        {store, write},
        {plan, write},
        {count, r.command == Command::Monitor},
        {csv, r.command == Command::Monitor},
        {trace, command->needs_ports || r.command == Command::Diff},
        {retries, command->needs_ports || r.command == Command::Diff},
        {timeout, command->needs_ports || r.command == Command::Diff},
        {report, command->needs_ports},
        {dry_run, write},
    };
    // The message names the option by its last name, the long one: -p for a command without ports
    // is reported as --port.
    for (const auto &b : belongs)
        if (parser.isSet(b.option) && !b.allowed)
            return error(QCoreApplication::translate("zr57ctl", "ключ --%1 не относится к команде %2")
                             .arg(b.option.names().constLast(), name));

    // Every port is named well before any is opened; two names of one
    // device are one port.
    QStringList seen;
    // `seen` holds the identities from port_identity(), while r.ports keeps the names as given. Of
    // two names for one device the first one stays.
    QStringList port_values = parser.values(port);
    // A port from the environment is named by its variable in messages: the
    // user gave no -p.
    const bool from_environment =
        port_values.isEmpty() && command->needs_ports && !default_port.isEmpty() && !parser.isSet(plan);
    if (from_environment)
        port_values << default_port;
    // The default port takes the same path as the values of -p, so it may be a pattern too.
    for (const QString &value : std::as_const(port_values)) {
        const QStringList expanded = expand_port(value);
        if (expanded.isEmpty())
            return error(from_environment
                             ? QCoreApplication::translate(
                                   "zr57ctl", "ZR57CTL_PORT: шаблон портов «%1» не соответствует ни одному устройству")
                                   .arg(value)
                             : QCoreApplication::translate(
                                   "zr57ctl", "шаблон портов «%1» не соответствует ни одному устройству")
                                   .arg(value));
        for (const QString &p : expanded) {
            if (QString why; !resolve_port_name(p, &why)) {
                // The reason may name the port itself: once is enough.
                if (why.startsWith(p + QStringLiteral(": ")))
                    why = why.mid(p.size() + 2);
                return error(QStringLiteral("%1%2: %3")
                                 .arg(from_environment ? QStringLiteral("ZR57CTL_PORT=") : QStringLiteral("-p "),
                                      quoted(p), why));
            }
            if (seen.contains(port_identity(p)))
                continue;
            seen << port_identity(p);
            r.ports << p;
        }
    }
    // The ports of diff stay in r.arguments with their prefix and are not added to r.ports. They
    // get the same name check here, and two names of one device are refused, as there would be
    // nothing to compare.
    if (r.command == Command::Diff) {
        static const QString port_prefix = QStringLiteral("port:");
        QStringList sources;
        for (const QString &source : std::as_const(r.arguments)) {
            if (!source.startsWith(port_prefix))
                continue;
            const QString p = source.mid(port_prefix.size());
            if (p.isEmpty())
                return error(QCoreApplication::translate("zr57ctl", "%1: после port: нужен порт").arg(source));
            if (QString why; !resolve_port_name(p, &why))
                return error(QStringLiteral("%1: %2").arg(source, why));
            if (sources.contains(port_identity(p)))
                return error(QCoreApplication::translate("zr57ctl", "оба источника — один порт %1").arg(p));
            sources << port_identity(p);
        }
    }
    // Ports in natural order: ttyUSB2 before ttyUSB10.
    cli::sort_naturally(r.ports);
    r.plan = parser.value(plan);
    // An option given with an empty value must be told from one not given, because an empty r.plan
    // means that there is no plan. The checks of -o and --report below do the same.
    if (parser.isSet(plan) && r.plan.isEmpty())
        return error(QCoreApplication::translate("zr57ctl", "--plan: пустое имя файла"));
    // A plan can stand in for -p here only for write, since --plan was refused above for the other
    // commands.
    if (command->needs_ports && r.ports.isEmpty() && r.plan.isEmpty())
        return error(write ? QCoreApplication::translate(
                         "zr57ctl", "команде write нужен порт: -p ПОРТ, --plan ФАЙЛ или ZR57CTL_PORT")
                           : QCoreApplication::translate("zr57ctl", "команде %1 нужен порт: -p ПОРТ (или ZR57CTL_PORT)")
                                 .arg(name));

    r.output = parser.value(output);
    if (parser.isSet(output) && r.output.isEmpty())
        return error(QCoreApplication::translate("zr57ctl", "-o: пустое имя файла"));
    r.sets = parser.values(set);
    r.verify = parser.isSet(verify);
    r.store = parser.isSet(store);
    r.json = parser.isSet(json);
    r.csv = parser.isSet(csv);
    // Only read gets this far with an output file, so no check of the command is needed.
    if (r.json && r.output == QLatin1String("-"))
        return error(QCoreApplication::translate(
            "zr57ctl", "-o - и --json вместе не задаются: стандартный вывод занят файлом настроек"));
    if (r.json && r.csv)
        return error(QCoreApplication::translate("zr57ctl", "--json и --csv вместе не задаются"));
    if (parser.isSet(count)) {
        bool ok = false;
        r.count = parser.value(count).toInt(&ok);
        // Zero is refused because 0 in r.count means no limit, which is what leaving the option
        // out gives. toInt() also fails on a number too large for an int, such as 3000000000.
        if (!ok || r.count <= 0)
            return error(QCoreApplication::translate("zr57ctl", "--count ожидает целое число больше 0, а не «%1»")
                             .arg(parser.value(count)));
    }
    r.dry_run = parser.isSet(dry_run);
    r.quiet = parser.isSet(quiet);
    if (r.dry_run && (r.verify || r.store))
        return error(QCoreApplication::translate(
            "zr57ctl", "--dry-run ничего не записывает: --verify и --store с ним не задаются"));
    r.report = parser.value(report);
    if (parser.isSet(report) && r.report.isEmpty())
        return error(QCoreApplication::translate("zr57ctl", "--report: пустое имя файла"));
    if (parser.isSet(retries)) {
        bool ok = false;
        r.retries = parser.value(retries).toInt(&ok);
        // Without the option r.retries keeps its default, 0; the range is checked only for a value
        // that was typed.
        if (!ok || r.retries < 0 || r.retries > 100)
            return error(QCoreApplication::translate("zr57ctl", "--retries ожидает целое число от 0 до 100, а не «%1»")
                             .arg(parser.value(retries)));
    }
    if (parser.isSet(timeout)) {
        bool ok = false;
        r.timeout_ms = parser.value(timeout).toInt(&ok);
        if (!ok || r.timeout_ms < 10 || r.timeout_ms > 600'000)
            return error(QCoreApplication::translate(
                             "zr57ctl", "--timeout ожидает время ответа в миллисекундах, от 10 до 600000, а не «%1»")
                             .arg(parser.value(timeout)));
    }
    if (parser.isSet(trace)) {
        // Assigned only when the option is given: an r.trace without a value means no trace.
        r.trace = parser.value(trace);
        if (r.trace->isEmpty())
            return error(QCoreApplication::translate("zr57ctl", "--trace: пустое имя файла"));
    }
    // The outcome starts as Error and becomes Run only here, after every check has passed.
    parsed.outcome = Parsed_command_line::Outcome::Run;
    return parsed;
}

lang::Language command_language(const QStringList &arguments)
{
    std::optional<lang::Language> option;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // What follows "--" is an argument and not an option, as for the parser.
        if (arg == QLatin1String("--"))
            break;
        // The last --lang wins, as with parser.value(). An unknown name empties `option` again, so
        // "--lang en --lang xx" falls back to the environment, and parse_command_line() then
        // reports xx in that language.
        if (arg == QLatin1String("--lang") && i + 1 < arguments.size())
            option = lang::language_named(arguments.at(i + 1));
        else if (arg.startsWith(QLatin1String("--lang=")))
            option = lang::language_named(arg.mid(7));
    }
    if (option)
        return *option;
    return lang::language_named(qEnvironmentVariable("ZR57_LANG")).value_or(lang::Language::Russian);
}
