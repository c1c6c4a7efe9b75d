// Start-up: the main window first, then the pattern editor (hidden), then the
// event loop until the main window is closed; a settings file named on the
// command line is opened once the window is up. The exit code is 0, but 2 for
// a command line the program does not understand (told before anything else)
// and 1 without a display.
#include "app/command_line.h"
#include "base/language.h"
#include "settings/file_name.h"
#include "ui/main/Zr57.h"
#include "ui/main/app_setup.h"
#include "ui/pattern/led_setup_for_zr57.h"
#include "ui/platform/guarded_application.h"
#include "ui/platform/message_box.h"
#include "ui/platform/quit_on_close.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Without a display Qt would abort with a long platform-plugin message.
bool display_missing()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return false;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

// The arguments after the program's name, file names as the system gives
// them (file_name.h).
QStringList arguments_of(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << file_name_from_system(argv[i]);
    return args;
}

void print(const QString &text, std::FILE *stream)
{
    const QByteArray bytes = file_name_to_system(text);
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

void print_mistake(const app::Command_line &line)
{
    print(QCoreApplication::translate("app", "zr57: %1 (ключи: zr57 --help)\n").arg(line.error), stderr);
}

// Before Qt starts: --help, --version and a mistake on the line are answered
// at once, and so is a missing display; a file to open waits for the window.
// The status to end with, or -1 to go on.
int answered_before_qt(const QStringList &args, int &argc, char *argv[])
{
    const app::Command_line line = app::parse_command_line(args, app::Qt_options::Present);
    if (line.action == app::Command_line::Action::Version) {
        print(app::version_text(), stdout);
        return 0;
    }
    const bool no_display = display_missing();
    if (line.action == app::Command_line::Action::Run && !no_display)
        return -1;
    // In the language chosen, whose texts need an application object.
    const QCoreApplication texts(argc, argv);
    lang::use_language(lang::chosen_language(line.language));
    switch (line.action) {
    case app::Command_line::Action::Help:
        print(app::help_text(), stdout);
        return 0;
    case app::Command_line::Action::Error:
        print_mistake(app::parse_command_line(args, app::Qt_options::Present)); // read again in that language
        return 2;
    case app::Command_line::Action::Run:
    case app::Command_line::Action::Version:
        break;
    }
    print(QCoreApplication::translate("app", "zr57: нет дисплея (не заданы ни DISPLAY, ни WAYLAND_DISPLAY); "
                                             "запустите программу на рабочем столе или под xvfb-run.\n"),
          stderr);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const int status = answered_before_qt(arguments_of(argc, argv), argc, argv); status >= 0)
        return status;

    GuardedApplication app(argc, argv);
    // Qt has taken its own options out of argv now.
    const QStringList args = arguments_of(argc, argv);
    set_up_application(app, lang::chosen_language(app::parse_command_line(args).language));
    // Read again, for what is wrong with it in the language chosen.
    const app::Command_line line = app::parse_command_line(args);
    if (line.action == app::Command_line::Action::Error) {
        print_mistake(line);
        return 2;
    }
    if (const QString warning = lang::language_warning(); !warning.isEmpty())
        print(QStringLiteral("zr57: %1\n").arg(warning), stderr);
    try {
        Settings_struct settings;
        TMain Main(settings);
        TForm1 Form1; // hidden until a "Настроить" button opens it
        Main.set_pattern_editor(Form1);

        // Closing the main window ends the program at once, even while one of
        // its parentless message boxes is still open.
        QuitOnClose quit_on_close;
        Main.installEventFilter(&quit_on_close);
        show_main_window(Main);
        if (!line.file.isEmpty())
            open_file_at_start(Main, line.file);
        QApplication::exec();
    } catch (const std::exception &e) {
        show_error_box(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        show_error_box(QString());
    }
    return 0;
}
