// What the module link needs of the main window.
//
// The window implements this class. Message and Question block their caller
// until answered, but keep the event loop running: ticks and receive events
// may reach the link while a box is open.
#pragma once

#include <QString>

// The menu items that the connection control switches on and off.
enum class LinkMenu {
    Main_menu_control, // "Действие"
    MainMenu_connect,  // "Подключить"
    Main_menu_discon,  // "Отключить"
    MainMenu_COM1_sel, // "Выбор COM порта"
};

class LinkView {
public:
    virtual ~LinkView() = default;

    // The poll lamp Image_flash: lit while a frequency request is outstanding.
    virtual void Image_flash_visible(bool visible) = 0;

    // Starts (2000 ms) or stops the guard timer Timer_TimeOut. When it fires,
    // the window calls ModuleLink::Timer_TimeOutTimer.
    virtual void Timer_TimeOut_enabled(bool enabled) = 0;

    virtual void Menu_enabled(LinkMenu item, bool enabled) = 0;

    // Whether the menu item "COM n" (n = 1..4) carries the check mark.
    virtual bool Menu_sel_COM_checked(int n) const = 0;

    // Shows the whole settings record and the firmware version.
    virtual void Data_out_form() = 0;
    // Shows the record's Freq.
    virtual void out_data_freq() = 0;
    // Shows ModuleLink::Version.
    virtual void out_data_version() = 0;

    // Reads the window into the settings record. Returns 1 when every value
    // was valid; 0 after it has shown its own message.
    virtual int Data_form_in_struct() = 0;

    // Message box with an OK button only.
    virtual void Message(const QString &text, const QString &caption) = 0;
    // Question with the buttons Yes and No; true for Yes.
    virtual bool Question(const QString &text, const QString &caption) = 0;
};
