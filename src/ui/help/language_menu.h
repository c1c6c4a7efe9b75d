// «Помощь → Язык / Language»: the language of the program, Russian or
// English. The choice is kept for the user and taken at the next start of
// the program (the window keeps the texts it was built with); the option
// --lang and the environment variable ZR57_LANG come before it.
#pragma once

class QMenu;

// Adds a separator and the submenu «Язык / Language» at the end of `help`:
// «Русский» and «English», each named in its own language, the language in
// use checked. Choosing the other one says, in that language, that it comes
// with the next start.
void add_language_menu(QMenu *help);
