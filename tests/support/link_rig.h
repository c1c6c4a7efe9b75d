// The module link on a scripted port and a recording window, stepped tick by
// tick by the test.
#pragma once

#include "link/module_link.h"
#include "support/recording_view.h"
#include "support/scripted_port.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// "44 80 1d 02 00" as bytes.
QByteArray hex(const char *bytes);
// The entry ScriptedPort::sent() records for these bytes written in a tick.
QString sent_at(int tick, const char *bytes);
QString sent_closed_at(int tick, const char *bytes);

// What Status_no_connect shows, in order.
extern const QStringList disconnected_log;

// A run_script() script: "Подключить" and the whole handshake answered;
// connected and idle from tick 17.
extern const QStringList handshake;

struct LinkRig {
    LinkRig();

    Settings_struct settings;
    ScriptedPort port;
    RecordingView view{settings};
    ModuleLink link{settings, port, view};
    int ticks = 0; // ticks run so far; the port stamps writes with it

    void tick(int n = 1);
    void tick_to(int tick_number); // runs ticks until `ticks` is tick_number
    // Bytes arrive and four ticks pass: the reply has been handled.
    void answer(const QByteArray &bytes);
    // "Подключить" and the whole handshake; ends connected and idle with the
    // version 301 read, the writes and the window log cleared.
    void connect();
    // "Подключить" without its handshake: the port is open, nothing is
    // pending and no handshake awaited, the logs are cleared.
    void open();
    // The engine waits for a reply without anything written.
    void await_reply() { link.Send_messages(nullptr, 0); }
    void clear_logs();

    // Runs the ticks up to tick `until`, doing each action of the script
    // after the tick it names ("0 ..." before the first tick):
    //   "<t> arrive <hex bytes>"   bytes arrive at the port
    //   "<t> command <n>"          a request code is left pending
    //   "<t> connect"              "Подключить"
    //   "<t> open"                 open(): the port open, nothing pending
    //   "<t> Status_connect"       the module counts as found
    //   "<t> N6" .. "<t> N9"       a command of the menu "Действие"
    //   "<t> discon"               "Отключить"
    void run_script(const QStringList &script, int until);
    // One action of a script, without its tick.
    void act(const QString &action);
};
