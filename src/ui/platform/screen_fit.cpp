#include "ui/platform/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// The frame around the window: its own once known, else that of another
// shown window of the program (the window manager frames them alike), else
// none.
QMargins frame_margins(const QWidget &window)
{
    if (const QWindow *handle = window.windowHandle(); handle && window.isVisible()) {
        const QMargins own = handle->frameMargins();
        if (!own.isNull())
            return own;
    }
    for (const QWidget *other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible() && other->windowHandle()) {
            const QMargins theirs = other->windowHandle()->frameMargins();
            if (!theirs.isNull())
                return theirs;
        }
    return {};
}

QRect available_area(const QWidget &window)
{
    const QScreen *screen = nullptr;
    if (window.isVisible() || window.testAttribute(Qt::WA_Moved))
        screen = QGuiApplication::screenAt(QRect(window.pos(), window.frameGeometry().size()).center());
    if (!screen && QApplication::activeWindow())
        screen = QApplication::activeWindow()->screen();
    if (!screen)
        screen = window.screen();
    return screen ? screen->availableGeometry() : QRect();
}

// Fits the window once more when the window manager has framed it (its
// first move after being shown), now with its own frame.
class Fit_when_framed : public QObject {
public:
    static constexpr const char *kName = "zr57_fit_when_framed";

    explicit Fit_when_framed(QWidget &window) : QObject(&window), window_(window)
    {
        setObjectName(QLatin1String(kName));
        window.installEventFilter(this);
    }

    // The window's own, made the first time it is asked for.
    static Fit_when_framed &of(QWidget &window)
    {
        // By name: without a meta-object of its own, a cast by type would
        // take any child for one.
        auto *found = window.findChild<QObject *>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
        return found ? *static_cast<Fit_when_framed *>(found) : *new Fit_when_framed(window);
    }

    void expect_frame() { pending_ = true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &window_ && pending_ && event->type() == QEvent::Move && event->spontaneous()
            && !window_.windowHandle()->frameMargins().isNull()) {
            pending_ = false;
            fit_to_screen(window_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget &window_;
    bool pending_ = false;
};

} // namespace

QRect moved_inside(const QRect &frame, const QRect &area)
{
    QRect moved = frame;
    if (moved.right() > area.right())
        moved.moveRight(area.right());
    if (moved.left() < area.left())
        moved.moveLeft(area.left());
    if (moved.bottom() > area.bottom())
        moved.moveBottom(area.bottom());
    if (moved.top() < area.top())
        moved.moveTop(area.top());
    return moved;
}

void fit_to_area(QWidget &window, const QRect &area)
{
    if (area.isEmpty())
        return;
    // A window's position (pos()) is that of its frame; its size that of
    // what lies inside the frame.
    const QMargins margins = frame_margins(window);
    const bool placed = window.isVisible() || window.testAttribute(Qt::WA_Moved);
    const QRect frame(placed ? window.pos() : area.topLeft(), window.size().grownBy(margins));
    if (area.contains(frame))
        return;

    const QSize inside = frame.size().boundedTo(area.size()).shrunkBy(margins);
    const QSize size = QLayout::closestAcceptableSize(&window, inside);
    if (size != window.size())
        window.resize(size);
    if (placed)
        window.move(moved_inside(QRect(frame.topLeft(), size.grownBy(margins)), area).topLeft());
}

void fit_to_screen(QWidget &window)
{
    Fit_when_framed &framed = Fit_when_framed::of(window);
    fit_to_area(window, available_area(window));
    if (!window.isVisible())
        framed.expect_frame();
}
