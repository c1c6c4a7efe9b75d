// Menu items whose shortcut acts only while the item and every menu above it
// are enabled (Qt fires a shortcut of an item inside a disabled menu).
#pragma once

#include <functional>

class QAction;
class QObject;

// True when the item and every menu that holds it are enabled.
bool menu_item_available(const QAction *item);

// Runs handler when the item is chosen, by mouse or shortcut, while it is
// available; an exception from the handler goes to the error box.
void bind_menu_item(QAction *item, QObject *context, std::function<void()> handler);
