// «Сервис» → «График частоты»: the measured frequency over the last 1, 10
// or 60 minutes as a line, with the last reading and the lowest, mean and
// highest of the span beside it. Stretches without connection (and the time
// before the first one) stay empty, shaded grey. A window of its own beside
// the main window; closing it only hides it, and the series goes on
// recording.
//
// The time axis is labelled on whole minutes (whole ten seconds over one
// minute, ten minutes over an hour) and ends at the next whole step to come:
// it moves a step at a time, and between steps the line grows towards its
// end. It has as many labels as fit the chart's width whole.
// The figures show a reading as soon as it comes, as the main window does.
// The line is redrawn when readings come in, as often as that moves it by
// two pixels but at least every two seconds and at most ten times a second,
// and once a second while the link is down; only while the window is shown
// and not paused. Figures and line are paced by the link's tick: the window
// calls pace() right after each tick, so that its painting falls between two
// ticks and never holds one up.
#pragma once

#include "ui/service/frequency_series.h"

#include <QWidget>

#include <vector>

class QAreaSeries;
class QChart;
class QChartView;
class QComboBox;
class QDateTimeAxis;
class QFileDialog;
class QLabel;
class QLineSeries;
class QPushButton;
class QValueAxis;

class FrequencyChartWindow : public QWidget {
    Q_OBJECT
public:
    explicit FrequencyChartWindow(FrequencySeries &series, QWidget *parent = nullptr);

    QComboBox *ComboBox_span;    // «1 мин», «10 мин», «60 мин»
    QPushButton *Button_pause;   // «Пауза», checkable
    QPushButton *Button_csv;     // «Сохранить CSV…»
    QPushButton *Button_png;     // «Сохранить PNG…»
    QWidget *Plot;               // the chart and its figures: what PNG saves
    QChartView *Chart_view;
    QChart *Chart;
    QDateTimeAxis *Axis_time;
    QValueAxis *Axis_value;
    QAreaSeries *Gaps;           // the grey bands
    QLabel *Label_last;
    QLabel *Label_min;
    QLabel *Label_mean;
    QLabel *Label_max;
    QLabel *Label_count;
    QLabel *Label_state;         // «Нет связи», «Пауза»

    // The span shown, in ms.
    qint64 span_ms() const;
    // The newest moment shown: now, or the moment of the pause.
    qint64 data_end() const;
    // The end of the time axis for that moment: the next whole step.
    qint64 axis_end(qint64 ms) const;
    // The time a redraw waits for at least after the last one.
    int redraw_ms() const;
    // How many labels the time axis has for a span at a chart's width: as
    // many as fit whole, on whole steps.
    int time_labels(int plot_width) const;
    // The lines drawn, one a stretch of connection.
    const std::vector<QLineSeries *> &lines() const { return lines_; }

    // Called right after each tick: redraws the chart when it is due.
    void pace();
    // Whether readings wait to be drawn.
    bool waiting() const { return waiting_; }
    // Redraws the chart and its figures now.
    void refresh();
    void save_csv();
    void save_png();
    QFileDialog *SaveDialog_csv();
    QFileDialog *SaveDialog_png();
    // The picture PNG saves: a title with the unit, the date and the time
    // span shown, above the chart and its figures as shown.
    QImage picture() const;
    QString picture_title() const;
    QString picture_span() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reading_added();
    void set_paused(bool paused);
    // The figures of the span that ends now (or at the pause).
    void show_figures();
    void fit_time_labels() const;

    FrequencySeries &series_;
    std::vector<QLineSeries *> lines_;
    QLineSeries *gapTop_;
    QLineSeries *gapBottom_;
    bool paused_ = false;
    bool waiting_ = false;   // readings have come since the last redraw
    bool figures_due_ = false; // readings have come since the figures were shown
    qint64 pausedAt_ = 0;
    qint64 lastRefresh_ = 0; // by the series' clock
    qint64 shownEnd_ = 0;    // the end of the time axis shown
    double fittedLow_ = -1;  // the range the value axis was last fitted to
    double fittedHigh_ = -1;
    QFileDialog *csvDialog_ = nullptr;
    QFileDialog *pngDialog_ = nullptr;
};
