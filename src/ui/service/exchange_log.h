// The exchange log: every frame and event of the module link, kept from the
// start of the program whether the log window is open or not, the newest
// 10,000 rows at most.
//
// It listens to the link's trace (link_trace.h). The link calls it inside the
// tick, so it only copies the entry and its time; the texts of a row are made
// when the row is shown or saved. Nothing here knows of widgets: the table
// model below is what a view shows, and catches up with the log in batches.
#pragma once

#include "link/link_trace.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>

struct LogRow {
    qint64 ms = 0; // when it happened: milliseconds since 1970, UTC
    TraceKind kind = TraceKind::Message;
    QByteArray bytes; // the frame's bytes; empty for an event
    QString text;
    QString caption;
    QString port; // the device the link had opened last, "-" before any
    bool error = false;
    bool poll = false;

    // The entry as the link traced it; valid while the row lives.
    TraceEntry entry() const;
    // "запрос частоты", "тайм-аут: нет ответа", ...
    QString meaning() const;
    // One line of a trace file (trace_text.h): time, port, direction, bytes,
    // meaning, tab-separated.
    QString line() const;
};

class ExchangeLog : public QObject, public LinkTrace {
    Q_OBJECT
public:
    static constexpr qsizetype default_limit = 10'000;
    explicit ExchangeLog(qsizetype limit = default_limit);

    // The time stamp of a new row; the wall clock unless a test sets another.
    std::function<qint64()> clock;
    // The device behind a port name the link opens ("COM1" -> "/dev/ttyUSB0");
    // the name itself unless set.
    std::function<QString(const QString &)> port_device;

    void trace(const TraceEntry &entry) override;
    void clear();

    qsizetype size() const { return static_cast<qsizetype>(rows_.size()); }
    qsizetype limit() const { return limit_; }
    // Rows are numbered from the start of the program; the oldest row kept
    // and one past the newest.
    qint64 first_number() const { return first_; }
    qint64 end_number() const { return first_ + size(); }
    // The row of that number, which must be kept.
    const LogRow &row(qint64 number) const;

signals:
    // A row has been added (possibly pushing out the oldest).
    void added();
    // Every row has gone.
    void cleared();

private:
    qsizetype limit_;
    std::deque<LogRow> rows_;
    qint64 first_ = 0;
    QString port_ = QStringLiteral("-");
};

// The log as a table for a view: time, direction, bytes, meaning; errors in
// red; the poll's rows hidden on request. It shows what the log held at its
// last sync(), so a view repaints only when sync() is called.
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

    // The rows shown, as the lines of a trace file, each ending in "\n".
    QString lines() const;
    const LogRow &shown_row(int row) const;

    // A row as one line of text in columns, for a fixed-pitch font:
    // "09:05:07.042  →  10 28 30 <blanks to 20 bytes>  запрос режима 28h";
    // a longer frame pushes its meaning to the right.
    QString row_text(int row) const;
    // The column titles, aligned with row_text().
    static QString header_text();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool shows(const LogRow &row) const { return !(hide_poll_ && row.poll); }
    void rebuild();

    const ExchangeLog &log_;
    bool hide_poll_ = false;
    std::deque<qint64> shown_; // numbers of the rows shown, oldest first
    qint64 synced_end_ = 0;    // the log's end_number() at the last sync
};
