/*
 * Drives the link from two Qt timers, while the link switches the guard timer through the
 * LinkClock interface.
 */
#include "link/link_driver.h"

LinkDriver::LinkDriver(ModuleLink &link, QObject *parent) : QObject(parent), link_(link)
{
    tick_.setObjectName(QStringLiteral("Timer1"));
    tick_.setTimerType(Qt::PreciseTimer);
    tick_.setInterval(ModuleLink::tick_ms);
    connect(&tick_, &QTimer::timeout, this, [this] {
        link_.Timer1Timer();
        emit ticked();
    });
    guard_.setObjectName(QStringLiteral("Timer_TimeOut"));
    guard_.setInterval(ModuleLink::guard_ms);
    // This timer repeats; the link's handler stops it through the clock.
    connect(&guard_, &QTimer::timeout, this, [this] {
        link_.Timer_TimeOutTimer();
        emit ticked();
    });
    link_.set_clock(this);
    tick_.start();
}

LinkDriver::~LinkDriver()
{
    // The link skips guard calls once its clock is null.
    link_.set_clock(nullptr);
}

void LinkDriver::Timer_TimeOut_enabled(bool enabled)
{
    // Starting a running guard begins its interval afresh.
    if (enabled)
        guard_.start();
    else
        guard_.stop();
}
