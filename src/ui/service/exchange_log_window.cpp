#include "ui/service/exchange_log_window.h"

#include "ui/service/service_file.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// At most ten repaints a second.
constexpr int batch_ms = 100;

int text_width(const QWidget *w, const QString &sample)
{
    return w->fontMetrics().horizontalAdvance(sample) + 16;
}

} // namespace

ExchangeLogWindow::ExchangeLogWindow(ExchangeLog &log, QWidget *parent)
    : QWidget(parent, Qt::Window), log_(log), model_(log)
{
    setObjectName(QStringLiteral("Exchange_log"));
    setWindowTitle(QStringLiteral("Журнал обмена"));

    Table = new QTableView;
    Table->setObjectName(QStringLiteral("Table"));
    Table->setModel(&model_);
    Table->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    Table->setWordWrap(false);
    Table->setShowGrid(false);
    Table->setAlternatingRowColors(true);
    QHeaderView *rows = Table->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(Table->fontMetrics().height() + 4);
    // Fixed widths: fitting columns to 10,000 rows would read them all.
    QHeaderView *columns = Table->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->resizeSection(ExchangeLogModel::Time, text_width(Table, QStringLiteral("00:00:00.000")));
    columns->resizeSection(ExchangeLogModel::Direction, text_width(Table, QStringLiteral("Напр.")));
    columns->resizeSection(ExchangeLogModel::Bytes, text_width(Table, QStringLiteral("00 ").repeated(16)));
    columns->setStretchLastSection(true);
    // Wide enough for the longest meaning beside a read reply's bytes.
    const int meaning = text_width(Table, QStringLiteral("сохранение настроек в энергонезависимой памяти"));

    auto *copy = new QAction(Table);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &ExchangeLogWindow::copy_selection);
    Table->addAction(copy);

    CheckBox_hide_poll = new QCheckBox(QStringLiteral("Без опроса частоты"));
    CheckBox_hide_poll->setObjectName(QStringLiteral("CheckBox_hide_poll"));
    Button_clear = new QPushButton(QStringLiteral("Очистить"));
    Button_clear->setObjectName(QStringLiteral("Button_clear"));
    Button_save = new QPushButton(QStringLiteral("Сохранить…"));
    Button_save->setObjectName(QStringLiteral("Button_save"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox_hide_poll);
    bottom->addStretch(1);
    bottom->addWidget(Button_clear);
    bottom->addWidget(Button_save);
    auto *all = new QVBoxLayout(this);
    all->addWidget(Table, 1);
    all->addLayout(bottom);

    Timer_batch = new QTimer(this);
    Timer_batch->setObjectName(QStringLiteral("Timer_batch"));
    Timer_batch->setSingleShot(true);
    Timer_batch->setInterval(batch_ms);
    connect(Timer_batch, &QTimer::timeout, this, &ExchangeLogWindow::refresh);
    connect(&log_, &ExchangeLog::added, this, &ExchangeLogWindow::row_added);
    connect(&log_, &ExchangeLog::cleared, this, &ExchangeLogWindow::refresh);

    connect(CheckBox_hide_poll, &QCheckBox::toggled, this, [this](bool hide) {
        model_.set_hide_poll(hide);
        Table->scrollToBottom();
    });
    connect(Button_clear, &QPushButton::clicked, &log_, &ExchangeLog::clear);
    connect(Button_save, &QPushButton::clicked, this, &ExchangeLogWindow::save);

    int width = meaning + Table->verticalScrollBar()->sizeHint().width() + 40;
    for (int column = ExchangeLogModel::Time; column < ExchangeLogModel::Meaning; ++column)
        width += columns->sectionSize(column);
    resize(width, 460);
}

void ExchangeLogWindow::row_added()
{
    if (isVisible() && !Timer_batch->isActive())
        Timer_batch->start();
}

void ExchangeLogWindow::refresh()
{
    Timer_batch->stop();
    QScrollBar *bar = Table->verticalScrollBar();
    const bool following = bar->value() >= bar->maximum();
    const int gone = model_.sync();
    if (following)
        Table->scrollToBottom();
    else if (gone > 0) // rows pushed out at the top would move what the user reads
        bar->setValue(std::max(0, bar->value() - gone));
}

void ExchangeLogWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

QFileDialog *ExchangeLogWindow::SaveDialog()
{
    if (!saveDialog_)
        saveDialog_ = service_save_dialog(this, "SaveDialog_log", QStringLiteral("Сохранить журнал обмена"),
                                          QStringLiteral("Текстовые файлы (*.txt)"), QStringLiteral("txt"));
    return saveDialog_;
}

void ExchangeLogWindow::save()
{
    refresh();
    save_from_dialog(*SaveDialog(), stamped_file_name(QStringLiteral("zr57-log"), QStringLiteral("txt")),
                     [this] { return model_.lines().toUtf8(); });
}

// Ctrl+C: the rows selected, as lines of a trace file.
void ExchangeLogWindow::copy_selection() const
{
    QModelIndexList chosen = Table->selectionModel()->selectedRows();
    std::sort(chosen.begin(), chosen.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QString text;
    for (const QModelIndex &index : chosen)
        text += model_.shown_row(index.row()).line() + QLatin1Char('\n');
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}
