// The link's events as a test reads them: one line each, in order.
//
//   "started read"                 an operation began
//   "connected 301"                the handshake ended with this version
//   "ended connect no_answer"      the connection ended; the operation it
//                                  ended, and why (port failures name the
//                                  kind of failure after the fault)
//   "frequency 1000"               a reading
//   "settings_read"                the image read
//   "done write"
//   "failed read adapter_error 44" the fault, and the code where there is one
#pragma once

#include "link/link_events.h"
#include "link/module_link.h"

#include <QStringList>

QString event_line(const LinkEvent &event);

class EventLog : public LinkListener {
public:
    explicit EventLog(ModuleLink &link) : link_(link) { link_.add_listener(this); }
    ~EventLog() override { link_.remove_listener(this); }
    EventLog(const EventLog &) = delete;
    EventLog &operator=(const EventLog &) = delete;

    QStringList lines;
    QByteArray last_image; // the image of the last SettingsRead

    void link_event(const LinkEvent &event) override;

private:
    ModuleLink &link_;
};
