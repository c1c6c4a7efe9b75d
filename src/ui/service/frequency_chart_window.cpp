#include "ui/service/frequency_chart_window.h"

#include "ui/platform/accessibility.h"
#include "ui/service/service_accessibility.h"
#include "ui/service/service_file.h"

#include <QAreaSeries>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// A redraw moves the line by two pixels, but comes at least every two
// seconds and at most ten times a second; time alone moves it on once a
// second at most.
constexpr int fastest_ms = 100;
constexpr int slowest_ms = 2000;
constexpr int clock_ms = 1000;

// The time axis of a span has its labels on whole steps of local time and
// ends at the first step to come. Where the chart is too narrow for a label
// every step, they come every 2, 3, 6 or 5, 10 steps.
struct Span {
    const char *caption;
    int minutes;
    int step_seconds;
    const char *time_format;
    std::array<int, 4> label_counts; // from the most labels down
};
constexpr std::array<Span, 3> spans{
    {{QT_TRANSLATE_NOOP("FrequencyChartWindow", "1 мин"), 1, 10, "HH:mm:ss", {7, 4, 3, 2}},
     {QT_TRANSLATE_NOOP("FrequencyChartWindow", "10 мин"), 10, 60, "HH:mm", {11, 6, 3, 2}},
     {QT_TRANSLATE_NOOP("FrequencyChartWindow", "60 мин"), 60, 600, "HH:mm", {7, 4, 3, 2}}}};
constexpr int default_span = 1; // 10 minutes

const Span &chosen(const QComboBox *box)
{
    return spans.at(static_cast<std::size_t>(std::max(0, box->currentIndex())));
}

const QColor line_colour(0, 110, 40);
const QColor gap_colour(128, 128, 128, 90);

// The unit of the frequency the module measures.
const char *const unit = QT_TRANSLATE_NOOP("FrequencyChartWindow", "об/мин");

