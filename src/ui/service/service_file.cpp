/*
 * Takes an export from the save dialog to the disk. save_from_dialog() first settles a name with
 * the user, then asks the caller for the content, and writes it last, so a cancelled dialog costs
 * no work. The dialogs share one remembered folder, kept for the life of the process. Both kinds
 * of failure end in the same message box.
 */
#include "ui/service/service_file.h"

#include "settings/atomic_file.h"

#include "ui/platform/file_dialog.h"
#include "ui/platform/message_box.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

QString &last_folder()
{
    // Empty until a name has been settled in a folder that exists; service_save_folder() gives the
    // working folder until then.
    static QString folder = QString();
    return folder;
}

bool ask_to_replace(const QString &path)
{
    const QString text = QCoreApplication::translate("service_file", "Файл %1 уже существует.\nЗаменить его?")
                             .arg(QDir::toNativeSeparators(path));
    return Message_box(text, QCoreApplication::translate("service_file", "Внимание!"), BoxButtons::YesNo)
           == BoxAnswer::Yes;
}

} // namespace

QFileDialog *service_save_dialog(QWidget *owner, const char *name, const QString &title, const QString &filter,
                                 const QString &suffix)
{
    // The owner becomes the dialog's Qt parent and deletes it along with its other children.
    auto *dialog = new QFileDialog(owner, title);
    dialog->setObjectName(QLatin1String(name));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({filter, QCoreApplication::translate("service_file", "Все файлы (*)")});
    dialog->setDefaultSuffix(suffix);
    // The question comes from save_from_dialog(), in a box of the program's
    // own whose caption is not cut short.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    // It blocks its own window only: the main window and the link go on.
    dialog->setWindowModality(Qt::WindowModal);
    set_up_file_dialog(*dialog);
    return dialog;
}

QString service_save_folder()
{
    return last_folder().isEmpty() ? QDir::currentPath() : last_folder();
}

void save_from_dialog(QFileDialog &dialog, const QString &suggested,
                      const std::function<std::optional<QByteArray>()> &content)
{
    dialog.setDirectory(service_save_folder());
    dialog.selectFile(suggested);
    QString name;
    // Left in two ways: an empty name ends the whole save, and a settled name goes on to the
    // writing. "Нет" to replacing puts the refused folder and name back into the dialog and goes
    // round again.
    for (;;) {
        name = run_file_dialog(dialog);
        if (name.isEmpty())
            return;
        const QFileInfo chosen(name);
        // An existing folder skips the question, which speaks of replacing a file.
        if (!chosen.exists() || chosen.isDir() || ask_to_replace(name))
            break;
        dialog.setDirectory(QFileInfo(name).absolutePath());
        dialog.selectFile(QFileInfo(name).fileName());
    }
    // Remembered before the writing, so a save that fails afterwards still moves the starting
    // folder. A folder that does not exist is not kept.
    if (const QString folder = QFileInfo(name).absolutePath(); QFileInfo(folder).isDir())
        last_folder() = folder;

    const std::optional<QByteArray> bytes = content();
    QString reason;
    if (!bytes)
        reason = QCoreApplication::translate("service_file", "не удалось составить содержимое файла");
    else if (write_file_atomically(name, *bytes, &reason))
        return;
    Message_box(save_failure_text(name, reason), QCoreApplication::translate("service_file", "Ошибка!"));
}

QString save_failure_text(const QString &path, const QString &reason)
{
    // Both values go into one arg() call, which fills the places in a single pass: a path that
    // contains "%2" stays as it is.
    return QCoreApplication::translate("service_file", "Файл не удается сохранить.\n\n%1\nПричина: %2")
        .arg(QDir::toNativeSeparators(path),
             reason.isEmpty() ? QCoreApplication::translate("service_file", "неизвестна") : reason);
}

QString stamped_file_name(const QString &stem, const QString &suffix)
{
    // The time goes down to the second, so two names made from one stem within the same second are
    // equal.
    return QStringLiteral("%1-%2.%3")
        .arg(stem, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")), suffix);
}
