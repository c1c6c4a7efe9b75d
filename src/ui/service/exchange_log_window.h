// «Сервис» → «Журнал обмена»: the exchange log live, one row a frame or
// event of the link, in a table. A window of its own beside the main window;
// closing it only hides it, and the log goes on recording.
//
// The table catches up with the log in batches, and only while the window is
// shown: a burst of rows appears a tenth of a second after its first row,
// rows that keep coming once a second, and a reading of the link at once, so
// that the newest row shows the frequency the main window shows. log_table.h
// paints only what a batch adds. The batches are paced by the link's tick:
// the window calls pace() right after each tick, so that its painting falls
// between two ticks and never holds one up. The table follows new rows
// unless the user has scrolled up.
#pragma once

#include "ui/service/exchange_log.h"

#include <QWidget>

class QCheckBox;
class QFileDialog;
class QPushButton;
class LogTable;

class ExchangeLogWindow : public QWidget {
    Q_OBJECT
public:
    explicit ExchangeLogWindow(ExchangeLog &log, QWidget *parent = nullptr);

    // The rows shown, as the table has them.
    ExchangeLogModel &model() { return model_; }

    LogTable *Table;               // one row a row of the model
    QCheckBox *CheckBox_hide_poll; // «Без опроса частоты»
    QPushButton *Button_clear;     // «Очистить»
    QPushButton *Button_save;      // «Сохранить…»

    // Called right after each tick: shows the rows waiting when their
    // batch is due.
    void pace();
    // Whether rows wait to be shown.
    bool waiting() const { return waitingSince_ >= 0; }
    // Brings the table up to date with the log now.
    void refresh();
    // «Сохранить…»: the rows shown, as a trace file.
    void save();
    QFileDialog *SaveDialog();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void row_added();

    ExchangeLog &log_;
    ExchangeLogModel model_;
    QFileDialog *saveDialog_ = nullptr;
    // By the log's clock: when the first row not shown yet came, and when
    // the table last caught up; -1 for none.
    qint64 waitingSince_ = -1;
    qint64 lastRefresh_ = -1;
    bool reading_ = false; // a reading waits to be shown
};
