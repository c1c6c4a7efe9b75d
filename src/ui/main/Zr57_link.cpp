// The window's side of the module link: the "Действие" and "Соединение"
// commands and the two timers go to the link; the link lights the lamp,
// switches the menus, shows what the module reports and asks questions here.
#include "ui/main/Zr57.h"

#include "link/port_name.h"
#include "ui/platform/menu_item.h"
#include "ui/platform/message_box.h"
#include "ui/platform/picture.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

void TMain::N6Click() { Link.N6Click(); }
void TMain::N7Click() { Link.N7Click(); }
void TMain::N8Click() { Link.N8Click(); }
void TMain::N9Click() { Link.N9Click(); }
// The port is the marked item's, told to the link just before it opens it.
void TMain::MainMenu_connectClick()
{
    Link.set_port_name(chosen_port());
    Link.MainMenu_connectClick();
}
void TMain::Main_menu_disconClick() { Link.Main_menu_disconClick(); }

// The lamp lights for the few milliseconds a poll is awaited, twice a
// second; a screen reader, which asks when its user asks, hears "опрос
// идёт" from a poll until a second has passed without one.
void TMain::Image_flash_visible(bool visible)
{
    Image_flash->setVisible(visible);
    if (visible) {
        pollQuiet_.stop();
        Image_flash->parentWidget()->setAccessibleDescription(tr("опрос идёт"));
    } else if (!pollQuiet_.isActive()) {
        pollQuiet_.start();
    }
}

void TMain::Menu_enabled(LinkMenu item, bool enabled)
{
    switch (item) {
    case LinkMenu::Main_menu_control:
        set_menu_enabled(Main_menu_control, enabled);
        break;
    case LinkMenu::MainMenu_connect:
        MainMenu_connect->setEnabled(enabled);
        break;
    case LinkMenu::Main_menu_discon:
        Main_menu_discon->setEnabled(enabled);
        break;
    case LinkMenu::MainMenu_COM1_sel:
        set_menu_enabled(MainMenu_COM1_sel, enabled);
        break;
    }
}

// Which device each COM item opens depends on what is plugged in (and on
// ZR57_COM1..4), so the tips are renewed whenever the submenu opens.
void TMain::show_com_devices()
{
    for (int n = 1; n <= 4; ++n) {
        const QString device = com_device(QStringLiteral("COM%1").arg(n));
        QAction *com = comItem(n);
        com->setToolTip(device);
        com->setStatusTip(device); // a screen reader's description of the item
    }
}

// The link reports from within the tick. A box opened there would stop the
// tick (a timer does not fire again while its own handler waits), so the box
// is opened from the event loop just after the tick, by which time the tick
// has made all of its state changes; the link goes on exchanging behind it.
void TMain::Message(const QString &text, const QString &caption)
{
    QTimer::singleShot(0, this, [text, caption] { Message_box(text, caption); });
}

bool TMain::Question(const QString &text, const QString &caption)
{
    return Message_box(text, caption, BoxButtons::YesNo) == BoxAnswer::Yes;
}
