// Start-up: the main window first, then the pattern editor (hidden), then the
// event loop until the main window is closed; a settings file named on the
// command line is opened once the window is up. The exit code is 0, but 2 for
// a command line the program does not understand and 1 without a display.
#include "app/command_line.h"
#include "app/language.h"
#include "ui/main/Zr57.h"
#include "ui/main/app_setup.h"
#include "ui/pattern/led_setup_for_zr57.h"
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

QStringList arguments_before_qt(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

void print(const QString &text, std::FILE *stream)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

// --help and --version answer at once; anything else waits for Qt.
bool answered_before_qt(const app::Command_line &line, int &argc, char *argv[])
{
    switch (line.action) {
    case app::Command_line::Action::Help: {
        // In the language chosen, whose texts need an application object.
        const QCoreApplication texts(argc, argv);
        lang::use_language(lang::chosen_language(line.language));
        print(app::help_text(), stdout);
        return true;
    }
    case app::Command_line::Action::Version:
        print(app::version_text(), stdout);
        return true;
    case app::Command_line::Action::Run:
    case app::Command_line::Action::Error:
        break;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (answered_before_qt(app::parse_command_line(arguments_before_qt(argc, argv)), argc, argv))
        return 0;
    if (display_missing()) {
        std::fprintf(stderr, "zr57: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                             "start it on a desktop or under xvfb-run.\n");
        return 1;
    }

    QApplication app(argc, argv);
    // Qt's own options are gone from the arguments now.
    const QStringList args = QCoreApplication::arguments().mid(1);
    set_up_application(app, lang::chosen_language(app::parse_command_line(args).language));
    // Read again, for what is wrong with it in the language chosen.
    const app::Command_line line = app::parse_command_line(args);
    if (line.action == app::Command_line::Action::Error) {
        print(QStringLiteral("zr57: %1 (zr57 --help lists the options)\n").arg(line.error), stderr);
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
