// The application as the program sets it up before it makes its windows: the
// Fusion style with a visible focus and the menus' letters under Alt
// (keyboard_style.h), the language (the program's texts, Qt's own translations for
// its dialogs and buttons, the locale: Russian unless English is chosen), the
// icon, the version and the desktop entry the windows belong to.
#pragma once

#include "base/language.h"

class QApplication;
class QString;
class TMain;

void set_up_application(QApplication &app, lang::Language language = lang::Language::Russian);

// Shows the main window at its place, fitted to the screen.
void show_main_window(TMain &main);

// Opens the settings file `name` as «Файл → Открыть» does, as soon as the
// event loop runs: the window is on screen first, and a message about a
// damaged or unreadable file appears over it.
void open_file_at_start(TMain &main, const QString &name);
