// The measured frequency over time: a reading for every reading of the link,
// and a gap wherever the connection ended, kept from the start of the
// program (the newest 100,000 samples at most, some 14 hours of polling).
// Until the first reading there is no connection either.
//
// It listens to the link's events (link_events.h) inside the tick, so it
// only notes the reading and its time: the frequency is the one the link
// reads, the one every other view shows. Nothing here knows of widgets: the
// chart asks for the lines, gaps and figures of the span it shows.
#pragma once

#include "link/link_events.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

struct FreqSample {
    qint64 ms = 0;           // milliseconds since 1970, UTC
    std::uint32_t value = 0; // the frequency as the window shows it; 0 for a gap
    bool gap = false;        // the link ended here; no reading until the next sample
};

// The readings of a span.
struct SpanStats {
    qsizetype count = 0; // none: the other figures are 0
    std::uint32_t last = 0;
    std::uint32_t min = 0;
    std::uint32_t max = 0;
    double mean = 0;
};

class FrequencySeries : public QObject, public LinkListener {
    Q_OBJECT
public:
    static constexpr qsizetype default_limit = 100'000;
    explicit FrequencySeries(qsizetype limit = default_limit);

    // The time stamp of a new sample; the wall clock unless a test sets
    // another.
    std::function<qint64()> clock;

    // A reading adds a reading, the end of a connection a gap.
    void link_event(const LinkEvent &event) override;
    // Samples never go back in time: one stamped before the newest is
    // stamped with the newest's time.
    void add_reading(qint64 ms, std::uint32_t value);
    // A gap only after a reading: the link ending twice, or before any
    // reading, adds nothing.
    void add_gap(qint64 ms);

    const std::deque<FreqSample> &samples() const { return samples_; }
    qsizetype limit() const { return limit_; }
    // Whether readings are coming in: the newest sample is a reading.
    bool linked() const { return !samples_.empty() && !samples_.back().gap; }

    // The readings from `from` to `to`, both included.
    SpanStats stats(qint64 from, qint64 to) const;
    // The lines that show the span: one list of points (x in ms) per stretch
    // between gaps, each with its nearest readings outside the span so that
    // it runs to the edges. A stretch with more than 2 × `buckets` readings
    // is thinned to the first, lowest, highest and last of each of
    // `buckets` equal slices of the span.
    std::vector<std::vector<QPointF>> lines(qint64 from, qint64 to, int buckets) const;
    // The stretches without readings that overlap the span, from the end of
    // the link to the next reading (or to `to` while there is none); and
    // while no sample has been dropped yet, the time before the first
    // reading (the whole span before any).
    std::vector<std::pair<qint64, qint64>> gaps(qint64 from, qint64 to) const;

    // Every sample as comma-separated text: a header "время,частота", then a
    // line "yyyy-MM-dd HH:mm:ss.zzz,1500" a reading in local time, and a gap
    // with an empty frequency.
    QString csv() const;

signals:
    void changed();

private:
    void add(FreqSample sample);
    // Index of the first sample at or after ms.
    std::size_t lower(qint64 ms) const;

    qsizetype limit_;
    std::deque<FreqSample> samples_;
    bool dropped_ = false; // samples have gone: the oldest kept is not the first
};
