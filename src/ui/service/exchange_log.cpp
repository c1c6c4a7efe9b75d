#include "ui/service/exchange_log.h"

#include "link/trace_text.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <vector>

namespace {

QTime local_time(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).time();
}

} // namespace

TraceEntry LogRow::entry() const
{
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    return {kind, {data, static_cast<std::size_t>(bytes.size())}, text, caption};
}

QString LogRow::meaning() const
{
    return trace_meaning(entry());
}

QString LogRow::line() const
{
    return trace_line(local_time(ms), port, entry());
}

ExchangeLog::ExchangeLog(qsizetype limit)
    : clock([] { return QDateTime::currentMSecsSinceEpoch(); }),
      port_device([](const QString &name) { return name; }),
      limit_(limit)
{
}

void ExchangeLog::trace(const TraceEntry &entry)
{
    if (entry.kind == TraceKind::PortOpened)
        port_ = port_device(entry.text);
    LogRow kept;
    kept.ms = clock();
    kept.kind = entry.kind;
    if (!entry.bytes.empty())
        kept.bytes = QByteArray(reinterpret_cast<const char *>(entry.bytes.data()),
                                static_cast<qsizetype>(entry.bytes.size()));
    kept.text = entry.text;
    kept.caption = entry.caption;
    kept.port = port_;
    kept.error = trace_is_error(entry);
    kept.poll = trace_is_poll(entry);
    rows_.push_back(std::move(kept));
    while (size() > limit_) {
        rows_.pop_front();
        ++first_;
    }
    emit added();
}

void ExchangeLog::clear()
{
    first_ = end_number();
    rows_.clear();
    emit cleared();
}

const LogRow &ExchangeLog::row(qint64 number) const
{
    return rows_.at(static_cast<std::size_t>(number - first_));
}

ExchangeLogModel::ExchangeLogModel(const ExchangeLog &log, QObject *parent)
    : QAbstractTableModel(parent), log_(log), synced_end_(log.first_number())
{
    rebuild();
}

int ExchangeLogModel::sync()
{
    // Rows pushed out of the log, or cleared, leave the top.
    qsizetype gone = 0;
    while (gone < static_cast<qsizetype>(shown_.size()) && shown_[static_cast<std::size_t>(gone)] < log_.first_number())
        ++gone;
    if (gone > 0) {
        beginRemoveRows({}, 0, static_cast<int>(gone - 1));
        shown_.erase(shown_.begin(), shown_.begin() + gone);
        endRemoveRows();
    }

    std::vector<qint64> added;
    for (qint64 n = std::max(synced_end_, log_.first_number()); n < log_.end_number(); ++n)
        if (shows(log_.row(n)))
            added.push_back(n);
    synced_end_ = log_.end_number();
    if (!added.empty()) {
        const int first = rowCount();
        beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
        shown_.insert(shown_.end(), added.begin(), added.end());
        endInsertRows();
    }
    return static_cast<int>(gone);
}

void ExchangeLogModel::set_hide_poll(bool hide)
{
    if (hide == hide_poll_)
        return;
    hide_poll_ = hide;
    rebuild();
}

void ExchangeLogModel::rebuild()
{
    beginResetModel();
    shown_.clear();
    for (qint64 n = log_.first_number(); n < log_.end_number(); ++n)
        if (shows(log_.row(n)))
            shown_.push_back(n);
    synced_end_ = log_.end_number();
    endResetModel();
}

QString ExchangeLogModel::lines() const
{
    QString out;
    for (const qint64 n : shown_)
        out += log_.row(n).line() + QLatin1Char('\n');
    return out;
}

const LogRow &ExchangeLogModel::shown_row(int row) const
{
    return log_.row(shown_.at(static_cast<std::size_t>(row)));
}

namespace {

// Up to 20 bytes, a read reply of 16 data bytes, keep the meanings in line.
constexpr int bytes_width = 20 * 3 - 1;

QString columns(const QString &time, const QString &direction, const QString &bytes, const QString &meaning)
{
    return time.leftJustified(12) + QStringLiteral("  ") + direction + QStringLiteral("  ")
           + bytes.leftJustified(bytes_width) + QStringLiteral("  ") + meaning;
}

} // namespace

QString ExchangeLogModel::row_text(int row) const
{
    auto cell = [&](int column) { return data(index(row, column)).toString(); };
    return columns(cell(Time), cell(Direction), cell(Bytes), cell(Meaning));
}

QString ExchangeLogModel::header_text()
{
    return columns(QStringLiteral("Время"), QStringLiteral(" "), QStringLiteral("Байты"), QStringLiteral("Значение"));
}

int ExchangeLogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int ExchangeLogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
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
            return local_time(row.ms).toString(QStringLiteral("HH:mm:ss.zzz"));
        case Direction:
            return trace_direction(row.kind);
        case Bytes:
            return trace_has_bytes(row.kind) ? hex_text(row.entry().bytes) : QString();
        case Meaning:
            return row.meaning();
        default:
            return {};
        }
    case Qt::ToolTipRole:
        // A long frame does not fit its column.
        if (index.column() == Bytes && trace_has_bytes(row.kind))
            return hex_text(row.entry().bytes);
        return {};
    case Qt::ForegroundRole:
        if (row.error)
            return QBrush(QColor(Qt::red));
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == Direction)
            return int(Qt::AlignCenter);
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
        return QStringLiteral("Время");
    case Direction:
        return QStringLiteral("Напр.");
    case Bytes:
        return QStringLiteral("Байты");
    case Meaning:
        return QStringLiteral("Значение");
    default:
        return {};
    }
}
