// The application as src/app/main.cpp sets it up before creating the
// windows: the Fusion style, Russian translations and locale, the icon. The
// benchmark's windows are made the same way so that they cost what the
// program's cost.
#pragma once

class QApplication;

void set_up_like_the_program(QApplication &app);
