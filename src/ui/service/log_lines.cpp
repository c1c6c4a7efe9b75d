/*
 * Paints the model's rows as text straight onto the viewport, with the vertical bar's value as the
 * index of the top row and the horizontal bar counting pixels. The model is changed first and then
 * reported through rows_changed() or rows_reset(), which bring the widest width, the selection and
 * the bars up to date and ask for the painting. The selection is the pair anchor_ and cursor_, in
 * either order, both -1 when there is none; mouse, keys, painting and copying go by it.
 */
#include "ui/service/log_lines.h"

#include "ui/service/exchange_log.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int margin = 4; // px left of the text

} // namespace

LogLines::LogLines(const ExchangeLogModel &model, QWidget *parent) : QAbstractScrollArea(parent), model_(model)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    // The lines are painted whole over the background: the screen can be
    // moved rather than repainted.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rows_reset();
}

int LogLines::rows() const
{
    return model_.rowCount();
}

int LogLines::line_height() const
{
    return fontMetrics().height();
}

int LogLines::lines_on_screen() const
{
    return std::max(1, viewport()->height() / line_height());
}

int LogLines::row_at(int y) const
{
    return std::clamp(verticalScrollBar()->value() + y / line_height(), 0, std::max(0, rows() - 1));
}

// Every character of a fixed-pitch font has the same advance.
int LogLines::text_width(int row) const
{
    return static_cast<int>(model_.row_text(row).size()) * fontMetrics().horizontalAdvance(QLatin1Char('0'));
}

bool LogLines::following() const
{
    return verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

void LogLines::update_bars()
{
    QScrollBar *v = verticalScrollBar();
    v->setPageStep(lines_on_screen());
    // At the maximum the last row is the lowest whole line: 500 rows with 20 on the screen give
    // 480, showing rows 480 to 499.
    v->setRange(0, std::max(0, rows() - lines_on_screen()));
    QScrollBar *h = horizontalScrollBar();
    h->setSingleStep(fontMetrics().horizontalAdvance(QLatin1Char('0')));
    h->setPageStep(viewport()->width());
    h->setRange(0, std::max(0, widest_ + 2 * margin - viewport()->width()));
}

void LogLines::rows_reset()
{
    widest_ = 0;
    for (int row = 0; row < rows(); ++row)
        widest_ = std::max(widest_, text_width(row));
    anchor_ = cursor_ = -1;
    update_bars();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

void LogLines::rows_changed(int before, int gone, bool follow)
{
    // Only the new rows are measured: with 1000 rows before and 200 gone they begin at row 800.
    // The widths of rows that left still count until rows_reset().
    for (int row = before - gone; row < rows(); ++row)
        widest_ = std::max(widest_, text_width(row));
    if (anchor_ >= 0) {
        anchor_ = std::max(0, anchor_ - gone);
        cursor_ -= gone;
        if (cursor_ < 0)
            anchor_ = cursor_ = -1;
    }

    QScrollBar *bar = verticalScrollBar();
    const int top = bar->value(); // the row at the top of the screen, now row top - gone
    // Changing the range or value can call scrollContentsBy(), which would move the screen a
    // second time.
    moving_ = true;
    update_bars();
    bar->setValue(follow ? bar->maximum() : std::max(0, top - gone));
    moving_ = false;

    // The lines that stay are moved up by `shift`; what is left to paint is
    // what they uncover and the new rows.
    const int shift = bar->value() - (top - gone);
    const int h = line_height();
    if (shift >= lines_on_screen() || shift < 0) {
        viewport()->update();
        return;
    }
    if (shift > 0)
        viewport()->scroll(0, -shift * h);
    const int first_new = before - gone - bar->value();
    // The extra line is the one cut off at the bottom edge, which lines_on_screen() leaves out.
    if (first_new < lines_on_screen() + 1)
        viewport()->update(0, std::max(0, first_new) * h, viewport()->width(), viewport()->height());
}

void LogLines::scrollContentsBy(int dx, int dy)
{
    if (!moving_)
        viewport()->scroll(dx, dy * line_height());
}

void LogLines::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Read before update_bars() changes the maximum: going from 20 lines to 10 with 100 rows
    // raises it from 80 to 90, and the old value would no longer count as following.
    const bool follow = following();
    update_bars();
    if (follow)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void LogLines::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    const QPalette &colours = palette();
    painter.fillRect(area, colours.base());
    const int h = line_height();
    const int top = verticalScrollBar()->value();
    const int x = margin - horizontalScrollBar()->value();
    const int ascent = fontMetrics().ascent();
    // Rows only partly inside the area are painted too; without rows `last` is -1 and the loop
    // does not run.
    const int last = std::min(rows() - 1, top + area.bottom() / h);
    for (int row = top + area.top() / h; row <= last; ++row) {
        const int y = (row - top) * h;
        const bool selected = anchor_ >= 0 && row >= selection_first() && row <= selection_last();
        if (selected) {
            painter.fillRect(0, y, viewport()->width(), h, colours.highlight());
            painter.setPen(colours.highlightedText().color());
        } else {
            painter.setPen(model_.shown_row(row).error ? QColor(Qt::red) : colours.text().color());
        }
        painter.drawText(x, y + ascent, model_.row_text(row));
    }
}

int LogLines::selection_first() const
{
    return anchor_ < 0 ? -1 : std::min(anchor_, cursor_);
}

int LogLines::selection_last() const
{
    return anchor_ < 0 ? -1 : std::max(anchor_, cursor_);
}

void LogLines::select_all()
{
    if (rows() == 0)
        return;
    anchor_ = 0;
    cursor_ = rows() - 1;
    viewport()->update();
}

QString LogLines::selected_lines() const
{
    QString out;
    for (int row = selection_first(); row >= 0 && row <= selection_last() && row < rows(); ++row)
        out += model_.shown_row(row).line() + QLatin1Char('\n');
    return out;
}

void LogLines::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || rows() == 0)
        return QAbstractScrollArea::mousePressEvent(event);
    const int row = row_at(event->position().toPoint().y());
    // Shift keeps the anchor: a click on row 5 and Shift-clicks on 12 and then 2 select 5 to 12,
    // then 2 to 5.
    if (!(event->modifiers() & Qt::ShiftModifier) || anchor_ < 0)
        anchor_ = row;
    cursor_ = row;
    viewport()->update();
}

void LogLines::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || anchor_ < 0)
        return QAbstractScrollArea::mouseMoveEvent(event);
    cursor_ = row_at(event->position().toPoint().y());
    viewport()->update();
}

void LogLines::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        const QString lines = selected_lines();
        // Copying with nothing selected leaves the clipboard as it was.
        if (!lines.isEmpty())
            QApplication::clipboard()->setText(lines);
    } else if (event->matches(QKeySequence::SelectAll)) {
        select_all();
    } else if (event->matches(QKeySequence::MoveToStartOfDocument)) {
        verticalScrollBar()->setValue(0);
    } else if (event->matches(QKeySequence::MoveToEndOfDocument)) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}
