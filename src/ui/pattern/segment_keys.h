// The segments of the pattern editor for the keyboard and for a screen
// reader: one stop of the Tab key for all 32 (the four digits' seven bars
// and point, each drawn by two pictures), the arrow keys move a mark from
// segment to segment, Space lights or darkens the marked one.
//
// It lies over the drawing of the four digits, draws nothing but the mark
// (while it has the focus) and lets the mouse through to the pictures
// below. On the accessibility bus each segment is a check box of its own,
// "разряд 2, сегмент g", checked while it is lit.
#pragma once

#include "ui/pattern/segment_layout.h"

#include <QWidget>

#include <cstdint>

class SegmentKeys : public QWidget {
    Q_OBJECT
public:
    // Over the segments of `editor`, whose window coordinates the segments'
    // places are given in.
    explicit SegmentKeys(QWidget *editor);

    // The marked segment; the top segment of digit 1 at first.
    SegmentPlace current() const { return current_; }
    void set_current(SegmentPlace place);

    // The pattern shown, for what the segments say they are.
    std::uint32_t code() const { return code_; }
    void show_code(std::uint32_t code);

    // Segments by index, 0 to 31: digit 1's a to point, then digit 2's, ...
    static int index_of(SegmentPlace place) { return (place.n - 1) * 8 + place.k; }
    static SegmentPlace place_of(int index) { return {index / 8 + 1, index % 8}; }
    // "разряд 2, сегмент g"; the point: "разряд 2, точка".
    static QString name_of(SegmentPlace place);
    // The segment's rectangle in this widget.
    QRect rect_of(SegmentPlace place) const;
    bool lit(SegmentPlace place) const;

signals:
    // Space on the marked segment, or a screen reader's "toggle".
    void toggle_requested(int n, int k);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void tell_focus() const;

    SegmentPlace current_{1, 0};
    std::uint32_t code_ = 0;
};
