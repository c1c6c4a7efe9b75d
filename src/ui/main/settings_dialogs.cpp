/*
 * Builds the settings file dialogs from one shared recipe. The window makes each on first use and
 * then keeps it as its child, so later calls get the same dialog.
 */
#include "ui/main/settings_dialogs.h"

#include "ui/main/Zr57.h"
#include "ui/platform/file_dialog.h"
#include "ui/platform/named.h"

QFileDialog *settings_file_dialog(QWidget *owner, const char *name, QFileDialog::AcceptMode mode)
{
    auto *dialog = named(new QFileDialog(owner), name);
    dialog->setAcceptMode(mode);
    // AnyFile accepts a name that does not exist yet, as saving needs; opening shares the mode, so
    // its caller may receive the name of a missing file.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(TMain::tr("Файлы настройки ЖР57 (*.z57);;Все файлы (*.*)"));
    dialog->setDirectory(QStringLiteral("."));
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    set_up_file_dialog(*dialog);
    return dialog;
}

QFileDialog *TMain::OpenDialog1()
{
    if (!openDialog_)
        openDialog_ = settings_file_dialog(this, "OpenDialog1", QFileDialog::AcceptOpen);
    return openDialog_;
}

QFileDialog *TMain::SaveDialog1()
{
    if (!saveDialog_) {
        saveDialog_ = settings_file_dialog(this, "SaveDialog1", QFileDialog::AcceptSave);
        saveDialog_->setWindowTitle(tr("Сохранить параметры настройки модуля ЖР57 в файле"));
    }
    return saveDialog_;
}