QLabel *figure(const char *name)
{
    auto *label = new QLabel(QStringLiteral("—"));
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Of a fixed size, wide enough for any figure: a new reading changes the
// label's text, never the window's layout, so that only the label is
// painted again.
void keep_size(QLabel *label, const QString &widest)
{
    label->setFixedSize(label->fontMetrics().horizontalAdvance(widest) + 2, label->sizeHint().height());
}

// A line for one stretch of readings, on the chart's axes.
QLineSeries *new_line(QChart *chart, QAbstractAxis *time, QAbstractAxis *value)
{
    auto *line = new QLineSeries;
    QPen pen(line_colour);
    pen.setWidth(1);
    line->setPen(pen);
    chart->addSeries(line);
    line->attachAxis(time);
    line->attachAxis(value);
    return line;
}

QString without_colon(QString text)
{
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

QPushButton *button(const char *name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

FrequencyChartWindow::FrequencyChartWindow(FrequencySeries &series, QWidget *parent)
    : QWidget(parent, Qt::Window), series_(series)
{
    present_service_windows_to_accessibility();
    name_lists_by_their_labels();
    setObjectName(QStringLiteral("Freq_chart"));
    setWindowTitle(tr("График частоты"));

    ComboBox_span = new QComboBox;
    ComboBox_span->setObjectName(QStringLiteral("ComboBox_span"));
    for (const Span &span : spans)
        ComboBox_span->addItem(tr(span.caption), span.minutes);
    ComboBox_span->setCurrentIndex(default_span);
    Button_pause = button("Button_pause", tr("Пауза"));
    Button_pause->setCheckable(true);
    Button_csv = button("Button_csv", tr("Сохранить CSV…"));
    Button_png = button("Button_png", tr("Сохранить PNG…"));

    Chart = new QChart;
    Chart->legend()->hide();
    Chart->setMargins(QMargins(4, 4, 4, 4));
    Chart->setBackgroundRoundness(0);
    // A plain white ground, under the theme's dark grey labels (10 : 1).
    Chart->setBackgroundBrush(Qt::white);
    Axis_time = new QDateTimeAxis;
    Axis_value = new QValueAxis;
    Axis_value->setLabelFormat(QStringLiteral("%d"));
    Chart->addAxis(Axis_time, Qt::AlignBottom);
    Chart->addAxis(Axis_value, Qt::AlignLeft);

    // The grey bands: the area between a line that rises to the top over
    // each gap and one along the bottom.
    Gaps = new QAreaSeries;
    gapTop_ = new QLineSeries(Gaps);
    gapBottom_ = new QLineSeries(Gaps);
    Gaps->setUpperSeries(gapTop_);
    Gaps->setLowerSeries(gapBottom_);
    Gaps->setPen(Qt::NoPen);
    Gaps->setBrush(gap_colour);
    Chart->addSeries(Gaps);
    Gaps->attachAxis(Axis_time);
    Gaps->attachAxis(Axis_value);

    Chart_view = new QChartView(Chart);
    Chart_view->setObjectName(QStringLiteral("Chart_view"));
    Chart_view->setAccessibleName(tr("График частоты, %1").arg(tr(unit)));
    Chart_view->setMinimumSize(360, 220);

    Label_last = figure("Label_last");
    QFont big = Label_last->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    Label_last->setFont(big);
    Label_min = figure("Label_min");
    Label_mean = figure("Label_mean");
    Label_max = figure("Label_max");
    Label_count = figure("Label_count");
    keep_size(Label_last, QStringLiteral("65535"));
    for (QLabel *label : {Label_min, Label_mean, Label_max})
        keep_size(label, QStringLiteral("65535.0"));
    keep_size(Label_count, QStringLiteral("100000"));
    Label_state = new QLabel;
    Label_state->setObjectName(QStringLiteral("Label_state"));
    // The legend: a swatch of the band's grey, and the text in the colour of
    // every other text.
    auto *swatch = new QLabel;
    const int swatch_side = fontMetrics().height();
    QPixmap grey(swatch_side, swatch_side);
    grey.fill(Qt::white);
    QPainter(&grey).fillRect(grey.rect(), gap_colour);
    swatch->setPixmap(grey);
    auto *legend = new QLabel(tr("Серым — нет связи"));
    legend->setObjectName(QStringLiteral("Label_legend"));
    auto *legend_row = new QHBoxLayout;
    legend_row->addWidget(swatch);
    legend_row->addWidget(legend, 1);
    auto *unit_label = new QLabel(tr("Частота, %1").arg(tr(unit)));
    unit_label->setObjectName(QStringLiteral("Label_unit"));

    auto *figures = new QFormLayout;
    figures->addRow(tr("Последнее:"), Label_last);
    figures->addRow(tr("Минимум:"), Label_min);
    figures->addRow(tr("Среднее:"), Label_mean);
    figures->addRow(tr("Максимум:"), Label_max);
    figures->addRow(tr("Отсчётов:"), Label_count);
    auto *side = new QVBoxLayout;
    side->addWidget(unit_label);
    side->addLayout(figures);
    side->addWidget(Label_state);
    side->addStretch(1);
    side->addLayout(legend_row);

    Plot = new QWidget;
    Plot->setObjectName(QStringLiteral("Plot"));
    Plot->setAutoFillBackground(true);
    auto *plot = new QHBoxLayout(Plot);
    plot->setContentsMargins(0, 0, 8, 0);
    plot->addWidget(Chart_view, 1);
    plot->addLayout(side);

    auto *top = new QHBoxLayout;
    auto *span_label = new QLabel(tr("Интервал:"));
    span_label->setObjectName(QStringLiteral("Label_span"));
    span_label->setBuddy(ComboBox_span); // names the list for a screen reader
    ComboBox_span->setAccessibleName(without_colon(span_label->text()));
    top->addWidget(span_label);
    top->addWidget(ComboBox_span);
    top->addWidget(Button_pause);
    top->addStretch(1);
    top->addWidget(Button_csv);
    top->addWidget(Button_png);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(Plot, 1);

    connect(&series_, &FrequencySeries::changed, this, &FrequencyChartWindow::reading_added);
    connect(Chart, &QChart::plotAreaChanged, this, &FrequencyChartWindow::fit_time_labels);

    connect(ComboBox_span, &QComboBox::currentIndexChanged, this, &FrequencyChartWindow::refresh);
    connect(Button_pause, &QPushButton::toggled, this, &FrequencyChartWindow::set_paused);
    connect(Button_csv, &QPushButton::clicked, this, &FrequencyChartWindow::save_csv);
    connect(Button_png, &QPushButton::clicked, this, &FrequencyChartWindow::save_png);

    resize(820, 420);
    refresh();
}

qint64 FrequencyChartWindow::span_ms() const
{
    return qint64(chosen(ComboBox_span).minutes) * 60'000;
}

qint64 FrequencyChartWindow::data_end() const
{
    return paused_ ? pausedAt_ : series_.clock();
}

qint64 FrequencyChartWindow::axis_end(qint64 ms) const
{
    const qint64 step = qint64(chosen(ComboBox_span).step_seconds) * 1000;
    const qint64 offset = qint64(QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc()) * 1000;
    const qint64 local = ms + offset;
    return (local + step - 1) / step * step - offset;
}

int FrequencyChartWindow::redraw_ms() const
{
    const qint64 pixels = std::max<qint64>(1, static_cast<qint64>(Chart->plotArea().width()));
    return static_cast<int>(std::clamp<qint64>(2 * span_ms() / pixels, fastest_ms, slowest_ms));
}

int FrequencyChartWindow::time_labels(int plot_width) const
{
    const Span &span = chosen(ComboBox_span);
    const QFontMetrics metrics(Axis_time->labelsFont());
    const QString widest = QDateTime(QDate(2026, 1, 1), QTime(23, 58, 58)).toString(QLatin1String(span.time_format));
    // Qt Charts gives a label the width between two labels, less its
    // padding, and cuts a longer text short.
    const int needed = metrics.horizontalAdvance(widest) + 16;
    const auto *const fits = std::ranges::find_if(span.label_counts, [&](int count) { return plot_width / count >= needed; });
    return fits != span.label_counts.end() ? *fits : span.label_counts.back();
}

void FrequencyChartWindow::fit_time_labels() const
{
    const int count = time_labels(static_cast<int>(Chart->plotArea().width()));
    if (Axis_time->tickCount() != count)
        Axis_time->setTickCount(count);
}

void FrequencyChartWindow::reading_added()
{
    waiting_ = true;
    figures_due_ = true;
}

// With no readings the picture still changes: the band of a lost link grows,
// the axis moves on to its next step.
void FrequencyChartWindow::pace()
{
    if (!isVisible() || paused_)
        return;
    const qint64 now = series_.clock();
    const qint64 since = now - lastRefresh_;
    if ((waiting_ && since >= redraw_ms()) || (since >= clock_ms && (!series_.linked() || now > shownEnd_)))
        refresh();
    else if (figures_due_)
        show_figures();
}

void FrequencyChartWindow::show_figures()
{
    figures_due_ = false;
    // The last span itself (the last 10 minutes), whatever the axis shows
    // beyond it up to its next whole step.
    const qint64 to = data_end();
    const SpanStats stats = series_.stats(to - span_ms(), to);
    const auto number = [](std::uint32_t v) { return QString::number(v); };
    Label_last->setText(stats.count > 0 ? number(stats.last) : QStringLiteral("—"));
    Label_min->setText(stats.count > 0 ? number(stats.min) : QStringLiteral("—"));
    Label_mean->setText(stats.count > 0 ? QString::number(stats.mean, 'f', 1) : QStringLiteral("—"));
    Label_max->setText(stats.count > 0 ? number(stats.max) : QStringLiteral("—"));
    Label_count->setText(QString::number(stats.count));
    if (paused_)
        Label_state->setText(tr("Пауза: запись идёт"));
    else if (!series_.linked())
        Label_state->setText(tr("Нет связи"));
    else
        Label_state->clear();
}

void FrequencyChartWindow::set_paused(bool paused)
{
    paused_ = paused;
    if (paused)
        pausedAt_ = series_.clock();
    refresh();
}

void FrequencyChartWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

void FrequencyChartWindow::refresh()
{
    waiting_ = false;
    lastRefresh_ = series_.clock();

    const qint64 to = data_end();
    shownEnd_ = axis_end(to);
    const qint64 from = shownEnd_ - span_ms();
    const SpanStats stats = series_.stats(from, to);

    // The value axis fits the readings of the span, with a margin.
    double low = 0, high = 100;
    if (stats.count > 0) {
        const double margin = std::max(5.0, (stats.max - stats.min) * 0.05);
        low = std::max(0.0, stats.min - margin);
        high = stats.max + margin;
    }
    // Setting the range, even the same one, lays the axis out anew.
    if (low != fittedLow_ || high != fittedHigh_) {
        fittedLow_ = low;
        fittedHigh_ = high;
        Axis_value->setRange(low, high);
        Axis_value->applyNiceNumbers();
    }
    const Span &span = chosen(ComboBox_span);
    Axis_time->setFormat(QLatin1String(span.time_format));
    fit_time_labels();
    Axis_time->setRange(QDateTime::fromMSecsSinceEpoch(from), QDateTime::fromMSecsSinceEpoch(shownEnd_));

    // One line a stretch of connection; a pixel column needs two readings
    // at most.
    const int columns = std::max(60, static_cast<int>(Chart->plotArea().width()));
    const std::vector<std::vector<QPointF>> stretches = series_.lines(from, to, columns);
    while (lines_.size() < stretches.size())
        lines_.push_back(new_line(Chart, Axis_time, Axis_value));
    while (lines_.size() > stretches.size()) {
        Chart->removeSeries(lines_.back());
        delete lines_.back();
        lines_.pop_back();
    }
    for (std::size_t i = 0; i < stretches.size(); ++i)
        lines_[i]->replace(QList<QPointF>(stretches[i].begin(), stretches[i].end()));

    const double bottom = Axis_value->min(), ceiling = Axis_value->max();
    QList<QPointF> top, base;
    for (const auto &[start, end] : series_.gaps(from, to)) {
        const auto s = static_cast<double>(start), e = static_cast<double>(end);
        top << QPointF(s, bottom) << QPointF(s, ceiling) << QPointF(e, ceiling) << QPointF(e, bottom);
    }
    if (!top.isEmpty())
        base << QPointF(top.first().x(), bottom) << QPointF(top.last().x(), bottom);
    gapTop_->replace(top);
    gapBottom_->replace(base);
    show_figures();
}

QFileDialog *FrequencyChartWindow::SaveDialog_csv()
{
    if (!csvDialog_)
        csvDialog_ = service_save_dialog(this, "SaveDialog_csv", tr("Сохранить частоту в CSV"), tr("Файлы CSV (*.csv)"),
                                         QStringLiteral("csv"));
    return csvDialog_;
}

QFileDialog *FrequencyChartWindow::SaveDialog_png()
{
    if (!pngDialog_)
        pngDialog_ = service_save_dialog(this, "SaveDialog_png", tr("Сохранить график в PNG"),
                                         tr("Изображения PNG (*.png)"), QStringLiteral("png"));
    return pngDialog_;
}

// Everything recorded, not only the span shown.
void FrequencyChartWindow::save_csv()
{
    save_from_dialog(*SaveDialog_csv(), stamped_file_name(QStringLiteral("zr57-freq"), QStringLiteral("csv")),
                     [this] { return series_.csv().toUtf8(); });
}

QString FrequencyChartWindow::picture_title() const
{
    return tr("Частота, измеренная модулем ЖР57, %1").arg(tr(unit));
}

// "04.03.2026, 09:51–10:01" (in English "2026-03-04, 09:51–10:01"), or both
// dates when the span crosses midnight.
QString FrequencyChartWindow::picture_span() const
{
    const QDateTime from = Axis_time->min(), to = Axis_time->max();
    const QString date = tr("dd.MM.yyyy"); // the date's format in the language in use
    const QString time = QLatin1String(chosen(ComboBox_span).time_format);
    if (from.date() == to.date())
        return QStringLiteral("%1, %2–%3").arg(to.toString(date), from.toString(time), to.toString(time));
    return QStringLiteral("%1 %2 – %3 %4")
        .arg(from.toString(date), from.toString(time), to.toString(date), to.toString(time));
}

QImage FrequencyChartWindow::picture() const
{
    const QPixmap plot = Plot->grab();
    const qreal ratio = plot.devicePixelRatio();
    QFont title_font = font();
    title_font.setBold(true);
    const QFontMetrics title_metrics(title_font), metrics(font());
    const int margin = metrics.height() / 2;
    const int header = margin + title_metrics.height() + metrics.height() + margin;
    const QSize size(Plot->width(), Plot->height() + header);
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    painter.fillRect(QRect(QPoint(0, 0), size), Plot->palette().window());
    painter.setPen(Plot->palette().windowText().color());
    painter.setFont(title_font);
    painter.drawText(margin, margin + title_metrics.ascent(), picture_title());
    painter.setFont(font());
    painter.drawText(margin, margin + title_metrics.height() + metrics.ascent(), picture_span());
    painter.drawPixmap(QPoint(0, header), plot);
    return image;
}

// The chart as it is shown when the button is pressed.
void FrequencyChartWindow::save_png()
{
    const QImage shown = picture();
    save_from_dialog(*SaveDialog_png(), stamped_file_name(QStringLiteral("zr57-freq"), QStringLiteral("png")),
                     [&shown]() -> std::optional<QByteArray> {
                         QByteArray bytes;
                         QBuffer buffer(&bytes);
                         if (!buffer.open(QIODevice::WriteOnly) || !shown.save(&buffer, "PNG"))
                             return std::nullopt;
                         return bytes;
                     });
}
