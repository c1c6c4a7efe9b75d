#include "ui/platform/file_dialog.h"

#include <QFileDialog>

namespace {

FileDialogHandler &dialog_handler()
{
    static FileDialogHandler handler;
    return handler;
}

} // namespace

void set_file_dialog_handler(FileDialogHandler handler)
{
    dialog_handler() = std::move(handler);
}

QString run_file_dialog(QFileDialog &dialog)
{
    if (dialog_handler())
        return dialog_handler()(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}
