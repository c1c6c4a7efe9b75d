// zr57ctl: the command line of the ЖР57 configuration tool. The same
// settings model and the same module link as the window, without widgets
// and without a display; every port its own link, all in one event loop.
#include "cli/cli_run.h"
#include "cli/command_line.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <zr57_version.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zr57ctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZR57_VERSION));
    // Qt's own texts (the command-line parser's errors) in Russian too.
    QTranslator qt;
    if (qt.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt);

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const Parsed_command_line parsed = parse_command_line(arguments);
    switch (parsed.outcome) {
    case Parsed_command_line::Outcome::Help:
        std::fputs(help_text().toUtf8().constData(), stdout);
        return exit_status::done;
    case Parsed_command_line::Outcome::Version:
        std::printf("zr57ctl %s\n", ZR57_VERSION);
        return exit_status::done;
    case Parsed_command_line::Outcome::Error:
        print_error(parsed.error + QStringLiteral("\nПодробнее: zr57ctl --help"));
        return exit_status::bad_input;
    case Parsed_command_line::Outcome::Run:
        break;
    }
    return run_cli(parsed.request);
}
