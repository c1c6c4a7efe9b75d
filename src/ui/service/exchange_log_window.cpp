#include "ui/service/exchange_log_window.h"

#include "ui/service/log_table.h"
#include "ui/service/service_accessibility.h"
#include "ui/service/service_file.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// New rows wait this long for the rest of their burst (a request and its
// reply, a chain), and a repaint comes this long after the last one at the
// earliest: one a second while the poll runs. A reading does not wait.
constexpr int batch_ms = 100;
constexpr int spacing_ms = 1000;

} // namespace

ExchangeLogWindow::ExchangeLogWindow(ExchangeLog &log, QWidget *parent)
    : QWidget(parent, Qt::Window), log_(log), model_(log)
{
    present_service_windows_to_accessibility();
    setObjectName(QStringLiteral("Exchange_log"));
    setWindowTitle(tr("Журнал обмена"));

    Table = new LogTable(model_);
    Table->setObjectName(QStringLiteral("Table"));
    Table->setAccessibleName(tr("Журнал обмена"));

    CheckBox_hide_poll = new QCheckBox(tr("Без опроса частоты"));
    CheckBox_hide_poll->setObjectName(QStringLiteral("CheckBox_hide_poll"));
    Button_clear = new QPushButton(tr("Очистить"));
    Button_clear->setObjectName(QStringLiteral("Button_clear"));
    Button_save = new QPushButton(tr("Сохранить…"));
    Button_save->setObjectName(QStringLiteral("Button_save"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox_hide_poll);
    bottom->addStretch(1);
    bottom->addWidget(Button_clear);
    bottom->addWidget(Button_save);
    auto *all = new QVBoxLayout(this);
    all->addWidget(Table, 1);
    all->addLayout(bottom);

    connect(&log_, &ExchangeLog::added, this, &ExchangeLogWindow::row_added);
    connect(&log_, &ExchangeLog::reading, this, [this] { reading_ = true; });
    connect(&log_, &ExchangeLog::cleared, this, &ExchangeLogWindow::refresh);
    connect(&model_, &QAbstractItemModel::modelReset, Table, &QAbstractItemView::scrollToBottom);

    connect(CheckBox_hide_poll, &QCheckBox::toggled, &model_, &ExchangeLogModel::set_hide_poll);
    connect(Button_clear, &QPushButton::clicked, &log_, &ExchangeLog::clear);
    connect(Button_save, &QPushButton::clicked, this, &ExchangeLogWindow::save);

    // Wide enough for every column's longest text.
    int width = 0;
    for (int column = 0; column < ExchangeLogModel::Columns; ++column)
        width += Table->column_width_needed(column);
    const QMargins margins = all->contentsMargins();
    resize(width + 2 * Table->frameWidth() + Table->verticalScrollBar()->sizeHint().width() + margins.left()
               + margins.right(),
           480);
}

void ExchangeLogWindow::row_added()
{
    if (waitingSince_ < 0)
        waitingSince_ = log_.clock();
}

void ExchangeLogWindow::pace()
{
    if (waitingSince_ < 0 || !isVisible())
        return;
    // A clock set back counts as time gone by.
    const qint64 now = log_.clock();
    auto passed = [now](qint64 since, qint64 ms) { return since < 0 || now < since || now - since >= ms; };
    if (reading_ || (passed(waitingSince_, batch_ms) && passed(lastRefresh_, spacing_ms)))
        refresh();
}

void ExchangeLogWindow::refresh()
{
    waitingSince_ = -1;
    reading_ = false;
    lastRefresh_ = log_.clock();
    Table->catch_up();
}

void ExchangeLogWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
    lastRefresh_ = -1; // the first rows after opening come at once
}

QFileDialog *ExchangeLogWindow::SaveDialog()
{
    if (!saveDialog_)
        saveDialog_ = service_save_dialog(this, "SaveDialog_log", tr("Сохранить журнал обмена"),
                                          tr("Текстовые файлы (*.txt)"), QStringLiteral("txt"));
    return saveDialog_;
}

// The rows shown when the file is chosen: the table goes on catching up
// while the dialog is open.
void ExchangeLogWindow::save()
{
    refresh();
    save_from_dialog(*SaveDialog(), stamped_file_name(QStringLiteral("zr57-log"), QStringLiteral("txt")),
                     [this]() -> std::optional<QByteArray> { return model_.lines().toUtf8(); });
}
