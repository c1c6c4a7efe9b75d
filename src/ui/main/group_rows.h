// The rows of one of the main window's groups: the label at the left, the
// control at the right edge, and for a pattern (or the measured frequency,
// with its lamp) a second control between them; separators across the group.
#pragma once

class QFrame;
class QGroupBox;
class QLabel;
class QVBoxLayout;
class QWidget;

class GroupRows {
public:
    explicit GroupRows(QGroupBox *box);
    GroupRows(const GroupRows &) = delete;
    GroupRows &operator=(const GroupRows &) = delete;

    void row(QLabel *label, QWidget *control, QWidget *last = nullptr);
    void line(QFrame *separator);

private:
    QVBoxLayout &rows_; // the box's layout, the box's to delete
};
