// The frequency chart: the readings and gaps it records from the link, the
// figures and lines of a span, CSV, and its window (lines, bands, figures,
// pause, export).
#include "support/answered_boxes.h"
#include "support/files.h"
#include "support/service_rig.h"
#include "ui/service/frequency_chart_window.h"
#include "ui/service/frequency_series.h"

#include <QAbstractAxis>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

using ChartRig = ServiceRig<FrequencySeries>;

// Local time in ms since the epoch. The date is the 2026-03-04 that the CSV and picture tests
// expect. Lying on a whole minute, it makes the axis limits easy to work out: at t0 + 12 s a
// ten-minute axis runs from 09:51 to 10:01.
const qint64 t0 = local_ms(10, 0, 0);
// 64 bits wide, so that products such as 600 * second, and sums with t0, are not worked out in
// int.
constexpr qint64 second = 1000;

// "seconds after t0: value", or "...: gap".
QStringList samples(const FrequencySeries &series)
{
    // The division is done in double, so a sample 1020 ms after t0 reads "1.02". A gap prints as a
    // word, which keeps it apart from a true reading of 0.
    QStringList out;
    for (const FreqSample &s : series.samples())
        out << QStringLiteral("%1: %2").arg(double(s.ms - t0) / second).arg(s.gap ? QStringLiteral("gap")
                                                                                  : QString::number(s.value));
    return out;
}

// One string for all five figures, so that a failed comparison shows them together. A whole mean
// prints without decimals here: 920, where the window's label has 920.0.
QString stats_text(const SpanStats &s)
{
    return QStringLiteral("%1 readings, last %2, min %3, mean %4, max %5")
        .arg(s.count)
        .arg(s.last)
        .arg(s.min)
        .arg(s.mean)
        .arg(s.max);
}

// Readings at 0, 1, 2 s, the link ended at 2.5 s, readings again at 10 and 11 s.
void two_stretches(FrequencySeries &series)
{
    // Six samples, of which five are readings: their mean is (1500 + 1600 + 1400 + 0 + 100) / 5 =
    // 920. Tests below rely on these numbers.
    series.add_reading(t0, 1500);
    series.add_reading(t0 + 1 * second, 1600);
    series.add_reading(t0 + 2 * second, 1400);
    // Half a second after the last reading, so that the tests can tell a gap counted from its own
    // time from one counted from the reading before it.
    series.add_gap(t0 + 2500);
    // A reading of 0 is a value like the others: it ends the gap and counts in the figures.
    series.add_reading(t0 + 10 * second, 0);
    series.add_reading(t0 + 11 * second, 100);
}

// The texts the chart shows: its axes' labels among them.
QStringList chart_texts(FrequencyChartWindow &window)
{
    // Walks all items of the scene and keeps the visible text items; the cast gives null for items
    // of other kinds. The label test searches these texts for an ellipsis.
    QStringList texts;
    for (QGraphicsItem *item : window.Chart_view->scene()->items())
        if (auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item); text && text->isVisible())
            texts << text->toPlainText();
    return texts;
}

