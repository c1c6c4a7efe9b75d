// Which connection items of the main window are available now, as the user
// could choose them: "connect discon control COMs" when all are.
#pragma once

#include "ui/main/Zr57.h"
#include "ui/platform/menu_item.h"

#include <QStringList>

inline QString connection_menus(const TMain &main)
{
    QStringList on;
    if (menu_item_available(main.MainMenu_connect))
        on << QStringLiteral("connect");
    if (menu_item_available(main.Main_menu_discon))
        on << QStringLiteral("discon");
    if (menu_item_available(main.N6))
        on << QStringLiteral("control");
    if (menu_item_available(main.Menu_sel_COM1))
        on << QStringLiteral("COMs");
    return on.join(QLatin1Char(' '));
}
