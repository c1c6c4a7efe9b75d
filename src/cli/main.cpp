// zr57ctl: the command line of the ZR57 configuration tool. The same
// settings model and the same module link as the window, without widgets
// and without a display; every port its own link, all in one event loop.
#include "base/language.h"
#include "cli/cli_run.h"
#include "cli/command_line.h"
#include "cli/output.h"
#include "cli/signals.h"
#include "settings/file_name.h"

#include <QCoreApplication>

#include <zr57_version.h>

int main(int argc, char *argv[])
{
    cli::ignore_sigpipe();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zr57ctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZR57_VERSION));
    // File names exactly as the system gives them (file_name.h).
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << file_name_from_system(argv[i]);
    // In the language chosen (Russian unless --lang en or ZR57_LANG=en), Qt's
    // own texts (the command-line parser's errors) too.
    lang::use_language(command_language(arguments));
    if (const QString warning = lang::language_warning(); !warning.isEmpty())
        cli::print_error(warning);
    const Parsed_command_line parsed = parse_command_line(arguments, qEnvironmentVariable("ZR57CTL_PORT"));
    int status = exit_status::done;
    switch (parsed.outcome) {
    case Parsed_command_line::Outcome::Help:
        cli::print(help_text());
        break;
    case Parsed_command_line::Outcome::Version:
        cli::print(QStringLiteral("zr57ctl %1\n").arg(QStringLiteral(ZR57_VERSION)));
        break;
    case Parsed_command_line::Outcome::Error:
        cli::print_error(parsed.error + QCoreApplication::translate("zr57ctl", "\nПодробнее: zr57ctl --help"));
        return exit_status::bad_input;
    case Parsed_command_line::Outcome::Run:
        return cli::run_cli(parsed.request);
    }
    if (const int output = cli::end_of_output(); output >= 0)
        return output;
    return status;
}
