// Where the user's manual is: the copy installed with the program (next to
// its bin folder, under share/doc/zr57/manual), or for a program run from its
// build tree, the one in the sources (docs/manual). The Russian manual is the
// folder's index.html, the English one en/index.html beside it.
#pragma once

#include <QString>
#include <QStringList>

// The places looked at, in order: the main page of each copy in the
// language in use, then, in English, the Russian ones.
QStringList manual_candidates();

// The main page of the first copy that exists; empty when there is none.
QString manual_file();

// The main page in the language in use, relative to the sources' top
// folder: docs/manual/index.html or docs/manual/en/index.html.
QString manual_in_sources();
