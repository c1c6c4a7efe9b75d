#include "ui/platform/menu_item.h"

#include "ui/platform/message_box.h"

#include <QAction>
#include <QMenu>

bool menu_item_available(const QAction *item)
{
    if (!item->isEnabled())
        return false;
    const QObjectList holders = item->associatedObjects();
    for (QObject *holder : holders) {
        if (auto *menu = qobject_cast<QMenu *>(holder)) {
            if (menu->menuAction() == item)
                continue;
            if (!menu_item_available(menu->menuAction()))
                return false;
        }
    }
    return true;
}

void bind_menu_item(QAction *item, QObject *context, std::function<void()> handler)
{
    QObject::connect(item, &QAction::triggered, context, [item, handler = std::move(handler)] {
        if (menu_item_available(item))
            run_guarded(handler);
    });
}
