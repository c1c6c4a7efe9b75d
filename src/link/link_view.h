// What the module link needs of the main window: the boxes, menus, lamp and
// fields of the original design. Other front ends listen to the link's events
// (link_events.h) instead and may leave all of this empty (NullLinkView).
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

    virtual void Menu_enabled(LinkMenu item, bool enabled) = 0;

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

// A view for front ends without a window: it shows nothing, the record is
// taken as it stands, and every question is answered "Да" (the user's command
// was the confirmation).
class NullLinkView : public LinkView {
public:
    void Image_flash_visible(bool) override {}
    void Menu_enabled(LinkMenu, bool) override {}
    void Data_out_form() override {}
    void out_data_freq() override {}
    void out_data_version() override {}
    int Data_form_in_struct() override { return 1; }
    void Message(const QString &, const QString &) override {}
    bool Question(const QString &, const QString &) override { return true; }
};
