// The exchange log: every frame and event of the module link, kept from the
// start of the program whether the log window is open or not, the newest
// 10,000 rows at most.
//
// It listens to the link's trace (link_trace.h) for the frames and to its
// events (link_events.h) for what came of them: an operation that failed
// gets a row of its own ("сбой: опрос частоты — неполный ответ"), and what
// counts as an error (shown in red) follows from the kinds of the trace's
// entries and from the events, never from the texts the link shows. The link
// calls it inside the tick, so it only copies the entry and its time; the
// texts of a row are made when the row is shown or saved. Nothing here knows
// of widgets: the table model below is what a view shows, and catches up
// with the log in batches.
#pragma once

#include "link/link_events.h"
#include "link/link_trace.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

// What an operation's failure row tells: the operation, why it failed, and
// whether the reply that ended it stopped short.
struct LogFailure {
    LinkOp op = LinkOp::Poll;
    LinkFault fault = LinkFault::None;
    std::uint8_t code = 0;
    bool short_reply = false;
};

struct LogRow {
    qint64 number = 0; // rows are numbered from the start of the program
    qint64 ms = 0;     // when it happened: milliseconds since 1970, UTC
    TraceKind kind = TraceKind::Message;
    QByteArray bytes; // the frame's bytes; empty for an event
    QString text;
    QString caption;
    QString port; // the device the link had opened last, "-" before any
    std::optional<LogFailure> failure; // a row of its own for a failed operation
    bool error = false;
    bool poll = false;

    // The entry as the link traced it; valid while the row lives.
    TraceEntry entry() const;
    // Whether the row shows bytes of the line (a frame sent or received,
    // bytes dropped) rather than an event.
    bool has_bytes() const;
    // "запрос частоты", "тайм-аут: нет ответа", ...
    QString meaning() const;
    // One line of a trace file (trace_text.h): time, port, direction, bytes,
    // meaning, tab-separated.
    QString line() const;
};

class ExchangeLog : public QObject, public LinkTrace, public LinkListener {
    Q_OBJECT
public:
    static constexpr qsizetype default_limit = 10'000;
    explicit ExchangeLog(qsizetype limit = default_limit);

    // The time stamp of a new row; the wall clock unless a test sets another.
    std::function<qint64()> clock;

    void trace(const TraceEntry &entry) override;
    void link_event(const LinkEvent &event) override;
    void clear();

    qsizetype size() const { return static_cast<qsizetype>(rows_.size()); }
    qsizetype limit() const { return limit_; }
    // The oldest row kept and one past the newest.
    qint64 first_number() const { return first_; }
    qint64 end_number() const { return first_ + size(); }
    // The row of that number, which must be kept.
    const LogRow &row(qint64 number) const { return *shared_row(number); }
    // The same, shared: it lives on as long as someone holds it, kept or not.
    const std::shared_ptr<const LogRow> &shared_row(qint64 number) const;

signals:
    // A row has been added (possibly pushing out the oldest).
    void added();
    // The link has a new reading; its reply's row has been added before.
    void reading();
    // Every row has gone.
    void cleared();

private:
    void add(LogRow row);

    qsizetype limit_;
    std::deque<std::shared_ptr<const LogRow>> rows_;
    qint64 first_ = 0;
    QString port_ = QStringLiteral("-");
    // The last request sent and the last reply received, to tell a failure
    // by a reply that stopped short from one by a reply to something else.
    QByteArray request_;
    QByteArray reply_;
};

// The log as a table for a view: time, direction, bytes, meaning; errors in
// red; the poll's rows hidden on request. It shows what the log held at its
// last sync(): the rows it shows stay readable (and are copied and saved as
// shown) even when the log has dropped them since, until the next sync().
class ExchangeLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Time, Direction, Bytes, Meaning, Columns };

    explicit ExchangeLogModel(const ExchangeLog &log, QObject *parent = nullptr);

    // Takes in the rows added and drops the rows gone since the last call;
    // returns how many rows left the top.
    int sync();
    // Hides or shows the frequency poll's requests and replies.
    void set_hide_poll(bool hide);
    bool hide_poll() const { return hide_poll_; }

    // The rows shown, as the lines of a trace file, each ending in "\n";
    // all of them, or those from `first` to `last`.
    QString lines() const;
    QString lines(int first, int last) const;
    const LogRow &shown_row(int row) const;

    // The texts of the direction column: "→ запрос", "← ответ", ...
    static QString direction_text(const LogRow &row);
    static QStringList direction_texts();
    // The texts each column is expected to hold whole, the widest among
    // them (in the column's font) setting its width.
    static QStringList widest_texts(Column column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The fixed-pitch font of the time and bytes columns.
    QFont fixed_font() const;

private:
    bool shows(const LogRow &row) const { return !(hide_poll_ && row.poll); }
    void rebuild();

    const ExchangeLog &log_;
    bool hide_poll_ = false;
    std::deque<std::shared_ptr<const LogRow>> shown_; // oldest first
    qint64 synced_end_ = 0; // the log's end_number() at the last sync
    mutable std::optional<QFont> fixed_;
};