// The contrast ratio of two colours, as the accessibility guidelines have it.
double contrast(const QColor &a, const QColor &b)
{
    // Undoes the gamma of each channel, then weighs the three. The weights add up to 1, so white
    // gives 1 and black 0.
    auto luminance = [](const QColor &c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // The lighter colour goes on top, so the order of the arguments does not matter and the result
    // is at least 1. Black on white gives 1.05 / 0.05 = 21; the 0.05 also keeps the divisor above
    // zero.
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The x of a chart point is a time in ms since the epoch, held in a double, which is exact at this
// size. Turned back here into seconds after t0, the unit of the expected lists.
QStringList xs(const std::vector<QPointF> &points)
{
    QStringList out;
    for (const QPointF &p : points)
        out << QString::number((p.x() - double(t0)) / second);
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows of the one
// it is named after. Each test builds its own series. Those with a window set the series' clock to
// a lambda that reads a local "now" by reference, so time moves only when the test moves it; the
// window is declared after both and so is destroyed before them.
class TestFrequencyChart : public QObject {
    Q_OBJECT
private slots:
    void readings_and_gaps_from_the_link()
    {
        ChartRig rig;
        // Two times are moved by hand: rig.now stamps the samples, while the ticks drive the link.
        // Set rig.now before the answer or click whose sample it is to stamp.
        rig.now = t0;
        rig.connect(); // the version reply is no reading
        rig.tick_to(51);
        // The value is in the last two bytes, low byte first: dc 05 is 0x05dc = 1500, and e8 03
        // further down is 0x03e8 = 1000.
        rig.answer(hex("44 80 1d 02 dc 05"));
        rig.now = t0 + 510;
        rig.tick_to(102);
        rig.answer(hex("44 80 1d 02 dc")); // too short: no reading, for the link nor the chart
        rig.now = t0 + 1020;
        rig.tick_to(153);
        rig.answer(hex("44 80 1d 02 e8 03"));
        // The clock stands at 2 s from the click to the answer that ends the link, so the gap is
        // expected at 2 s.
        rig.now = t0 + 2000;
        rig.link.Main_menu_disconClick();
        rig.tick();
        rig.answer(hex("10 28 00"));
        QVERIFY(!rig.recorder.linked());
        // A connection that fails must leave no trace: the list compared below still ends with the
        // one gap at 2 s, without a second gap at 3 s.
        rig.now = t0 + 3000;
        rig.link.MainMenu_connectClick(); // the handshake goes unanswered
        rig.tick(101);
        QCOMPARE(samples(rig.recorder), (QStringList{"0: 1500", "1.02: 1000", "2: gap"}));

        rig.connect();
        // tick_to takes the count to reach, not a number of ticks to add, so after the
        // reconnection the target is built from the present count.
        rig.tick_to(rig.ticks + 60);
        rig.now = t0 + 5000;
        // Two zero bytes are a reading of 0, which must be recorded as a value and not as a gap.
        rig.answer(hex("44 80 1d 02 00 00"));
        QVERIFY(rig.recorder.linked());
        QCOMPARE(samples(rig.recorder).last(), QStringLiteral("5: 0"));
    }

    // Both ends of a span belong to it: 0 to 2 s counts the readings at 0, 1 and 2 s, and a span
    // from 1 to 1 s still holds one.
    void span_figures_data()
    {
        QTest::addColumn<int>("from"); // seconds after t0
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("figures");
        QTest::newRow("all") << -60 << 60 << "5 readings, last 100, min 0, mean 920, max 1600";
        QTest::newRow("first stretch") << 0 << 2 << "3 readings, last 1400, min 1400, mean 1500, max 1600";
        QTest::newRow("one reading") << 1 << 1 << "1 readings, last 1600, min 1600, mean 1600, max 1600";
        // The gap sample at 2.5 s lies inside this span but is not counted: the mean is (1400 + 0)
        // / 2 = 700.
        QTest::newRow("across the gap") << 2 << 10 << "2 readings, last 0, min 0, mean 700, max 1400";
        // Without readings all figures are 0, so the count is what tells an empty span from
        // readings of 0.
        QTest::newRow("inside the gap") << 3 << 9 << "0 readings, last 0, min 0, mean 0, max 0";
    }
    void span_figures()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, figures);
        FrequencySeries series;
        two_stretches(series);
        QCOMPARE(stats_text(series.stats(t0 + from * second, t0 + to * second)), figures);
    }

    void lines_and_gaps_of_a_span()
    {
        FrequencySeries series;
        two_stretches(series);
        // Each stretch a line of its own, reaching out to the nearest
        // readings beyond the span.
        auto lines = series.lines(t0 + 1 * second, t0 + 10 * second, 100);
        QCOMPARE(lines.size(), 2u);
        // The reading at 0 s is before the span and the one at 11 s after it. Both are kept so
        // that the line runs on to the edges of the plot instead of stopping short.
        QCOMPARE(xs(lines[0]), (QStringList{"0", "1", "2"}));
        QCOMPARE(xs(lines[1]), (QStringList{"10", "11"}));
        lines = series.lines(t0 + 11 * second, t0 + 20 * second, 100);
        // The first stretch has no reading in this span and its end is not joined on, so no line
        // crosses the gap.
        QCOMPARE(lines.size(), 1u);
        QCOMPARE(xs(lines[0]), (QStringList{"10", "11"}));

        using Gaps = std::vector<std::pair<qint64, qint64>>;
        // A gap runs from the time it was recorded to the next reading: from 2.5 s, not from the
        // last reading at 2 s.
        QCOMPARE(series.gaps(t0, t0 + 20 * second), (Gaps{{t0 + 2500, t0 + 10 * second}}));
        // A closed gap that covers the span comes back whole, 2.5 to 10 s, and is not cut to 5 to
        // 6 s.
        QCOMPARE(series.gaps(t0 + 5 * second, t0 + 6 * second), (Gaps{{t0 + 2500, t0 + 10 * second}}));
        QCOMPARE(series.gaps(t0 + 11 * second, t0 + 20 * second), Gaps{});
        // A gap still open runs to the end of the span.
        series.add_gap(t0 + 12 * second);
        series.add_gap(t0 + 13 * second); // ended already: nothing more
        // The six samples of two_stretches and the gap at 12 s; the call at 13 s added none and
        // did not move the start of the open gap.
        QCOMPARE(series.samples().size(), 7u);
        QCOMPARE(series.gaps(t0 + 11 * second, t0 + 20 * second), (Gaps{{t0 + 12 * second, t0 + 20 * second}}));
    }

    // A long stretch is drawn with a few points a slice, its spikes kept.
    void thinning_keeps_the_extremes()
    {
        // One reading a second for an hour, between 1500 and 1506, with a single peak of 9000 and
        // a single dip to 10. A thinning that averaged, or took every n-th reading, could lose
        // both.
        FrequencySeries series;
        for (int i = 0; i < 3600; ++i)
            series.add_reading(t0 + i * second, i == 1234 ? 9000 : (i == 2345 ? 10 : 1500 + i % 7));
        const auto lines = series.lines(t0, t0 + 3599 * second, 100);
        QCOMPARE(lines.size(), 1u);
        const std::vector<QPointF> &line = lines[0];
        // 100 slices of some 36 readings, with at most four points for each slice.
        QVERIFY2(line.size() <= 400, qPrintable(QString::number(line.size())));
        auto has = [&](double x, double y) {
            return std::any_of(line.begin(), line.end(), [&](const QPointF &p) { return p == QPointF(x, y); });
        };
        QVERIFY(has(double(t0 + 1234 * second), 9000));
        QVERIFY(has(double(t0 + 2345 * second), 10));
        // The ends must survive as well, or the thinned line would be shorter than the stretch it
        // stands for.
        QCOMPARE(line.front().x(), double(t0));
        QCOMPARE(line.back().x(), double(t0 + 3599 * second));
        // Only a step back in time fails here; points with equal times are allowed.
        QVERIFY(std::is_sorted(line.begin(), line.end(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); }));
    }

    void bounded_and_in_order()
    {
        // Room for four samples. Of the six added the oldest two, at 0 and 1 s, are dropped; the
        // gap takes up a place like a reading.
        FrequencySeries series(4);
        QCOMPARE(FrequencySeries().limit(), 100'000);
        two_stretches(series);
        QCOMPARE(samples(series), (QStringList{"2: 1400", "2.5: gap", "10: 0", "11: 100"}));
        // The value is kept but takes the time of the last sample, 11 s, so the times in the
        // series do not run backwards.
        series.add_reading(t0, 7); // a clock that went back
        QCOMPARE(samples(series).last(), QStringLiteral("11: 7"));
    }

    void csv()
    {
        FrequencySeries series;
        // An empty series still gives the header line.
        QCOMPARE(series.csv(), QStringLiteral("время,частота\n"));
        series.add_reading(t0 + 42, 1500);
        // A gap is a row with its time and an empty value, so it cannot be mistaken for a reading
        // of 0.
        series.add_gap(t0 + 1000);
        // 65535 is the largest value that the two bytes of a link answer can hold.
        series.add_reading(t0 + 61 * second, 65535);
        QCOMPARE(series.csv(), QStringLiteral("время,частота\n"
                                              "2026-03-04 10:00:00.042,1500\n"
                                              "2026-03-04 10:00:01.000,\n"
                                              "2026-03-04 10:01:01.000,65535\n"));
    }

    void window_shows_the_span()
    {
        FrequencySeries series;
        qint64 now = t0 + 12 * second;
        series.clock = [&now] { return now; };
        two_stretches(series);
        FrequencyChartWindow window(series);
        window.show();
        QCOMPARE(window.ComboBox_span->currentText(), QStringLiteral("10 мин"));
        // The window opens on the second item of the list, ten minutes. The clock stands at
        // 10:00:12, so the axis ends at 10:01 and begins ten minutes before that.
        QCOMPARE(window.span_ms(), 600 * second);
        // Labelled on whole minutes, up to the next one.
        QCOMPARE(window.Axis_time->max().toMSecsSinceEpoch(), local_ms(10, 1, 0));
        QCOMPARE(window.Axis_time->min().toMSecsSinceEpoch(), local_ms(9, 51, 0));
        QCOMPARE(window.Axis_time->tickCount(), window.time_labels(int(window.Chart->plotArea().width())));
        QCOMPARE(window.Axis_time->format(), QStringLiteral("HH:mm"));
        QCOMPARE(window.lines().size(), 2u);
        QCOMPARE(window.lines()[0]->count(), 3);
        QCOMPARE(window.lines()[1]->points().last(), QPointF(double(t0 + 11 * second), 100));
        QCOMPARE(window.Label_last->text(), QStringLiteral("100"));
        QCOMPARE(window.Label_min->text(), QStringLiteral("0"));
        QCOMPARE(window.Label_mean->text(), QStringLiteral("920.0"));
        QCOMPARE(window.Label_max->text(), QStringLiteral("1600"));
        QCOMPARE(window.Label_count->text(), QStringLiteral("5"));
        QVERIFY(window.Axis_value->min() <= 0 && window.Axis_value->max() >= 1600);
        // The bands over the time before the first reading and over the
        // gap, from the bottom to the top of the chart.
        const QList<QPointF> band = window.Gaps->upperSeries()->points();
        QCOMPARE(band.size(), 8);
        QCOMPARE(band[0], QPointF(double(local_ms(9, 51, 0)), window.Axis_value->min()));
        QCOMPARE(band[2], QPointF(double(t0), window.Axis_value->max()));
        QCOMPARE(band[4], QPointF(double(t0 + 2500), window.Axis_value->min()));
        QCOMPARE(band[6], QPointF(double(t0 + 10 * second), window.Axis_value->max()));
        QVERIFY(window.Label_state->text().isEmpty());

        // A new reading: the figures show it at the next pace after a tick,
        // the line once it has moved a few pixels (two seconds here).
        now += second;
        series.add_reading(now, 1700);
        QVERIFY(window.waiting());
        window.pace();
        QCOMPARE(window.Label_last->text(), QStringLiteral("1700"));
        QCOMPARE(window.Label_count->text(), QStringLiteral("6"));
        QCOMPARE(window.lines()[1]->points().last(), QPointF(double(t0 + 11 * second), 100));
        QVERIFY(window.waiting());
        now += 2 * second;
        window.pace();
        QCOMPARE(window.lines()[1]->points().last(), QPointF(double(t0 + 13 * second), 1700));
        QVERIFY(!window.waiting());

        // The link ends: the band runs on to now.
        series.add_gap(now + 500);
        now += 5 * second;
        window.refresh();
        QCOMPARE(window.Label_state->text(), QStringLiteral("Нет связи"));
        QCOMPARE(window.Gaps->upperSeries()->points().last().x(), double(now));

        // One minute: the first stretch is out of the span, but for its
        // nearest reading, which the line reaches out to. A pixel is less
        // time there: the line is redrawn more often.
        const int ten_minutes_redraw = window.redraw_ms();
        QVERIFY(ten_minutes_redraw > 100 && ten_minutes_redraw <= 2000);
        // The clock reads 10:01:10, already a whole step of ten seconds, so the axis ends right
        // there. Choosing the span redraws the window without a call to refresh().
        now = t0 + 70 * second;
        window.ComboBox_span->setCurrentIndex(0);
        QVERIFY(window.redraw_ms() < ten_minutes_redraw);
        QCOMPARE(window.span_ms(), 60 * second);
        QCOMPARE(window.Axis_time->min().toMSecsSinceEpoch(), local_ms(10, 0, 10));
        QCOMPARE(window.Axis_time->max().toMSecsSinceEpoch(), local_ms(10, 1, 10));
        // The readings at 10, 11 and 13 s. The stretch before 10:00:10 gives the line a point but
        // does not count in the figures.
        QCOMPARE(window.Label_count->text(), QStringLiteral("3"));
        QCOMPARE(window.Label_last->text(), QStringLiteral("1700"));
    }

    // The figures are those of the last ten minutes (the span chosen), not
    // of the axis, which ends at the next whole minute and so begins less
    // than ten minutes ago.
    void figures_cover_the_last_span()
    {
        FrequencySeries series;
        qint64 now = t0 + 30 * second;
        series.clock = [&now] { return now; };
        // The clock is at 10:00:30, so the span begins at 09:50:30 and this reading is at
        // 09:50:40, inside it, though the axis only begins at 09:51. Both readings count: (1000 +
        // 2000) / 2 = 1500.
        series.add_reading(now - 590 * second, 1000); // 9 min 50 s ago: before the axis begins
        series.add_reading(now - 10 * second, 2000);
        FrequencyChartWindow window(series);
        window.show();
        QCOMPARE(window.Axis_time->min().toMSecsSinceEpoch(), local_ms(9, 51, 0));
        QCOMPARE(window.Label_count->text(), QStringLiteral("2"));
        QCOMPARE(window.Label_min->text(), QStringLiteral("1000"));
        QCOMPARE(window.Label_mean->text(), QStringLiteral("1500.0"));
    }

    void pause_freezes_the_view_not_the_recording()
    {
        FrequencySeries series;
        qint64 now = t0 + 12 * second;
        series.clock = [&now] { return now; };
        two_stretches(series);
        FrequencyChartWindow window(series);
        window.show();
        window.Button_pause->click();
        QVERIFY(window.Button_pause->isChecked());
        QCOMPARE(window.Label_state->text(), QStringLiteral("Пауза: запись идёт"));

        // The series takes the reading while paused, but neither pace() nor a direct refresh() may
        // bring it into the window: data_end() stays at the moment of the pause, 12 s.
        now += 30 * second;
        series.add_reading(now, 1234);
        window.pace();
        QCOMPARE(series.samples().back().value, 1234u);
        QCOMPARE(window.Label_last->text(), QStringLiteral("100"));
        window.refresh();
        QCOMPARE(window.data_end(), t0 + 12 * second);
        QCOMPARE(window.Label_last->text(), QStringLiteral("100"));

        // Ending the pause catches up at once, without waiting for the next pace().
        window.Button_pause->click();
        QCOMPARE(window.data_end(), now);
        QCOMPARE(window.Label_last->text(), QStringLiteral("1234"));

        // Hidden, it waits for being shown.
        window.hide();
        now += 30 * second;
        series.add_reading(now, 1500);
        // While the window is hidden pace() leaves the update pending, and show() then carries it
        // out by itself.
        window.pace();
        QVERIFY(window.waiting());
        window.show();
        QCOMPARE(window.Label_last->text(), QStringLiteral("1500"));
    }

    void saving_csv_and_png()
    {
        FrequencySeries series;
        qint64 now = t0 + 12 * second;
        series.clock = [&now] { return now; };
        two_stretches(series);
        FrequencyChartWindow window(series);
        window.resize(700, 400);
        window.show();
        QTemporaryDir dir;

        const QString csv = dir.filePath(QStringLiteral("freq.csv"));
        {
            // Must exist before the click, since the dialog opens and is answered during it. The
            // block ends it before the next one is set up with another path.
            Answered_dialogs dialogs(csv);
            window.Button_csv->click();
            QCOMPARE(dialogs.shown, std::vector<QString>{QStringLiteral("SaveDialog_csv")});
        }
        QCOMPARE(QString::fromUtf8(read_file(csv)), series.csv());

        const QString png = dir.filePath(QStringLiteral("freq.png"));
        {
            Answered_dialogs dialogs(png);
            window.Button_png->click();
            QCOMPARE(dialogs.shown, std::vector<QString>{QStringLiteral("SaveDialog_png")});
        }
        // With the format named, a file that is not a PNG gives a null image, whatever its
        // extension.
        const QImage image(png, "PNG");
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), window.picture().size());
        // The chart and its figures under a title with the unit and the
        // date and time of the span.
        const qreal ratio = window.Plot->devicePixelRatio();
        // Widget sizes are in logical pixels and the image is in device pixels: at a ratio of 1.5
        // a plot 600 wide gives an image 900 wide. The height left over above the plot is the
        // header, with room for at least two lines of text.
        QCOMPARE(image.width(), qRound(window.Plot->width() * ratio));
        const int header = image.height() - qRound(window.Plot->height() * ratio);
        QVERIFY(header >= 2 * window.fontMetrics().height());
        QCOMPARE(window.picture_title(), QStringLiteral("Частота, измеренная модулем ЖР57, об/мин"));
        QCOMPARE(window.picture_span(), QStringLiteral("04.03.2026, 09:51–10:01"));
        // The corner pixel serves as the background colour. Header pixels that differ from it are
        // counted, to show that text was really drawn there.
        const QRgb ground = image.pixel(0, 0);
        int ink = 0;
        for (int y = 0; y < header; ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixel(x, y) != ground;
        QVERIFY2(ink > 200, qPrintable(QString::number(ink)));
        // Below the header the image must match the plot pixel for pixel. The grab is converted
        // first because images of different formats do not compare equal.
        QCOMPARE(image.copy(0, header, image.width(), image.height() - header),
                 window.Plot->grab().toImage().convertToFormat(image.format()));
        window.ComboBox_span->setCurrentIndex(0);
        // The one-minute axis ends at the next step of ten seconds, here midnight. The span then
        // touches two days, so both dates are written out, and the times carry seconds.
        now = local_ms(23, 59, 55);
        window.refresh();
        QCOMPARE(window.picture_span(), QStringLiteral("04.03.2026 23:59:00 – 05.03.2026 00:00:00"));
    }

    // Until the first reading there was no connection: shaded.
    void time_before_the_first_reading_shaded()
    {
        FrequencySeries series;
        using Gaps = std::vector<std::pair<qint64, qint64>>;
        // With no samples at all the whole span is one gap. After the first reading only the part
        // before it is left, starting at the start of the span.
        QCOMPARE(series.gaps(t0, t0 + 60 * second), (Gaps{{t0, t0 + 60 * second}}));
        series.add_reading(t0 + 30 * second, 1500);
        QCOMPARE(series.gaps(t0, t0 + 60 * second), (Gaps{{t0, t0 + 30 * second}}));
        QCOMPARE(series.gaps(t0 + 30 * second, t0 + 60 * second), Gaps{});
        // Once samples have been dropped, the oldest kept is no first reading.
        FrequencySeries bounded(2);
        bounded.add_reading(t0 + 10 * second, 1);
        bounded.add_reading(t0 + 20 * second, 2);
        // Two samples just fill the limit and none is dropped yet, so the time before 10 s still
        // counts as unconnected. The third pushes out the first, and that shading goes.
        QCOMPARE(bounded.gaps(t0, t0 + 60 * second), (Gaps{{t0, t0 + 10 * second}}));
        bounded.add_reading(t0 + 30 * second, 3);
        QCOMPARE(bounded.gaps(t0, t0 + 60 * second), Gaps{});

        qint64 now = t0;
        FrequencySeries empty;
        empty.clock = [&now] { return now; };
        FrequencyChartWindow window(empty);
        window.show();
        const QList<QPointF> band = window.Gaps->upperSeries()->points();
        // A single band, from the start of the axis to the clock's time: what lies after now is
        // not shaded.
        QCOMPARE(band.size(), 4);
        QCOMPARE(band[0].x(), double(window.Axis_time->min().toMSecsSinceEpoch()));
        QCOMPARE(band[2].x(), double(t0));
        QCOMPARE(window.Label_state->text(), QStringLiteral("Нет связи"));
    }

    // Every time label whole, at every width from the window's smallest on,
    // and as many of them as fit.
    void time_labels_whole_at_every_width_data()
    {
        QTest::addColumn<int>("span");
        QTest::newRow("1 мин") << 0;
        QTest::newRow("10 мин") << 1;
        QTest::newRow("60 мин") << 2;
    }
    void time_labels_whole_at_every_width()
    {
        QFETCH(int, span);
        FrequencySeries series;
        qint64 now = t0 + 12 * second;
        series.clock = [&now] { return now; };
        two_stretches(series);
        FrequencyChartWindow window(series);
        window.ComboBox_span->setCurrentIndex(span);
        window.show();
        // The labels are laid out for real only once the window is on screen, and the loop reads
        // them as drawn.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int smallest = window.minimumSizeHint().width();
        int labels = 0;
        for (int width = smallest; width <= 1600; width += 37) {
            window.resize(width, window.height());
            // Lets the resize and the new layout take effect; without it the texts could still be
            // those of the previous width.
            QCoreApplication::processEvents();
            const QStringList texts = chart_texts(window);
            QVERIFY2(std::none_of(texts.begin(), texts.end(),
                                  [](const QString &t) { return t.contains(u'…') || t.contains(QStringLiteral("...")); }),
                     qPrintable(QStringLiteral("%1 px: %2").arg(width).arg(texts.join(QStringLiteral(", ")))));
            const int count = window.Axis_time->tickCount();
            // Widening the window may add labels but must not take one away.
            QVERIFY(count >= labels);
            labels = count;
            // On whole steps of the span.
            const qint64 step = (window.Axis_time->max().toMSecsSinceEpoch() - window.Axis_time->min().toMSecsSinceEpoch())
                                / (count - 1);
            // With n labels the axis has n - 1 steps, and each must be a multiple of the span's
            // base step: 10 s, one minute or ten minutes. An uneven division leaves a remainder
            // and fails.
            QCOMPARE(step % (span == 0 ? 10 * second : (span == 1 ? 60 * second : 600 * second)), 0);
        }
        // At the widest the base step itself is used: ten minutes in steps of one make 11 labels,
        // while 60 s in steps of 10 s and 60 min in steps of 10 min make 7.
        QCOMPARE(labels, span == 1 ? 11 : 7); // a label every step when wide
    }

    // Every text of the window and of the chart at least 4.5 : 1 against
    // its ground, none wrapped at the window's first size.
    void texts_read_well()
    {
        FrequencySeries series;
        qint64 now = t0 + 12 * second;
        series.clock = [&now] { return now; };
        two_stretches(series);
        // Ends the link so that the state label has a text; empty labels are skipped below, and
        // its colours would go unchecked.
        series.add_gap(now);
        FrequencyChartWindow window(series);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto labels = window.findChildren<QLabel *>();
        // Guards against a search that finds few labels or none, when the loop would pass without
        // checking much.
        QVERIFY(labels.size() >= 10);
        for (const QLabel *label : labels) {
            if (label->text().isEmpty())
                continue;
            // A disabled label is drawn in the palette's disabled colours, so it is measured with
            // those.
            const QPalette::ColorGroup group = label->isEnabled() ? QPalette::Active : QPalette::Disabled;
            const QColor text = label->palette().color(group, label->foregroundRole());
            const QColor ground = label->palette().color(group, QPalette::Window);
            QVERIFY2(contrast(text, ground) >= 4.5,
                     qPrintable(QStringLiteral("%1: %2 on %3").arg(label->text(), text.name(), ground.name())));
            QVERIFY2(!label->wordWrap(), qPrintable(label->text()));
            // A label narrower than its size hint would show its text cut off.
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        }
        // The axis labels are drawn by the chart and are not QLabels, so the loop above does not
        // reach them.
        const QColor chart_ground = window.Chart->backgroundBrush().color();
        for (const QAbstractAxis *axis : window.Chart->axes())
            QVERIFY2(contrast(axis->labelsBrush().color(), chart_ground) >= 4.5,
                     qPrintable(axis->labelsBrush().color().name() + QStringLiteral(" on ") + chart_ground.name()));
        QVERIFY(window.findChild<QLabel *>(QStringLiteral("Label_legend"))->isEnabled());
    }

};

// Makes the program's main(), which runs the slots. The .moc include after it is needed because
// the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestFrequencyChart)
#include "test_frequency_chart.moc"
