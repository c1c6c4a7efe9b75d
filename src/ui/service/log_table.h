// The exchange log's rows as a table: time, direction, bytes and meaning,
// every column headed and sized for what it holds, errors in red. A table
// view over the log's model, so that a screen reader, selection, copying and
// automated checks read its rows and cells.
//
// A batch of rows at the end moves the rows already on the screen and paints
// only the new ones, so that a batch costs what it adds, however many rows
// are shown. The rows follow new ones while the last row is on the screen.
// Rows are selected by mouse (Shift and Ctrl extend) or Ctrl+A; Ctrl+C
// copies them as lines of a trace file. A text cut by its column shows whole
// in a tooltip.
#pragma once

#include <QTableView>

class ExchangeLogModel;

class LogTable : public QTableView {
    Q_OBJECT
public:
    explicit LogTable(ExchangeLogModel &model, QWidget *parent = nullptr);

    // Whether the last row is on the screen: the rows follow new ones.
    bool following() const;
    // Brings the model up to date with the log (ExchangeLogModel::sync())
    // and the screen with the model, painting what has changed.
    void catch_up();

    int line_height() const;
    // The width a column needs for the longest text it is meant to hold
    // whole (ExchangeLogModel::widest_texts()) and for its heading.
    int column_width_needed(int column) const;
    // Whether a cell's text is wider than its column shows.
    bool cut(const QModelIndex &index) const;
    // The selected rows as lines of a trace file, each ending in "\n".
    QString selected_lines() const;

protected:
    void doItemsLayout() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int text_margin() const;

    ExchangeLogModel &model_;
    bool batch_ = false; // catch_up() moves and paints what a batch changes itself
};
