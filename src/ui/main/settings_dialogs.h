// The file dialogs of «Файл → Открыть» and «Сохранить»: settings files
// (*.z57) or every file, starting in the working folder; the overwrite
// question is the program's own, so the dialog asks none.
#pragma once

#include <QFileDialog>

QFileDialog *settings_file_dialog(QWidget *owner, const char *name, QFileDialog::AcceptMode mode);
