// The underlined letters of the menus: Alt and the letter opens a menu of
// the menu bar, the letter alone chooses an item of an open menu. They are
// given by the program, not written into the captions, so that a caption
// keeps its words in every language and the letters follow the language.
#pragma once

#include <QString>

class QWidget;

// Gives every item of the menu bar or menu, and of the menus under it, an
// underlined letter of its own within its menu: the first letter of one of
// its words where that is free, else another letter or digit of it. An item
// that has one already keeps it; separators and items without a free letter
// get none. Call it once the menus hold their fixed items; items added
// later (the ports found on the machine) are left as they are.
void give_mnemonics(QWidget &menu);

// A caption with its underlined letter taken out ("&Файл" gives "Файл"),
// "&&" as the "&" it stands for.
QString without_mnemonic(const QString &caption);

// A text shown as a caption as it is, "&" included ("A&B" stays "A&B"
// instead of underlining "B").
QString escaped_for_caption(const QString &text);

// The underlined letter of a caption, lower case; none (a null QChar) when
// it has none.
QChar mnemonic_of(const QString &caption);
