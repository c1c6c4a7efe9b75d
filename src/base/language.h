// The language the programs speak: Russian, their own, unless the user asks
// for English. The texts of the programs are written in Russian and pass
// through Qt's translation; English comes from the catalogue built from
// translations/zr57_en.ts, which the programs carry inside them.
//
// Shared by the window program and zr57ctl: Qt Core only, no widgets.
#pragma once

#include <QString>

#include <optional>

namespace lang {

enum class Language { Russian, English };

// "ru" or "en", in any letter case; nothing for anything else.
std::optional<Language> language_named(const QString &name);
QString language_code(Language language);

// The language the user chose, the first of: the program's --lang option
// (`option`), the environment variable ZR57_LANG, the choice kept by the
// window's menu «Язык / Language», Russian. A ZR57_LANG that names no
// language is passed over (language_warning() says so).
Language chosen_language(std::optional<Language> option);

// When ZR57_LANG is set but names no language: a line that says so, in the
// language in use, without the program's name; otherwise empty.
QString language_warning();

// The choice of the menu «Язык / Language», kept for the user between runs
// (in the user's settings of the program, the key "language").
std::optional<Language> kept_language();
void keep_language(Language language);

// Makes `language` the one the program speaks from now on: its own texts,
// Qt's own texts (dialogs, standard buttons, the command-line parser) and
// the default locale (numbers and dates in the file dialogs). Needs the
// application object, which owns the translators; a second call replaces
// what the first installed.
void use_language(Language language);

// The language of the last use_language(); Russian before any.
Language language_in_use();

} // namespace lang
