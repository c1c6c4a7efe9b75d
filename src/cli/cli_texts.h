// How zr57ctl puts a name or a note into its sentences, in the language in
// use.
#pragma once

#include <QString>

// A name or a text quoted: «Номер модуля» in Russian, "Module number" in
// English.
QString quoted(const QString &text);

// A sentence with a note on it in brackets, the sentence's full stop after
// the bracket: "Неверное значение номера модуля." and "от 1 до 255" give
// "Неверное значение номера модуля (от 1 до 255)."
QString with_note(const QString &sentence, const QString &note);
