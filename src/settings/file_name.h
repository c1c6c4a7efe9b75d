// File names exactly as the system gives them.
//
// A file name on this system is a string of bytes, not necessarily UTF-8
// ("bad\xff.z57"). Decoded as UTF-8 such a name would lose its odd bytes
// and name another file. Here every byte that is no part of valid UTF-8
// becomes a character of its own (U+DC80..U+DCFF, which no valid text
// holds), and turns back into the same byte on the way to the system: a
// name taken from the command line opens the file it names, and is printed
// as the user typed it. Names in valid UTF-8 are plain text both ways.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// From the system: a command-line argument, a name read from a folder.
QString file_name_from_system(QByteArrayView bytes);

// To the system: the bytes to open. Also the bytes to print a text with
// such names in, so that the terminal shows them as the system has them.
QByteArray file_name_to_system(const QString &name);
