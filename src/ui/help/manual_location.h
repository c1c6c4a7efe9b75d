// Where the user's manual is: the copy installed with the program (next to
// its bin folder, under share/doc/zr57/manual), or for a program run from its
// build tree, the one in the sources (docs/manual).
#pragma once

#include <QString>
#include <QStringList>

// The places looked at, in order: the main page of each copy.
QStringList manual_candidates();

// The main page of the first copy that exists; empty when there is none.
QString manual_file();
