#include "ui/service/exchange_log_window.h"

#include "ui/service/log_lines.h"
#include "ui/service/service_file.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>


namespace {

// New rows wait this long for the rest of their burst (a request and its
// reply, a chain), and a repaint comes this long after the last one at the
// earliest: one a second while the poll runs.
constexpr int batch_ms = 100;
constexpr int spacing_ms = 1000;

} // namespace

ExchangeLogWindow::ExchangeLogWindow(ExchangeLog &log, QWidget *parent)
    : QWidget(parent, Qt::Window), log_(log), model_(log)
{
    setObjectName(QStringLiteral("Exchange_log"));
    setWindowTitle(QStringLiteral("Журнал обмена"));

    Lines = new LogLines(model_);
    Lines->setObjectName(QStringLiteral("Lines"));
    Header = new QLabel(ExchangeLogModel::header_text());
    Header->setObjectName(QStringLiteral("Header"));
    Header->setFont(Lines->font());
    Header->setContentsMargins(Lines->frameWidth() + 4, 0, 0, 0);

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
    all->setSpacing(2);
    all->addWidget(Header);
    all->addWidget(Lines, 1);
    all->addSpacing(4);
    all->addLayout(bottom);

    connect(&log_, &ExchangeLog::added, this, &ExchangeLogWindow::row_added);
    connect(&log_, &ExchangeLog::cleared, this, &ExchangeLogWindow::refresh);
    connect(&model_, &QAbstractItemModel::modelReset, Lines, &LogLines::rows_reset);

    connect(CheckBox_hide_poll, &QCheckBox::toggled, &model_, &ExchangeLogModel::set_hide_poll);
    connect(Button_clear, &QPushButton::clicked, &log_, &ExchangeLog::clear);
    connect(Button_save, &QPushButton::clicked, this, &ExchangeLogWindow::save);

    // Wide enough for a read reply and the longest meaning.
    const QString widest = ExchangeLogModel::header_text().left(79)
                           + QStringLiteral("сохранение настроек в энергонезависимой памяти");
    resize(Lines->fontMetrics().horizontalAdvance(widest) + 2 * Lines->frameWidth()
               + Lines->verticalScrollBar()->sizeHint().width() + 32,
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
    if (passed(waitingSince_, batch_ms) && passed(lastRefresh_, spacing_ms))
        refresh();
}

void ExchangeLogWindow::refresh()
{
    waitingSince_ = -1;
    lastRefresh_ = log_.clock();
    const bool follow = Lines->following();
    const int before = model_.rowCount();
    const int gone = model_.sync();
    if (before > 0 && gone >= before)
        Lines->rows_reset();
    else
        Lines->rows_changed(before, gone, follow);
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
