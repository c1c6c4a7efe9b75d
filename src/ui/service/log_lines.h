// The exchange log's rows as lines of text in a fixed-pitch font, errors in
// red, painted as they come: a batch of rows at the end moves the lines
// already on the screen up and paints only the new ones, so a batch costs
// what it adds, however many lines are shown.
//
// Rows are selected by mouse (Shift extends) or Ctrl+A; Ctrl+C copies them
// as lines of a trace file.
#pragma once

#include <QAbstractScrollArea>

class ExchangeLogModel;

class LogLines : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit LogLines(const ExchangeLogModel &model, QWidget *parent = nullptr);

    // Whether the last row is on the screen: the lines follow new rows.
    bool following() const;
    // After the model's sync(): `gone` of its `before` rows have left at the
    // top and the rest have come at the end. `follow`: following() before.
    void rows_changed(int before, int gone, bool follow);
    // After the model has been reset: every line anew, the last row shown.
    void rows_reset();

    int line_height() const;
    // Rows selected, first and last (-1 for none).
    int selection_first() const;
    int selection_last() const;
    void select_all();
    // The selected rows as lines of a trace file, each ending in "\n".
    QString selected_lines() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int rows() const;
    int lines_on_screen() const;
    int row_at(int y) const;
    int text_width(int row) const;
    void update_bars();

    const ExchangeLogModel &model_;
    int widest_ = 0;         // px, the widest line so far
    int anchor_ = -1;        // selection: the row clicked first
    int cursor_ = -1;        //            and the row it reaches to
    bool moving_ = false;    // rows_changed() scrolls the screen itself
};
