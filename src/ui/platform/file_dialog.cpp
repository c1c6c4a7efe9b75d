#include "ui/platform/file_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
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

// "*.*" as every file. Qt applies a filter the user chooses to its file
// list, and in a save dialog also to the typed name, whose extension it
// replaces by the filter's; then the filter is signalled, and this object
// takes "*.*" as "*" and puts back a name whose extension became "*".
class All_files : public QObject {
public:
    All_files(QFileDialog &dialog, QFileSystemModel &files) : QObject(&dialog), files_(files)
    {
        name_ = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (name_)
            connect(name_, &QLineEdit::textChanged, this, [this](const QString &text) {
                before_ = now_;
                now_ = text;
            });
        connect(&dialog, &QFileDialog::filterSelected, this, [this] { filter_chosen(); });
        match_every_file();
    }

private:
    void filter_chosen()
    {
        match_every_file();
        const QString suffix = QFileInfo(before_).suffix();
        if (name_ && !suffix.isEmpty() && now_ == before_.chopped(suffix.size()) + QLatin1Char('*'))
            name_->setText(before_);
    }

    void match_every_file()
    {
        QStringList patterns = files_.nameFilters();
        if (!patterns.contains(QStringLiteral("*.*")))
            return;
        for (QString &pattern : patterns)
            if (pattern == QStringLiteral("*.*"))
                pattern = QStringLiteral("*");
        files_.setNameFilters(patterns);
    }

    QFileSystemModel &files_;
    QLineEdit *name_ = nullptr;
    QString before_; // the name before its last change
    QString now_;
};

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
    if (auto *files = dialog.findChild<QFileSystemModel *>())
        new All_files(dialog, *files);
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
