// Start-up: the main window first, then the pattern editor (hidden), then the
// event loop until the main window is closed. The exit code is always 0.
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

} // namespace

int main(int argc, char *argv[])
{
    if (display_missing()) {
        std::fprintf(stderr, "zr57: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                             "start it on a desktop or under xvfb-run.\n");
        return 1;
    }

    QApplication app(argc, argv);
    try {
        set_up_application(app);

        Settings_struct settings;
        TMain Main(settings);
        TForm1 Form1; // hidden until a "Настроить" button opens it
        Main.set_pattern_editor(Form1);

        // Closing the main window ends the program at once, even while one of
        // its parentless message boxes is still open.
        QuitOnClose quit_on_close;
        Main.installEventFilter(&quit_on_close);
        Main.show();
        QApplication::exec();
    } catch (const std::exception &e) {
        show_error_box(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        show_error_box(QString());
    }
    return 0;
}
