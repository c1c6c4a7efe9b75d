#include "ui/platform/push_button.h"

#include <QKeyEvent>

PushButton::PushButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {}

// Qt presses a button by Enter only when it is a dialog's default one.
void PushButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
