#include "ui/service/service_file.h"

#include "settings/atomic_file.h"

#include "ui/platform/file_dialog.h"
#include "ui/platform/message_box.h"

#include <QDateTime>
#include <QFileDialog>

QFileDialog *service_save_dialog(QWidget *owner, const char *name, const QString &title, const QString &filter,
                                 const QString &suffix)
{
    auto *dialog = new QFileDialog(owner, title);
    dialog->setObjectName(QLatin1String(name));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({filter, QStringLiteral("Все файлы (*)")});
    dialog->setDefaultSuffix(suffix);
    // It blocks its own window only: the main window and the link go on.
    dialog->setWindowModality(Qt::WindowModal);
    set_up_file_dialog(*dialog);
    return dialog;
}

void save_from_dialog(QFileDialog &dialog, const QString &suggested,
                      const std::function<std::optional<QByteArray>()> &content)
{
    dialog.selectFile(suggested);
    const QString name = run_file_dialog(dialog);
    if (name.isEmpty())
        return;
    const std::optional<QByteArray> bytes = content();
    if (!bytes || !write_file_atomically(name, *bytes))
        Message_box(QStringLiteral("Файл не удается сохранить."), QStringLiteral("Ошибка!"));
}

QString stamped_file_name(const QString &stem, const QString &suffix)
{
    return QStringLiteral("%1-%2.%3")
        .arg(stem, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")), suffix);
}
