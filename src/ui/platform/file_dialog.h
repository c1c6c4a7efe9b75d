// Running a file dialog behind a seam that tests can answer.
#pragma once

#include <QString>

#include <functional>

class QFileDialog;

// Shows the dialog and returns the chosen file name, or an empty string when
// the user cancelled.
QString run_file_dialog(QFileDialog &dialog);

// Test seam: while a handler is set, the dialog is not shown; the handler
// looks at it and returns the file name the user would have chosen.
using FileDialogHandler = std::function<QString(QFileDialog &)>;
void set_file_dialog_handler(FileDialogHandler handler);
