// The application object of the window program: Qt's, with one addition.
//
// An exception that escapes an event handler (a widget's event, a slot or
// timer called from the event loop) is caught where Qt hands the event over,
// and the program goes on, as the platform's own application object does:
// a fault in one window does not end the program and lose the settings the
// user has not saved. The error is written to standard error and shown in
// the standard error box (show_error_box). The box comes once the handler
// has unwound, from the event loop, never from inside the failed handler
// (which may be a paint event); one box at a time, and an error that keeps
// recurring (a view that fails at every repaint) is shown once, not once a
// repaint: it is shown again only after a second without it.
#pragma once

#include <QApplication>
#include <QString>

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // How many exceptions have been caught so far.
    int caught() const { return caught_; }

private:
    void caught_error(const QString &what);
    void show_pending();

    int caught_ = 0;
    bool box_due_ = false; // a box is queued or open
    QString pending_;      // the text of the box queued
    QString last_;         // the last error caught, and when (ms since start)
    qint64 last_ms_ = -1;
};
