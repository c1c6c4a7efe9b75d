// «Сервис» → «Журнал обмена»: the exchange log live, one row a frame or
// event of the link. A window of its own beside the main window; closing it
// only hides it, and the log goes on recording.
//
// The view catches up with the log at most ten times a second, and only
// while it is shown. It follows new rows unless the user has scrolled up.
#pragma once

#include "ui/service/exchange_log.h"

#include <QWidget>

class QCheckBox;
class QFileDialog;
class QPushButton;
class QTableView;
class QTimer;

class ExchangeLogWindow : public QWidget {
    Q_OBJECT
public:
    explicit ExchangeLogWindow(ExchangeLog &log, QWidget *parent = nullptr);

    ExchangeLogModel &model() { return model_; }

    QTableView *Table;
    QCheckBox *CheckBox_hide_poll; // «Без опроса частоты»
    QPushButton *Button_clear;     // «Очистить»
    QPushButton *Button_save;      // «Сохранить…»
    QTimer *Timer_batch;           // runs from a new row until the view catches up

    // Brings the view up to date with the log now.
    void refresh();
    // «Сохранить…»: the rows shown, as a trace file.
    void save();
    QFileDialog *SaveDialog();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void row_added();
    void copy_selection() const;

    ExchangeLog &log_;
    ExchangeLogModel model_;
    QFileDialog *saveDialog_ = nullptr;
};
