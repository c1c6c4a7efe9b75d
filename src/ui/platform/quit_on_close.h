// Closing the application's main window ends the program at once, even while
// one of the program's parentless message boxes is still open (Qt would
// otherwise wait for the last window to close).
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

class QuitOnClose : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            QCoreApplication::quit();
        return QObject::eventFilter(watched, event);
    }
};
