/*
 * Puts process-wide state in place before any window exists, then shows the main window and queues
 * the loading of a file.
 */
#include "ui/main/app_setup.h"

#include "ui/main/Zr57.h"
#include "ui/main/pictures.h"
#include "ui/platform/keyboard_style.h"
#include "ui/platform/message_box.h"
#include "ui/platform/screen_fit.h"

#include <QApplication>
#include <QTimer>

#include <zr57_version.h>

void set_up_application(QApplication &, lang::Language language)
{
    QApplication::setStyle(new KeyboardStyle);
    lang::use_language(language);
    QApplication::setWindowIcon(application_icon());
    QApplication::setApplicationVersion(QStringLiteral(ZR57_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(ZR57_DESKTOP_ID));
}

void show_main_window(TMain &main)
{
    fit_to_screen(main);
    main.show();
}

void open_file_at_start(TMain &main, const QString &name)
{
    // The name is copied into the callback because the caller's string may be gone by then; with
    // the window as context, destroying it cancels the call.
    QTimer::singleShot(0, &main, guarded([&main, name] { main.open_file(name); }));
}
