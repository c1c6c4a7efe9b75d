/*
 * Keeps a bounded log of the exchange with the module and presents it as a table. Trace entries
 * and link failures become rows, which the log stamps with a number, a time and the current port,
 * and drops from the front when it is over its limit. Rows are shared and constant, so the model
 * can go on showing one that the log has already let go. The model holds the log by reference, so
 * the log must outlive it, and it catches up by row number when sync() is called.
 */
#include "ui/service/exchange_log.h"

#include "link/link_texts.h"
#include "link/trace_text.h"
#include "link/ux40_replies.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QFontDatabase>
#include <QTime>

#include <algorithm>
#include <vector>

namespace {

QTime local_time(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).time();
}

QString time_text(qint64 ms)
{
    return local_time(ms).toString(QStringLiteral("HH:mm:ss.zzz"));
}

QString op_text(LinkOp op)
{
    switch (op) {
    case LinkOp::Connect:
        return QCoreApplication::translate("ExchangeLog", "подключение");
    case LinkOp::Disconnect:
        return QCoreApplication::translate("ExchangeLog", "отключение");
    case LinkOp::Poll:
        return QCoreApplication::translate("ExchangeLog", "опрос частоты");
    case LinkOp::Read:
        return QCoreApplication::translate("ExchangeLog", "чтение настроек");
    case LinkOp::Write:
        return QCoreApplication::translate("ExchangeLog", "запись настроек");
    case LinkOp::Reset:
        return QCoreApplication::translate("ExchangeLog", "сброс модуля");
    case LinkOp::Store:
        return QCoreApplication::translate("ExchangeLog", "сохранение в энергонезависимой памяти");
    }
    return {};
}

// Why an operation failed, as the link tells front ends without boxes; a
// reply that did not do is told apart by whether it stopped short.
QString fault_text(const LogFailure &failure)
{
    // A reply that did not fit is worded here; every other fault keeps the link's own text.
    if (failure.fault == LinkFault::BadReply)
        return failure.short_reply ? QCoreApplication::translate("ExchangeLog", "неполный ответ")
                                   : QCoreApplication::translate("ExchangeLog", "ответ не на этот запрос");
    return link_text::fault_text(failure.fault, failure.code);
}

// Failures whose cause the trace's rows do not show by themselves get a row.
bool failure_row(const LinkEvent &event)
{
    return event.kind == LinkEvent::Kind::Failed
           || (event.kind == LinkEvent::Kind::ConnectionEnded && event.fault == LinkFault::BadReply);
}

