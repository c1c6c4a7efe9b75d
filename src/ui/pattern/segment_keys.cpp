/*
 * Moves a mark over the 32 segments by keyboard and reports the mark and the lit state to
 * QAccessible, each segment being a child by its index. It never changes the pattern itself: Space
 * only emits toggle_requested, and the editor answers through set_current and show_code. code_ is
 * therefore a copy that is right only as long as the editor passes on each change.
 */
#include "ui/pattern/segment_keys.h"

#include "settings/pattern_code.h"
#include "ui/pattern/editor_accessibility.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace {

// The area of the segments in the editor's window, with room for the mark
// around the outermost ones.
QRect drawing_area()
{
    // Uniting with a null rectangle gives the other one, so no start value is needed. The segments
    // span x 24 to 612 and y 40 to 236; with the margin the area is 596 x 204 at (20, 36).
    QRect area;
    for (int n = 1; n <= 4; ++n)
        for (int k = 0; k < 8; ++k) {
            const SegmentRect r = segment_rect(n, k);
            area |= QRect(r.left, r.top, r.width, r.height);
        }
    return area.adjusted(-4, -4, 4, 4);
}

constexpr int segment_count = 32; // 4 digits of 8 segments, the point one of them

} // namespace

SegmentKeys::SegmentKeys(QWidget *editor) : QWidget(editor)
{
    present_segments_to_accessibility();
    setObjectName(QStringLiteral("Segments"));
    setGeometry(drawing_area());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Reached by Tab alone; a mouse click leaves the focus where it is.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QCoreApplication::translate("TForm1", "Сегменты индикатора"));
}

QString SegmentKeys::name_of(SegmentPlace place)
{
    if (place.k == 7)
        return QCoreApplication::translate("TForm1", "разряд %1, точка").arg(place.n);
    // k = 0 gives 'a' and k = 6 gives 'g'. The point is dealt with above, or it would be called
    // 'h'.
    return QCoreApplication::translate("TForm1", "разряд %1, сегмент %2")
        .arg(place.n)
        .arg(QChar(QLatin1Char(static_cast<char>('a' + place.k))));
}

QRect SegmentKeys::rect_of(SegmentPlace place) const
{
    const SegmentRect r = segment_rect(place.n, place.k);
    // From window to widget coordinates: with the widget at (20, 36), the top bar of digit 1 moves
    // from (32, 40) to (12, 4). This holds only for a direct child of the editor.
    return QRect(r.left, r.top, r.width, r.height).translated(-pos());
}

bool SegmentKeys::lit(SegmentPlace place) const
{
    return segment_lit(code_, place.n, place.k);
}

void SegmentKeys::set_current(SegmentPlace place)
{
    if (place == current_)
        return;
    // Both the old and the new place need repainting, the old one before current_ changes. The
    // margin of 4 covers the frame, which reaches 3 pixels beyond the segment.
    update(rect_of(current_).adjusted(-4, -4, 4, 4));
    current_ = place;
    update(rect_of(current_).adjusted(-4, -4, 4, 4));
    if (hasFocus())
        tell_focus();
}

// Whatever lights or darkens a segment (Space, a click, a typed code), the
// screen reader hears of each segment that changed.
void SegmentKeys::show_code(std::uint32_t code)
{
    const std::uint32_t changed = code ^ code_;
    // Stored before the events go out, so that a reader asking back through lit() gets the new
    // state.
    code_ = code;
    for (int i = 0; i < segment_count; ++i) {
        const SegmentPlace place = place_of(i);
        if ((changed & segment_mask(place.n, place.k)) == 0)
            continue;
        QAccessible::State state;
        // In a state change event the flag says which state changed, not its new value, so it is
        // set for darkened segments too.
        state.checked = true;
        QAccessibleStateChangeEvent event(this, state);
        event.setChild(i);
        QAccessible::updateAccessibility(&event);
    }
}

void SegmentKeys::keyPressEvent(QKeyEvent *event)
{
    const int at = index_of(current_);
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Stops at the last segment instead of wrapping round; set_current() then finds nothing to
        // do.
        set_current(place_of(std::min(at + 1, segment_count - 1)));
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        set_current(place_of(std::max(at - 1, 0)));
        break;
    case Qt::Key_Home:
        set_current(place_of(0));
        break;
    case Qt::Key_End:
        set_current(place_of(segment_count - 1));
        break;
    case Qt::Key_Space:
        // Holding Space down would otherwise make the segment flicker on and off.
        if (!event->isAutoRepeat())
            emit toggle_requested(current_.n, current_.k);
        break;
    default:
        // The base class ignores the key, which lets it travel up to the editor; Escape closes the
        // editor this way.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// The mark: a frame in the selection colour around the marked segment.
void SegmentKeys::paintEvent(QPaintEvent *)
{
    if (!hasFocus())
        return;
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // A pen 2 wide, drawn 2 pixels out, covers 1 to 3 pixels outside the segment's rectangle and
    // so leaves the segment itself visible.
    painter.drawRect(QRectF(rect_of(current_)).adjusted(-2, -2, 2, 2));
}

void SegmentKeys::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
    // After the toolkit has told of the focus on the whole, the marked
    // segment.
    QTimer::singleShot(0, this, [this] {
        // By the time the timer fires the focus may have moved on, and telling of it then would
        // mislead the reader.
        if (hasFocus())
            tell_focus();
    });
}

void SegmentKeys::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void SegmentKeys::tell_focus() const
{
    QAccessibleEvent event(const_cast<SegmentKeys *>(this), QAccessible::Focus);
    event.setChild(index_of(current_));
    QAccessible::updateAccessibility(&event);
}
