/*
 * Shows the exchange log as a table and takes in new rows, where it can, without repainting those
 * already on the screen. catch_up() does this: it notes the scroll position, lets the model sync,
 * has the layout brought up to date at once, then moves the painted pixels and repaints the rest.
 * While it does so, batch_ makes doItemsLayout() and scrollContentsBy() leave the screen alone.
 * Its pixel sums rest on all rows having the same fixed height, line_height().
 */
#include "ui/service/log_table.h"

#include "ui/service/exchange_log.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <vector>

LogTable::LogTable(ExchangeLogModel &model, QWidget *parent) : QTableView(parent), model_(model)
{
    setModel(&model_);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The vertical bar thus counts rows, which lets catch_up() subtract the rows gone from its
    // value.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // A bar that comes and goes would lay the columns out anew.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    QHeaderView *rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(line_height());

    QHeaderView *columns = horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(true);
    for (int column = 0; column < ExchangeLogModel::Columns; ++column)
        columns->resizeSection(column, column_width_needed(column));
    columns->setMinimumSectionSize(std::min(column_width_needed(ExchangeLogModel::Direction),
                                            column_width_needed(ExchangeLogModel::Time)));
    scrollToBottom();
}

int LogTable::line_height() const
{
    // A row mixes cells in the table's font and in the model's fixed font, so the taller one
    // decides: heights of 15 and 17 give 21.
    const int text = std::max(fontMetrics().height(), QFontMetrics(model_.fixed_font()).height());
    return text + 4;
}

int LogTable::text_margin() const
{
    // As the item delegate leaves on either side of a cell's text.
    return style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
}

int LogTable::column_width_needed(int column) const
{
    const bool fixed = column == ExchangeLogModel::Time || column == ExchangeLogModel::Bytes;
    const QFontMetrics metrics(fixed ? model_.fixed_font() : font());
    int widest = 0;
    for (const QString &text : ExchangeLogModel::widest_texts(static_cast<ExchangeLogModel::Column>(column)))
        widest = std::max(widest, metrics.horizontalAdvance(text));
    // cut() compares without the last 2 px, so the widest sample text fits: 100 px of text with
    // margins of 3 asks for 108 here, and cut() needs only 106.
    const int text = widest + 2 * text_margin() + 2;
    return std::max(text, horizontalHeader()->sectionSizeHint(column));
}

bool LogTable::cut(const QModelIndex &index) const
{
    const QFont cell_font = index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>() : font();
    const int text = QFontMetrics(cell_font).horizontalAdvance(index.data().toString()) + 2 * text_margin();
    return text > columnWidth(index.column());
}

bool LogTable::following() const
{
    return verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

void LogTable::doItemsLayout()
{
    if (!batch_) {
        QTableView::doItemsLayout();
        return;
    }
    // The layout without repainting every row: catch_up() paints the batch.
    updateGeometries();
    verticalHeader()->setUpdatesEnabled(true);
}

void LogTable::scrollContentsBy(int dx, int dy)
{
    // catch_up() moves the rows on the screen itself.
    if (!batch_)
        QTableView::scrollContentsBy(dx, dy);
}

// Following new rows, the table goes on following whatever its size.
void LogTable::resizeEvent(QResizeEvent *event)
{
    const bool follow = following();
    QTableView::resizeEvent(event);
    if (follow)
        scrollToBottom();
}

void LogTable::catch_up()
{
    QScrollBar *bar = verticalScrollBar();
    QHeaderView *rows = verticalHeader();
    // These have to be read before sync() changes the rows and, with them, the bar and the header.
    const bool follow = following();
    const int top = bar->value();        // the row at the top of the screen
    const int shown_from = rows->offset(); // and where the screen starts, px
    const int before = model_.rowCount();
    batch_ = true;
    const int gone = model_.sync();
    const int kept = before - gone;
    if (gone == 0 && model_.rowCount() == kept) {
        batch_ = false;
        return;
    }
    // Runs the pending layout now rather than later from the event loop, so that bar->maximum()
    // below is that of the new row count.
    executeDelayedItemsLayout();
    bar->setValue(follow ? bar->maximum() : std::max(0, top - gone));
    // Where the screen starts now, as the table sets it for the bar.
    if (bar->maximum() > 0 && bar->value() == bar->maximum())
        rows->setOffsetToLastSection();
    else
        rows->setOffsetToSectionPosition(bar->value());
    batch_ = false;

    // The rows that stay move by what the bar moved, less the rows gone at
    // the top; what they uncover and the new rows are painted.
    const int shift = shown_from - gone * line_height() - rows->offset();
    if (kept == 0 || !isVisible() || std::abs(shift) >= viewport()->height()) {
        viewport()->update();
        return;
    }
    // With 20 px rows, a 400 px viewport and 100 rows, the last one shown, the screen starts at
    // 1600. After 5 go and 15 come it starts at 1800: 1600 - 100 - 1800 = -300, so the rows kept
    // move up 300 px, the height of the 15 new ones.
    if (shift != 0)
        viewport()->scroll(0, shift);
    // The top of the first new row, where painting starts; without new rows the height of the
    // viewport, so that nothing more is repainted here.
    const int y = model_.rowCount() > kept ? rowViewportPosition(kept) : viewport()->height();
    if (y < viewport()->height())
        viewport()->update(0, std::max(0, y), viewport()->width(), viewport()->height() - std::max(0, y));
}

QString LogTable::selected_lines() const
{
    std::vector<int> rows;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    // Ranges need not come in row order and may share rows; the copy has each row once, from top
    // to bottom.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QString out;
    for (const int row : rows)
        out += model_.lines(row, row);
    return out;
}

void LogTable::keyPressEvent(QKeyEvent *event)
{
    // The base class would copy only the current cell. The event is taken even with nothing
    // selected, and the clipboard then keeps its content.
    if (event->matches(QKeySequence::Copy)) {
        const QString lines = selected_lines();
        if (!lines.isEmpty())
            QApplication::clipboard()->setText(lines);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool LogTable::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    // Only text that does not fit its column gets a tip; over a cell that fits, a tip still
    // showing is hidden.
    if (index.isValid() && cut(index))
        QToolTip::showText(help->globalPos(), index.data().toString(), viewport(), visualRect(index));
    else
        QToolTip::hideText();
    return true;
}
