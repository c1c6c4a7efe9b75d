#include "ui/platform/window_lifetime.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#if __has_include(<xcb/xproto.h>)
#include <xcb/xproto.h>
#define ZR57_FOLLOW_XCB 1
#endif

namespace {

const char kKeptShown[] = "zr57_kept_shown";
const char kKeptEnabled[] = "zr57_kept_enabled";

#ifdef ZR57_FOLLOW_XCB
// X tells every client of a window's destruction that has asked for its
// structure events, as Qt has for its own top-level windows.
class Xcb_window_ends : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7F) == XCB_DESTROY_NOTIFY) {
            const auto *destroy = static_cast<const xcb_destroy_notify_event_t *>(message);
            const WId id = destroy->window;
            // After the event: Qt finishes its own handling of it first.
            QTimer::singleShot(0, qApp, [id] { native_window_ended(id); });
        }
        return false;
    }
};
#endif

} // namespace

void follow_native_window_ends()
{
#ifdef ZR57_FOLLOW_XCB
    static bool following = false;
    if (following || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    following = true;
    static Xcb_window_ends filter;
    qApp->installNativeEventFilter(&filter);
#endif
}

void native_window_ended(WId id)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // A window Qt destroyed itself no longer holds the id.
        if (!window->testAttribute(Qt::WA_WState_Created) || window->internalWinId() != id)
            continue;
        window->hide();
        if (QWindow *handle = window->windowHandle())
            handle->destroy();
        if (window->property(kKeptShown).toBool())
            bring_up(*window);
        return;
    }
}

void keep_shown(QWidget &window)
{
    window.setProperty(kKeptShown, true);
}

namespace {

class Stay_enabled : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange) {
            auto *window = static_cast<QWidget *>(watched);
            // Once the owner has finished disabling its children.
            if (!window->isEnabled())
                QTimer::singleShot(0, window, [window] { window->setEnabled(true); });
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void keep_enabled(QWidget &window)
{
    if (!window.property(kKeptEnabled).toBool()) {
        window.setProperty(kKeptEnabled, true);
        window.installEventFilter(new Stay_enabled(&window));
    }
    window.setEnabled(true);
}

void show_window(QWidget &window)
{
    // Qt hides a window whose native window it destroys without marking it
    // hidden by the program, and then does not show it again: hide it
    // first, as the program would.
    if (!window.isVisible())
        window.hide();
    if (window.isMinimized())
        window.showNormal();
    else
        window.show();
}

void bring_up(QWidget &window)
{
    show_window(window);
    window.raise();
    window.activateWindow();
}
