/*
 * Drives a real ModuleLink by calling its timer handler directly, so time in a test is a count of
 * ticks and not of milliseconds. Bytes go in through the scripted port, and what the link does is
 * read from the port's and the view's logs. A test either steps the rig itself or hands
 * run_script() a list of timed actions.
 */
#include "support/link_rig.h"

QByteArray hex(const char *bytes)
{
    return QByteArray::fromHex(bytes);
}

QString sent_at(int tick, const char *bytes)
{
    // Passing through bytes evens out the spelling: "44801d" and "44 80 1d" give the same entry.
    return QStringLiteral("%1: %2").arg(tick).arg(QString::fromLatin1(hex(bytes).toHex(' ')));
}

QString sent_closed_at(int tick, const char *bytes)
{
    return QStringLiteral("%1 closed: %2").arg(tick).arg(QString::fromLatin1(hex(bytes).toHex(' ')));
}

const QStringList disconnected_log{"Timer_TimeOut 0", "MainMenu_COM1_sel 1", "MainMenu_connect 1",
                                   "Main_menu_discon 0", "Main_menu_control 0", "Image_flash 0"};

// Keeps the pace of connect(): one tick after the click, then four for each reply. The replies
// arrive at 1, 5, 9 and 13, and 1 + 4 * 4 = 17 is the tick at which all is handled.
const QStringList handshake{"0 connect", "1 arrive 10 28 00", "5 arrive 10 20 00", "9 arrive 40 80 00",
                            "13 arrive 44 80 28 02 2d 01"};

LinkRig::LinkRig()
{
    // The link is built after the view, which it takes, so the view can be pointed at the link's
    // version only here.
    view.version = &link.Version;
    link.set_clock(&view);
}

void LinkRig::tick(int n)
{
    for (int i = 0; i < n; ++i) {
        // Stamped before the timer runs, so what is written during a tick carries that tick's
        // number; the first is 1.
        port.stamp = ++ticks;
        link.Timer1Timer();
    }
}

void LinkRig::tick_to(int tick_number)
{
    while (ticks < tick_number)
        tick();
}

void LinkRig::answer(const QByteArray &bytes)
{
    port.arrive(bytes);
    tick(4);
}

void LinkRig::connect()
{
    link.MainMenu_connectClick();
    tick();
    answer(hex("10 28 00"));
    answer(hex("10 20 00"));
    answer(hex("40 80 00"));
    answer(hex("44 80 28 02 2d 01"));
    clear_logs();
}

void LinkRig::open()
{
    link.MainMenu_connectClick();
    // Clearing both leaves the port as the click opened it, but drops the handshake that the click
    // began.
    link.command = 0;
    link.handshake_wait = 0;
    clear_logs();
}

void LinkRig::clear_logs()
{
    port.clear_sent();
    view.log.clear();
}

void LinkRig::run_script(const QStringList &script, int until)
{
    // Actions come before the check of `until`, so those named for that very tick still run, with
    // no tick after them. The script is searched anew at each tick: its lines may stand in any
    // order, those of one tick run as listed, and those for ticks already past are skipped.
    for (;;) {
        for (const QString &line : script) {
            // "13 arrive 44" splits at index 2 into the tick 13 and the action "arrive 44".
            const qsizetype space = line.indexOf(u' ');
            if (line.left(space).toInt() == ticks)
                act(line.mid(space + 1));
        }
        if (ticks >= until)
            break;
        tick();
    }
}

void LinkRig::act(const QString &action)
{
    const QString verb = action.section(u' ', 0, 0);
    const QString rest = action.section(u' ', 1);
    if (verb == u"arrive")
        port.arrive(hex(rest.toLatin1().constData()));
    else if (verb == u"command")
        link.command = rest.toInt();
    else if (verb == u"connect")
        link.MainMenu_connectClick();
    else if (verb == u"open")
        open();
    else if (verb == u"Status_connect")
        link.Status_connect();
    else if (verb == u"discon")
        link.Main_menu_disconClick();
    else if (verb == u"N6")
        link.N6Click();
    else if (verb == u"N7")
        link.N7Click();
    else if (verb == u"N8")
        link.N8Click();
    else if (verb == u"N9")
        link.N9Click();
    else
        qFatal("unknown script action: %s", qPrintable(action));
}
