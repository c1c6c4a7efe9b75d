/*
 * Decides whether a menu item may act by climbing from it through the menus that hold it, and asks
 * this anew at each trigger.
 */
#include "ui/platform/menu_item.h"

#include "ui/platform/message_box.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

bool menu_item_available(const QAction *item)
{
    if (!item->isEnabled())
        return false;
    const QObjectList holders = item->associatedObjects();
    return std::all_of(holders.begin(), holders.end(), [item](QObject *holder) {
        const auto *menu = qobject_cast<QMenu *>(holder);
        // Holders other than menus don't count. A menu whose own entry is this item is passed
        // over, or the climb would ask about the same item forever.
        return menu == nullptr || menu->menuAction() == item || menu_item_available(menu->menuAction());
    });
}

void bind_menu_item(QAction *item, QObject *context, std::function<void()> handler)
{
    QObject::connect(item, &QAction::triggered, context, [item, handler = std::move(handler)] {
        if (menu_item_available(item))
            run_guarded(handler);
    });
}

void set_menu_enabled(QMenu *menu, bool enabled)
{
    menu->setEnabled(enabled);
}
