/*
 * Keeps the link's readings and breaks as one run of samples in time order and answers questions
 * about a span of it. Events enter through link_event(), which stamps them with clock(), and end
 * in add(), which appends, drops the oldest above the limit and emits changed(). stats(), lines()
 * and gaps() start near the index that lower() finds by binary search and walk forward, so they
 * depend on add() never letting times decrease.
 */
#include "ui/service/frequency_series.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <iterator>

FrequencySeries::FrequencySeries(qsizetype limit)
    : clock([] { return QDateTime::currentMSecsSinceEpoch(); }), limit_(limit)
{
}

void FrequencySeries::link_event(const LinkEvent &event)
{
    if (event.kind == LinkEvent::Kind::Frequency)
        add_reading(clock(), event.value);
    else if (event.kind == LinkEvent::Kind::ConnectionEnded)
        add_gap(clock());
}

void FrequencySeries::add_reading(qint64 ms, std::uint32_t value)
{
    add({ms, value, false});
}

void FrequencySeries::add_gap(qint64 ms)
{
    // Two gap samples thus never stand side by side, and gaps() can take the sample after a gap as
    // the reading that ends it.
    if (linked())
        add({ms, 0, true});
}

void FrequencySeries::add(FreqSample sample)
{
    // If the clock is set back from 5000 to 4200, samples are stored at 5000 until it has passed
    // that again, so several may share one time.
    if (!samples_.empty())
        sample.ms = std::max(sample.ms, samples_.back().ms);
    samples_.push_back(sample);
    while (static_cast<qsizetype>(samples_.size()) > limit_) {
        samples_.pop_front();
        dropped_ = true;
    }
    emit changed();
}

std::size_t FrequencySeries::lower(qint64 ms) const
{
    const auto at = std::lower_bound(samples_.begin(), samples_.end(), ms,
                                     [](const FreqSample &s, qint64 t) { return s.ms < t; });
    return static_cast<std::size_t>(at - samples_.begin());
}

SpanStats FrequencySeries::stats(qint64 from, qint64 to) const
{
    SpanStats stats;
    double sum = 0;
    for (std::size_t i = lower(from); i < samples_.size() && samples_[i].ms <= to; ++i) {
        const FreqSample &s = samples_[i];
        if (s.gap)
            continue;
        stats.min = stats.count == 0 ? s.value : std::min(stats.min, s.value);
        stats.max = stats.count == 0 ? s.value : std::max(stats.max, s.value);
        stats.last = s.value;
        sum += s.value;
        ++stats.count;
    }
    if (stats.count > 0)
        stats.mean = sum / static_cast<double>(stats.count);
    return stats;
}

namespace {

QPointF point_of(const FreqSample &s)
{
    return {static_cast<double>(s.ms), static_cast<double>(s.value)};
}

// Thins a stretch to the first, lowest, highest and last reading of each
// slice, in time order; spikes survive, the line looks the same.
std::vector<QPointF> thinned(const std::vector<QPointF> &points, double from, double to, int buckets)
{
    if (buckets <= 0 || static_cast<int>(points.size()) <= 2 * buckets || to <= from)
        return points;
    std::vector<QPointF> out;
    const double width = (to - from) / buckets;
    std::size_t i = 0;
    while (i < points.size()) {
        // Readings before the span share slice -1, those at or after its end slice `buckets`. With
        // a span of 0 to 1000 in 10 buckets, x = 250 falls in slice 2 and x = 1200 in slice 10.
        const double slice = std::clamp(std::floor((points[i].x() - from) / width), -1.0, double(buckets));
        std::size_t end = i;
        std::size_t low = i, high = i;
        while (end < points.size()
               && std::clamp(std::floor((points[end].x() - from) / width), -1.0, double(buckets)) == slice) {
            if (points[end].y() < points[low].y())
                low = end;
            if (points[end].y() > points[high].y())
                high = end;
            ++end;
        }
        // One reading may be several of these at once, so doubles are dropped after sorting: 4, 9,
        // 6, 9 becomes 4, 6, 9.
        std::vector<std::size_t> keep{i, low, high, end - 1};
        std::sort(keep.begin(), keep.end());
        keep.erase(std::unique(keep.begin(), keep.end()), keep.end());
        std::transform(keep.begin(), keep.end(), std::back_inserter(out), [&](std::size_t k) { return points[k]; });
        i = end;
    }
    return out;
}

} // namespace

std::vector<std::vector<QPointF>> FrequencySeries::lines(qint64 from, qint64 to, int buckets) const
{
    std::vector<std::vector<QPointF>> lines;
    if (samples_.empty())
        return lines;
    // From the last sample before the span to the first after it.
    std::size_t begin = lower(from);
    if (begin > 0)
        --begin;
    // `end` is one past the last sample used. With samples at 100, 200, 300 and 400 and a span of
    // 150 to 250, begin goes from 1 to 0 and end from 2 to 3, so the line runs from 100 to 300.
    std::size_t end = lower(to + 1);
    if (end < samples_.size())
        ++end;
    std::vector<QPointF> stretch;
    auto close = [&] {
        if (!stretch.empty())
            lines.push_back(thinned(stretch, double(from), double(to), buckets));
        stretch.clear();
    };
    for (std::size_t i = begin; i < end; ++i) {
        if (samples_[i].gap)
            close();
        else
            stretch.push_back(point_of(samples_[i]));
    }
    close();
    return lines;
}

std::vector<std::pair<qint64, qint64>> FrequencySeries::gaps(qint64 from, qint64 to) const
{
    std::vector<std::pair<qint64, qint64>> gaps;
    if (!dropped_ && (samples_.empty() || samples_.front().ms > from))
        gaps.emplace_back(from, samples_.empty() ? std::max(from, to) : std::min(samples_.front().ms, std::max(from, to)));
    // A gap before the sample just before the span ends before the span.
    std::size_t i = lower(from);
    if (i > 0)
        --i;
    for (; i < samples_.size() && samples_[i].ms <= to; ++i) {
        if (!samples_[i].gap)
            continue;
        const qint64 start = samples_[i].ms;
        // Neither end is cut to the span: a gap at 50 with the next reading at 300 comes back as
        // 50 to 300 even for a span of 100 to 200.
        const qint64 end = i + 1 < samples_.size() ? samples_[i + 1].ms : std::max(to, start);
        if (end >= from)
            gaps.emplace_back(start, end);
    }
    return gaps;
}

QString FrequencySeries::csv() const
{
    QString out = QCoreApplication::translate("FrequencySeries", "время,частота\n");
    for (const FreqSample &s : samples_) {
        out += QDateTime::fromMSecsSinceEpoch(s.ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        out += QLatin1Char(',');
        // A gap holds the value 0, which would read as a measured zero.
        if (!s.gap)
            out += QString::number(s.value);
        out += QLatin1Char('\n');
    }
    return out;
}
