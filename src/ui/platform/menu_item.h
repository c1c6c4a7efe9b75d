// Menu items whose shortcut acts only while the item and every menu above it
// are enabled (Qt fires a shortcut of an item inside a disabled menu), and
// menus whose enabled state is the program's alone.
#pragma once

#include <functional>

class QAction;
class QMenu;
class QObject;

// True when the item and every menu that holds it are enabled.
bool menu_item_available(const QAction *item);

// Runs handler when the item is chosen, by mouse or shortcut, while it is
// available; an exception from the handler goes to the error box.
void bind_menu_item(QAction *item, QObject *context, std::function<void()> handler);

// Enables or disables a whole menu: its entry in the menu above and every
// item in it. The state stays as set while the window is disabled and
// enabled again (a box, a dialog, the pattern editor): Qt enables a menu's
// entry whenever the menu's window comes back, unless the menu itself was
// disabled, so the menu is switched, not its entry.
void set_menu_enabled(QMenu *menu, bool enabled);
