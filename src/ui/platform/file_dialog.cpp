#include "ui/platform/file_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPointer>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

FileDialogHandler &dialog_handler()
{
    static FileDialogHandler handler;
    return handler;
}

// The columns of the dialog's detail view, as QFileSystemModel has them.
enum Column { Name_column, Size_column, Type_column, Date_column };

// A size as the desktop shows it: in whole kilobytes, rounded up.
QString size_text(qint64 bytes)
{
    return QCoreApplication::translate("file_dialog", "%1 КБ").arg(QLocale().toString((bytes + 1023) / 1024));
}

QString date_text(const QDateTime &time)
{
    return QLocale().toString(time, QLocale::ShortFormat);
}

// The dialog's file list in the program's language. QFileSystemModel writes
// sizes and dates in the system's locale, not the program's, and names a
// folder by a text that Qt's Russian translation lacks.
class File_list_texts : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        switch (index.column()) {
        case Size_column:
            return files->isDir(file) ? QString() : size_text(files->size(file));
        case Type_column:
            if (files->fileInfo(file).isRoot())
                return QCoreApplication::translate("file_dialog", "Диск");
            if (files->isDir(file))
                return QCoreApplication::translate("file_dialog", "Папка");
            break;
        case Date_column:
            return date_text(files->lastModified(file));
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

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

// The width a column needs for `sample` and for its header.
int column_width(const QHeaderView &header, int column, const QString &sample)
{
    const int margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header) + 8;
    return std::max(header.sectionSizeHint(column), header.fontMetrics().horizontalAdvance(sample) + margins);
}

// Widens the size, type and date columns for the texts of the program's
// language.
void fit_columns(QTreeView &details)
{
    QHeaderView &header = *details.header();
    const QDateTime late_date(QDate(2088, 12, 28), QTime(20, 48));
    header.resizeSection(Size_column, column_width(header, Size_column, size_text(999'999'999)));
    const QString wide_type = QCoreApplication::translate("file_dialog", "Текстовый документ");
    header.resizeSection(Type_column, column_width(header, Type_column, wide_type));
    header.resizeSection(Date_column, column_width(header, Date_column, date_text(late_date)));
}

// On its first showing, when its layout has placed everything, the dialog
// grows until the side bar and all columns of the detail view fit, and to a
// height for a good number of files.
class First_size : public QObject {
public:
    First_size(QFileDialog &dialog, QTreeView &details, QListView &side_bar, QSplitter &splitter)
        : QObject(&dialog), dialog_(dialog), details_(details), side_bar_(side_bar), splitter_(splitter)
    {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &dialog_ && event->type() == QEvent::Show) {
            dialog_.removeEventFilter(this);
            fit();
        }
        return false;
    }

private:
    void fit()
    {
        const QHeaderView &header = *details_.header();
        int all_columns = 0;
        for (int column = 0; column < header.count(); ++column)
            all_columns += header.sectionSize(column);
        const int scroll_bar = details_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &details_);
        QWidget &pages = *details_.parentWidget(); // the detail and the list view
        const int pages_needed = all_columns + scroll_bar + 2 * details_.frameWidth();
        const int side_bar_needed = side_bar_.sizeHintForColumn(0) + 2 * side_bar_.frameWidth() + 8;
        const int wider = std::max(0, pages_needed - pages.width()) + std::max(0, side_bar_needed - side_bar_.width());
        const int rows = 16;
        const int higher = std::max(0, rows * details_.fontMetrics().height() - details_.height());
        dialog_.resize(dialog_.width() + wider, dialog_.height() + higher);
        const int splitter_width = splitter_.width() + wider;
        splitter_.setSizes({side_bar_needed, splitter_width - side_bar_needed - splitter_.handleWidth()});
    }

    QFileDialog &dialog_;
    QTreeView &details_;
    QListView &side_bar_;
    QSplitter &splitter_;
};

} // namespace

void set_up_file_dialog(QFileDialog &dialog)
{
    dialog.setProxyModel(new File_list_texts(&dialog));
    if (auto *files = dialog.findChild<QFileSystemModel *>())
        new All_files(dialog, *files);
    new Completion_while_shown(dialog);

    auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *side_bar = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
    if (details && side_bar && splitter) {
        fit_columns(*details);
        new First_size(dialog, *details, *side_bar, *splitter);
    }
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
