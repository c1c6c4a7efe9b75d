// The application as the program sets it up before it makes its windows: the
// Fusion style, the Russian locale and Qt's Russian translations (its own
// dialogs and buttons included), the icon.
#pragma once

class QApplication;

void set_up_application(QApplication &app);
