// File dialogs: Qt's own dialog made fit for the program, and running a
// dialog behind a seam that tests can answer.
#pragma once

#include <QString>

#include <functional>

class QFileDialog;

// Sets up a file dialog whose name filters are set. Qt's own dialog, the one
// used where the desktop offers none, then
// - speaks the program's language throughout: in Russian "Папка" for a
//   folder, sizes in "КБ", dates in the Russian short form (Qt's Russian
//   translation leaves these English);
// - opens at a first size at which the side bar and every column of the
//   detail view show their texts whole;
// - takes a pattern "*.*" as every file, as on Windows, whose convention it
//   is: Qt would hide the names without a point;
// - leaves no popup open when it closes: the name completer's list is a
//   window of its own, which Qt would leave open, eating the next key.
// The desktop's own dialogs do all this themselves and are left alone.
void set_up_file_dialog(QFileDialog &dialog);

// Shows the dialog and returns the chosen file name, or an empty string when
// the user cancelled.
QString run_file_dialog(QFileDialog &dialog);

// Test seam: while a handler is set, the dialog is not shown; the handler
// looks at it and returns the file name the user would have chosen.
using FileDialogHandler = std::function<QString(QFileDialog &)>;
void set_file_dialog_handler(FileDialogHandler handler);
