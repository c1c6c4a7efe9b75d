#include "ui/platform/keyboard_style.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimer>

namespace {

// The ring of the focus, inside `rect`.
void draw_focus_ring(QPainter &painter, const QRect &rect, const QPalette &palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(palette.color(QPalette::Active, QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    painter.restore();
}

bool has_focus(const QStyleOption *option, const QWidget *widget)
{
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_Enabled) && widget
           && widget->hasFocus();
}

// Whether the keyboard is in the menus: the menu bar took the focus (Alt
// alone, F10) or a menu is open over it.
bool in_menus()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr
           || qobject_cast<QMenuBar *>(QApplication::focusWidget()) != nullptr;
}

} // namespace

KeyboardStyle::KeyboardStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

int KeyboardStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                             QStyleHintReturn *returnData) const
{
    if (hint == SH_UnderlineShortcut)
        return lettersShown_ ? 1 : 0;
    // Alt alone takes the keyboard into the menu bar, as on the desktops
    // the program comes from.
    if (hint == SH_MenuBar_AltKeyNavigation)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void KeyboardStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    switch (element) {
    case PE_IndicatorCheckBox:
        // The box is all a check box without a caption shows: the ring
        // takes its edge, and a tint of the selection colour its inside.
        if (has_focus(option, widget)) {
            QColor tint = option->palette.color(QPalette::Active, QPalette::Highlight);
            tint.setAlpha(70);
            painter->fillRect(option->rect.adjusted(2, 2, -2, -2), tint);
            draw_focus_ring(*painter, option->rect, option->palette);
        }
        break;
    case PE_PanelLineEdit:
    case PE_PanelButtonCommand:
        if (has_focus(option, widget))
            draw_focus_ring(*painter, option->rect, option->palette);
        break;
    default:
        break;
    }
}

void KeyboardStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                       const QWidget *widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ComboBox && has_focus(option, widget))
        draw_focus_ring(*painter, option->rect, option->palette);
}

void KeyboardStyle::polish(QApplication *app)
{
    QProxyStyle::polish(app);
    app->installEventFilter(this);
}

void KeyboardStyle::unpolish(QApplication *app)
{
    app->removeEventFilter(this);
    QProxyStyle::unpolish(app);
}

bool KeyboardStyle::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: // a key that is a shortcut (F10) comes only as this
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Alt)
            altHeld_ = true;
        if (key == Qt::Key_Alt || key == Qt::Key_F10)
            show_letters(true);
        break;
    }
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Alt) {
            altHeld_ = false;
            leave_letters_unless_in_menus();
        }
        break;
    case QEvent::Hide:
        if (qobject_cast<QMenu *>(watched))
            leave_letters_unless_in_menus();
        break;
    case QEvent::FocusOut:
        if (qobject_cast<QMenuBar *>(watched))
            leave_letters_unless_in_menus();
        break;
    case QEvent::ApplicationDeactivate:
        altHeld_ = false;
        show_letters(false);
        break;
    default:
        break;
    }
    return QProxyStyle::eventFilter(watched, event);
}

// Once the menus have acted on the event (the menu bar takes the focus on
// Alt's release, a menu closes), the letters go unless the keyboard is still
// in the menus.
void KeyboardStyle::leave_letters_unless_in_menus()
{
    QTimer::singleShot(0, this, [this] {
        if (!altHeld_ && !in_menus())
            show_letters(false);
    });
}

void KeyboardStyle::show_letters(bool shown)
{
    if (shown == lettersShown_)
        return;
    lettersShown_ = shown;
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets)
        if (qobject_cast<QMenuBar *>(widget) || (qobject_cast<QMenu *>(widget) && widget->isVisible()))
            widget->update();
}