// A view, not a copy: it holds only while the byte array lives unchanged.
std::span<const std::uint8_t> span_of(const QByteArray &bytes)
{
    return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

// A deep copy, so that a row does not depend on the buffer behind the trace entry.
QByteArray bytes_of(std::span<const std::uint8_t> bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Errors in a dark red that reads on a white ground (6 : 1).
const QColor error_colour(0xB0, 0x00, 0x00);

} // namespace

// The entry's bytes point into this row, so the entry must not be used after the row is gone.
TraceEntry LogRow::entry() const
{
    return {kind, span_of(bytes), text, caption};
}

bool LogRow::has_bytes() const
{
    // The failure is asked about first because a failure row is made without setting its kind,
    // which therefore says nothing about it.
    return !failure && trace_has_bytes(kind);
}

QString LogRow::meaning() const
{
    if (failure)
        return QCoreApplication::translate("ExchangeLog", "сбой: %1 — %2")
            .arg(op_text(failure->op), fault_text(*failure));
    return trace_meaning(entry());
}

QString LogRow::line() const
{
    if (!failure)
        return trace_line(local_time(ms), port, entry());
    // A failure has no trace entry behind it, so its line is put together here from time, port,
    // the direction of a message, a dash in place of bytes, and the meaning, with tabs between.
    return QStringList{time_text(ms), port, trace_direction(TraceKind::Message), QStringLiteral("-"), meaning()}.join(
        QLatin1Char('\t'));
}

ExchangeLog::ExchangeLog(qsizetype limit) : clock([] { return QDateTime::currentMSecsSinceEpoch(); }), limit_(limit)
{
}

void ExchangeLog::add(LogRow row)
{
    // Numbers run on without gaps, which lets a number be turned into an index. With a limit of 3
    // and rows 5 to 7 held, the new row gets 8, row 5 is dropped and first_ becomes 6.
    row.number = end_number();
    row.ms = clock();
    row.port = port_;
    rows_.push_back(std::make_shared<const LogRow>(std::move(row)));
    while (size() > limit_) {
        rows_.pop_front();
        ++first_;
    }
    emit added();
}

void ExchangeLog::trace(const TraceEntry &entry)
{
    // The port is set before add() stamps the row, so the row of the opening already carries the
    // new port. The last request and reply are kept because a failure reported later comes without
    // its bytes and is judged by them.
    switch (entry.kind) {
    case TraceKind::PortOpened:
        port_ = entry.text;
        break;
    case TraceKind::Sent:
        request_ = bytes_of(entry.bytes);
        break;
    case TraceKind::Received:
        reply_ = bytes_of(entry.bytes);
        break;
    default:
        break;
    }
    LogRow kept;
    kept.kind = entry.kind;
    if (!entry.bytes.empty())
        kept.bytes = bytes_of(entry.bytes);
    kept.text = entry.text;
    kept.caption = entry.caption;
    kept.error = trace_is_error(entry);
    kept.poll = trace_is_poll(entry);
    add(std::move(kept));
}

void ExchangeLog::link_event(const LinkEvent &event)
{
    if (failure_row(event)) {
        LogRow failed_row;
        // Only a bad reply is measured against the request; for other faults the kept reply may
        // belong to an earlier exchange.
        const bool short_reply
            = event.fault == LinkFault::BadReply && reply_fit(span_of(reply_), span_of(request_)) == ReplyFit::Short;
        failed_row.failure = LogFailure{event.op, event.fault, event.code, short_reply};
        failed_row.error = true;
        failed_row.poll = event.op == LinkOp::Poll;
        add(std::move(failed_row));
    }
    if (event.kind == LinkEvent::Kind::Frequency)
        emit reading();
}

void ExchangeLog::clear()
{
    // Taken before the rows go, so numbering continues after a clear: all rows a model still shows
    // then lie below first_, and its next sync() removes them.
    first_ = end_number();
    rows_.clear();
    emit cleared();
}

const std::shared_ptr<const LogRow> &ExchangeLog::shared_row(qint64 number) const
{
    // The number must be at least first_ and below end_number(). With first_ at 6, number 8 is at
    // index 2.
    return rows_.at(static_cast<std::size_t>(number - first_));
}

ExchangeLogModel::ExchangeLogModel(const ExchangeLog &log, QObject *parent)
    : QAbstractTableModel(parent), log_(log), synced_end_(log.first_number())
{
    rebuild();
}

// Brings the table up to date in two steps, removal at the top and then insertion at the end, and
// returns how many rows left the top, by which a caller can shift row positions it holds.
int ExchangeLogModel::sync()
{
    // Rows pushed out of the log, or cleared, leave the top.
    const auto kept = std::find_if(shown_.begin(), shown_.end(), [this](const std::shared_ptr<const LogRow> &row) {
        return row->number >= log_.first_number();
    });
    const auto gone = static_cast<int>(kept - shown_.begin());
    if (gone > 0) {
        // Views must be told of the range before shown_ changes and again after it, or their
        // indexes no longer match the rows.
        beginRemoveRows({}, 0, gone - 1);
        shown_.erase(shown_.begin(), kept);
        endRemoveRows();
    }

    std::vector<std::shared_ptr<const LogRow>> added;
    // Rows may have come and gone since the last call: if that ended at 10 and the log now holds
    // 15 to 20, the walk starts at 15. The new rows are gathered first because beginInsertRows()
    // needs their count.
    for (qint64 n = std::max(synced_end_, log_.first_number()); n < log_.end_number(); ++n)
        if (shows(log_.row(n)))
            added.push_back(log_.shared_row(n));
    // Moves past filtered rows too, so they are not looked at again until a rebuild.
    synced_end_ = log_.end_number();
    if (!added.empty()) {
        const int first = rowCount();
        beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
        shown_.insert(shown_.end(), added.begin(), added.end());
        endInsertRows();
    }
    return gone;
}

void ExchangeLogModel::set_hide_poll(bool hide)
{
    if (hide == hide_poll_)
        return;
    hide_poll_ = hide;
    // Rows affected by the filter can lie anywhere between the others, which sync() cannot handle,
    // as it works only at the two ends.
    rebuild();
}

void ExchangeLogModel::rebuild()
{
    // A reset makes views drop their selection and stored indexes, unlike the steps of sync().
    beginResetModel();
    shown_.clear();
    for (qint64 n = log_.first_number(); n < log_.end_number(); ++n)
        if (shows(log_.row(n)))
            shown_.push_back(log_.shared_row(n));
    synced_end_ = log_.end_number();
    endResetModel();
}

QString ExchangeLogModel::lines() const
{
    // With no rows the last index is -1, and the result is an empty text.
    return lines(0, rowCount() - 1);
}

QString ExchangeLogModel::lines(int first, int last) const
{
    QString out;
    // The range includes both ends and is cut to the rows there are; each line, the last too, ends
    // with a line feed.
    for (int row = std::max(first, 0); row <= last && row < rowCount(); ++row)
        out += shown_row(row).line() + QLatin1Char('\n');
    return out;
}

const LogRow &ExchangeLogModel::shown_row(int row) const
{
    return *shown_.at(static_cast<std::size_t>(row));
}

QString ExchangeLogModel::direction_text(const LogRow &row)
{
    if (row.failure)
        return QCoreApplication::translate("ExchangeLog", "· событие");
    switch (row.kind) {
    case TraceKind::Sent:
        return QCoreApplication::translate("ExchangeLog", "→ запрос");
    case TraceKind::Received:
        return QCoreApplication::translate("ExchangeLog", "← ответ");
    case TraceKind::Dropped:
        return QCoreApplication::translate("ExchangeLog", "× отброшено");
    default:
        return QCoreApplication::translate("ExchangeLog", "· событие");
    }
}

QStringList ExchangeLogModel::direction_texts()
{
    QStringList texts;
    // One kind for each different text; the remaining kinds share the one of Message.
    for (const TraceKind kind : {TraceKind::Sent, TraceKind::Received, TraceKind::Dropped, TraceKind::Message}) {
        LogRow row;
        row.kind = kind;
        texts << direction_text(row);
    }
    return texts;
}

QStringList ExchangeLogModel::widest_texts(Column column)
{
    switch (column) {
    case Time:
        return {QStringLiteral("00:00:00.000")};
    case Direction: // which is widest depends on the language and the font
        return direction_texts();
    case Bytes: // a read reply of 16 data bytes
        return {QStringList(20, QStringLiteral("00")).join(QLatin1Char(' '))};
    case Meaning:
        return {QCoreApplication::translate("ExchangeLog", "сохранение настроек в энергонезависимой памяти")};
    default:
        return {};
    }
}

int ExchangeLogModel::rowCount(const QModelIndex &parent) const
{
    // In a table only the invisible root has rows; a cell, as a valid parent, must report none.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int ExchangeLogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QFont ExchangeLogModel::fixed_font() const
{
    // Looked up once and kept, since views ask for the font of each cell they draw.
    if (!fixed_)
        fixed_ = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return *fixed_;
}

QVariant ExchangeLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LogRow &row = shown_row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Time:
            return time_text(row.ms);
        case Direction:
            return direction_text(row);
        case Bytes:
            // The entry is a temporary, but its bytes point into the row, which outlives the call.
            return row.has_bytes() ? hex_text(row.entry().bytes) : QString();
        case Meaning:
            return row.meaning();
        default:
            return {};
        }
    case Qt::AccessibleDescriptionRole:
        // What the red says, for those who do not see it.
        return row.error ? QCoreApplication::translate("ExchangeLog", "ошибка") : QString();
    case Qt::ForegroundRole:
        if (row.error)
            return QBrush(error_colour);
        // An empty value leaves the colour to the view's own palette.
        return {};
    case Qt::FontRole:
        if (index.column() == Time || index.column() == Bytes)
            return fixed_font();
        return {};
    default:
        return {};
    }
}

QVariant ExchangeLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Time:
        return QCoreApplication::translate("ExchangeLog", "Время");
    case Direction:
        return QCoreApplication::translate("ExchangeLog", "Направление");
    case Bytes:
        return QCoreApplication::translate("ExchangeLog", "Байты");
    case Meaning:
        return QCoreApplication::translate("ExchangeLog", "Значение");
    default:
        return {};
    }
}
