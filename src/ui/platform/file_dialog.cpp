#include "ui/platform/file_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>

#include <utility>
#include <vector>

namespace {

FileDialogHandler &dialog_handler()
{
    static FileDialogHandler handler;
    return handler;
}

// The name completer works only while the dialog is shown. Its list is a
// window of its own, which Qt leaves open when the dialog closes, and may
// even open afterwards, when the contents of a folder arrive; an open list
// takes the next key, wherever the user means it to go.
class Completion_while_shown : public QObject {
public:
    explicit Completion_while_shown(QFileDialog &dialog) : QObject(&dialog), dialog_(dialog)
    {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &dialog_ && event->type() == QEvent::Hide)
            detach();
        else if (watched == &dialog_ && event->type() == QEvent::Show)
            attach();
        return false;
    }

private:
    void detach()
    {
        for (QLineEdit *edit : dialog_.findChildren<QLineEdit *>())
            if (QCompleter *completer = edit->completer()) {
                completer->popup()->hide();
                edit->setCompleter(nullptr);
                detached_.emplace_back(edit, completer);
            }
    }

    void attach()
    {
        for (const auto &[edit, completer] : detached_)
            if (edit && completer)
                edit->setCompleter(completer);
        detached_.clear();
    }

    QFileDialog &dialog_;
    std::vector<std::pair<QPointer<QLineEdit>, QPointer<QCompleter>>> detached_;
};

} // namespace

void set_up_file_dialog(QFileDialog &dialog)
{
    new Completion_while_shown(dialog);
}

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
