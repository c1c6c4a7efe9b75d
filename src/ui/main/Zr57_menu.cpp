// The main menu: its items with their captions, shortcuts and first states,
// bound to the window's handlers; and the choice of the COM port, which
// only moves the check mark.
#include "ui/main/Zr57.h"

#include "ui/help/about_box.h"
#include "ui/help/help_window.h"
#include "ui/help/language_menu.h"
#include "ui/main/pictures.h"
#include "ui/platform/accessibility.h"
#include "ui/platform/menu_item.h"
#include "ui/platform/named.h"
#include "ui/platform/message_box.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

#include <array>

// Fills the menu bar, ties its items and the four "Настроить" buttons to the window's handlers,
// and keeps the mark among the ports. The items are made before they are bound, because comItem
// and the bindings read the member pointers set here; the buttons must already exist when this
// runs. A COM choice changes just the marks and otherPort_, and MainMenu_connectClick picks the
// result up through chosen_port. The enabled states given here are starting values, which the link
// later switches through Menu_enabled.
void TMain::buildMenu()
{
    MainMenu1 = named(menuBar(), "MainMenu1");

    // The menu owns the action it adds, so nothing here is deleted by hand. Without a key the
    // default empty sequence leaves the item with no shortcut.
    auto item = [](QMenu *menu, const char *name, const QString &caption, const QKeySequence &key = {}) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        return a;
    };
    auto line = [](QMenu *menu, const char *name) {
        QAction *a = menu->addSeparator();
        a->setObjectName(QLatin1String(name));
        return a;
    };
    // The holder is a template parameter because both the menu bar and a menu serve as one. The
    // menu and the action that stands for it in its holder are separate objects, so both get the
    // name.
    auto submenu = [](auto *holder, const char *name, const QString &caption) {
        QMenu *m = holder->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };

    N1 = submenu(MainMenu1, "N1", tr("Файл"));
    N2 = item(N1, "N2", tr("Открыть"), QKeySequence(Qt::CTRL | Qt::Key_O));
    N3 = item(N1, "N3", tr("Сохранить"), QKeySequence(Qt::CTRL | Qt::Key_S));
    N17 = line(N1, "N17");
    N4 = item(N1, "N4", tr("Сброс формы"));

    Main_menu_control = submenu(MainMenu1, "Main_menu_control", tr("Действие"));
    // Nothing is connected at the start, so the module commands are off here, as is "Отключить"
    // below.
    set_menu_enabled(Main_menu_control, false);
    N6 = item(Main_menu_control, "N6", tr("Прочитать настройки из модуля"), QKeySequence(Qt::CTRL | Qt::Key_L));
    N7 = item(Main_menu_control, "N7", tr("Загрузить настройки в модуль"), QKeySequence(Qt::CTRL | Qt::Key_W));
    N18 = line(Main_menu_control, "N18");
    N8 = item(Main_menu_control, "N8", tr("Сброс модуля"), QKeySequence(Qt::CTRL | Qt::Key_R));
    N19 = line(Main_menu_control, "N19");
    N9 = item(Main_menu_control, "N9", tr("Сохранить текущую настройку в памяти"));

    N10 = submenu(MainMenu1, "N10", tr("Соединение"));
    MainMenu_connect = item(N10, "MainMenu_connect", tr("Подключить"));
    Main_menu_discon = item(N10, "Main_menu_discon", tr("Отключить"));
    Main_menu_discon->setEnabled(false);
    N20 = line(N10, "N20");
    MainMenu_COM1_sel = submenu(N10, "MainMenu_COM1_sel", tr("Выбор COM порта"));
    Menu_sel_COM1 = item(MainMenu_COM1_sel, "Menu_sel_COM1", QStringLiteral("COM 1"));
    Menu_sel_COM2 = item(MainMenu_COM1_sel, "Menu_sel_COM2", QStringLiteral("COM 2"));
    Menu_sel_COM3 = item(MainMenu_COM1_sel, "Menu_sel_COM3", QStringLiteral("COM 3"));
    Menu_sel_COM4 = item(MainMenu_COM1_sel, "Menu_sel_COM4", QStringLiteral("COM 4"));
    for (int n = 1; n <= 4; ++n) {
        // The four items are in no exclusive action group, so Qt would let several be checked;
        // Menu_sel_COMClick keeps the mark single.
        comItem(n)->setCheckable(true);
        describe_by_status_tip(*comItem(n));
    }
    Menu_sel_COM1->setChecked(true);
    // A QMenu does not show its items' tool tips by default, so without this the device names
    // would not appear under the mouse.
    MainMenu_COM1_sel->setToolTipsVisible(true);
    show_com_devices();
    connect(MainMenu_COM1_sel, &QMenu::aboutToShow, this, &TMain::show_com_devices);
    buildPortItems();

    N14 = submenu(MainMenu1, "N14", tr("Помощь"));
    N15 = item(N14, "N15", tr("Инструкция по работе"), QKeySequence(Qt::Key_F1));
    N21 = line(N14, "N21");
    N16 = item(N14, "N16", tr("О программе..."), QKeySequence(Qt::CTRL | Qt::Key_F1));
    add_language_menu(N14);
    // The help keys work from every window of the program.
    N15->setShortcutContext(Qt::ApplicationShortcut);
    N16->setShortcutContext(Qt::ApplicationShortcut);
    // F10 opens the first menu, as on the desktops; Alt and an underlined
    // letter open each (give_mnemonics).
    auto *menu_key = new QShortcut(QKeySequence(Qt::Key_F10), this);
    menu_key->setObjectName(QStringLiteral("Menu_key"));
    // The window is disabled while the pattern editor is open, and F10 must not open its menu
    // then.
    connect(menu_key, &QShortcut::activated, this, [this] {
        if (isEnabled())
            MainMenu1->setActiveAction(N1->menuAction());
    });

    bind_menu_item(N2, this, [this] { N2Click(); });
    bind_menu_item(N3, this, [this] { N3Click(); });
    bind_menu_item(N4, this, [this] { N4Click(); });
    bind_menu_item(N6, this, [this] { N6Click(); });
    bind_menu_item(N7, this, [this] { N7Click(); });
    bind_menu_item(N8, this, [this] { N8Click(); });
    bind_menu_item(N9, this, [this] { N9Click(); });
    bind_menu_item(MainMenu_connect, this, [this] { MainMenu_connectClick(); });
    bind_menu_item(Main_menu_discon, this, [this] { Main_menu_disconClick(); });
    // The number is captured by value, as the loop variable is gone by the time an item is chosen.
    for (int n = 1; n <= 4; ++n)
        bind_menu_item(comItem(n), this, [this, n] { Menu_sel_COMClick(n); });
    bind_menu_item(N15, this, [this] { show_manual(this); });
    bind_menu_item(N16, this, [this] { show_about(this, application_icon()); });

    // The handler pointer is copied into the slot, since the parameter ends with this call while
    // the connection lasts as long as the button and the window.
    auto bind_button = [this](QPushButton *button, void (TMain::*handler)()) {
        connect(button, &QPushButton::clicked, this, guarded([this, handler] { (this->*handler)(); }));
    };
    bind_button(Button_Set_LED_Start, &TMain::Button_Set_LED_StartClick);
    bind_button(Button_Set_LED_Wait, &TMain::Button_Set_LED_WaitClick);
    bind_button(Button__Set_LED_Err, &TMain::Button__Set_LED_ErrClick);
    bind_button(Button__Set_LED_Stop, &TMain::Button__Set_LED_StopClick);
}

// Choosing a port only moves the check mark; the port's device name follows
// the mark at the next connection.
void TMain::Menu_sel_COMClick(int n)
{
    // Qt toggles a checkable item before its handler runs, so choosing the marked COM 2 again
    // would leave it unmarked. Setting all four cures that: with n = 2, items 1, 3 and 4 are
    // cleared and 2 is checked again.
    for (int k = 1; k <= 4; ++k)
        comItem(k)->setChecked(k == n);
    // This holds the marked port only when no COM item is marked, so it must be emptied along with
    // the marks of the found and typed ports.
    otherPort_.clear();
    for (QAction *item : portItems_)
        item->setChecked(false);
}

QAction *TMain::comItem(int n) const
{
    // The array is filled from the members on each call, so the four items must have been made
    // before the first one.
    const std::array<QAction *, 4> items{Menu_sel_COM1, Menu_sel_COM2, Menu_sel_COM3, Menu_sel_COM4};
    // The number counts from 1 and the index from 0: COM 4 is index 3. A number outside 1 to 4
    // throws std::out_of_range; 0 does too, because -1 becomes a huge unsigned index.
    return items.at(static_cast<std::size_t>(n - 1));
}
