#include "ui/service/service_file.h"

#include "settings/atomic_file.h"

#include "ui/platform/file_dialog.h"
#include "ui/platform/message_box.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

QString &last_folder()
{
    static QString folder;
    return folder;
}

// Why a file could not be written, as far as the file system shows it now;
// empty when it shows nothing amiss.
QString visible_reason(const QString &path, qsizetype size)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    const QString folder_name = QDir::toNativeSeparators(folder.absoluteFilePath());
    if (!folder.exists())
        return QStringLiteral("папки %1 нет").arg(folder_name);
    if (!folder.isDir())
        return QStringLiteral("%1 — не папка").arg(folder_name);
    if (file.isDir())
        return QStringLiteral("под этим именем — папка");
    if (file.exists() && !file.isFile())
        return QStringLiteral("под этим именем — не обычный файл");
    const QStorageInfo disk(folder.absoluteFilePath());
    if (disk.isValid() && disk.isReady() && disk.isReadOnly())
        return QStringLiteral("диск открыт только для чтения");
    if (file.exists() && !file.isWritable())
        return QStringLiteral("файл защищён от записи");
    if (!folder.isWritable())
        return QStringLiteral("в папку %1 нет права записи").arg(folder_name);
    // The new file is written beside the old one before it replaces it.
    if (disk.isValid() && disk.isReady() && disk.bytesAvailable() < size + 4096)
        return QStringLiteral("на диске нет места");
    return {};
}

bool ask_to_replace(const QString &path)
{
    const QString text = QStringLiteral("Файл %1 уже существует.\nЗаменить его?").arg(QDir::toNativeSeparators(path));
    return Message_box(text, QStringLiteral("Внимание!"), BoxButtons::YesNo) == BoxAnswer::Yes;
}

} // namespace

QFileDialog *service_save_dialog(QWidget *owner, const char *name, const QString &title, const QString &filter,
                                 const QString &suffix)
{
    auto *dialog = new QFileDialog(owner, title);
    dialog->setObjectName(QLatin1String(name));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({filter, QStringLiteral("Все файлы (*)")});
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
    for (;;) {
        name = run_file_dialog(dialog);
        if (name.isEmpty())
            return;
        const QFileInfo chosen(name);
        if (!chosen.exists() || chosen.isDir() || ask_to_replace(name))
            break;
        dialog.setDirectory(QFileInfo(name).absolutePath());
        dialog.selectFile(QFileInfo(name).fileName());
    }
    if (const QString folder = QFileInfo(name).absolutePath(); QFileInfo(folder).isDir())
        last_folder() = folder;

    const std::optional<QByteArray> bytes = content();
    QString reason;
    if (!bytes)
        reason = QStringLiteral("не удалось составить содержимое файла");
    else if (write_file_atomically(name, *bytes, &reason))
        return;
    Message_box(save_failure_text(name, bytes ? bytes->size() : 0, reason), QStringLiteral("Ошибка!"));
}

QString save_failure_text(const QString &path, qsizetype size, const QString &system_reason)
{
    const QString seen = visible_reason(path, size);
    QString reason = seen.isEmpty() ? system_reason : seen;
    if (!seen.isEmpty() && !system_reason.isEmpty())
        reason += QStringLiteral(" (%1)").arg(system_reason);
    if (reason.isEmpty())
        reason = QStringLiteral("неизвестна");
    return QStringLiteral("Файл не удается сохранить.\n\n%1\nПричина: %2").arg(QDir::toNativeSeparators(path), reason);
}

QString stamped_file_name(const QString &stem, const QString &suffix)
{
    return QStringLiteral("%1-%2.%3")
        .arg(stem, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")), suffix);
}
