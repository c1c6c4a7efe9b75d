// Saving what the «Сервис» windows export: a file dialog of their own for
// each kind of file, and the file written whole or not at all.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

// A save dialog for one kind of file, e.g. ("Текстовые файлы (*.txt)", "txt").
QFileDialog *service_save_dialog(QWidget *owner, const char *name, const QString &title, const QString &filter,
                                 const QString &suffix);

// Runs the dialog with `suggested` as the file name, in the folder the
// «Сервис» windows saved in last (the working folder at first), and saves
// what `content` gives under the name chosen. A file that exists already is
// replaced only when the user says so ("Внимание!", Да/Нет; "Нет" brings the
// dialog back). Content that cannot be made (none) or a file that cannot be
// written is reported in a message box that names the file and the reason.
// The file is written whole or not at all (write_file_atomically). Nothing
// happens when the dialog is cancelled.
void save_from_dialog(QFileDialog &dialog, const QString &suggested,
                      const std::function<std::optional<QByteArray>()> &content);

// The folder the next save dialog starts in.
QString service_save_folder();

// "Файл не удается сохранить." with the file's name and why: the system's
// reason, in Russian (write_file_atomically gives it so).
QString save_failure_text(const QString &path, const QString &reason);

// "zr57-log-20261215-100000.txt": a name for a file made now.
QString stamped_file_name(const QString &stem, const QString &suffix);
