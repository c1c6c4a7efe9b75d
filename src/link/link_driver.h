// The clock of a module link: the 10 ms tick Timer1 and the 2000 ms guard
// timer Timer_TimeOut, on the event loop of the thread that made it (the
// user-interface thread). Every front end drives its link with one of these;
// tests step the link by hand instead.
//
// The tick runs from the moment the driver is made, connected or not, as the
// window's timer does. After every tick and every firing of the guard the
// driver says `ticked`: the moment at which the link has made all of its
// state changes, for whatever paces itself on the link (a front end's next
// step, a window that repaints).
#pragma once

#include "link/module_link.h"

#include <QObject>
#include <QTimer>

class LinkDriver : public QObject, public LinkClock {
    Q_OBJECT
public:
    explicit LinkDriver(ModuleLink &link, QObject *parent = nullptr);
    ~LinkDriver() override;
    LinkDriver(const LinkDriver &) = delete;
    LinkDriver &operator=(const LinkDriver &) = delete;

    QTimer &Timer1() { return tick_; }
    QTimer &Timer_TimeOut() { return guard_; }

    void Timer_TimeOut_enabled(bool enabled) override;

signals:
    void ticked();

private:
    ModuleLink &link_;
    QTimer tick_;
    QTimer guard_;
};
