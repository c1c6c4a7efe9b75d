// A main window played by the test: it keeps the state the window would
// show, logs every call of the link, and answers boxes as scripted. A box can
// run code inside it, the way a real box keeps the event loop (and so the
// link's ticks and receive events) going while it is open.
#pragma once

#include "link/link_view.h"
#include "link/module_link.h"
#include "settings/settings_record.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>

// It keeps the link's guard timer as well (the window's clock), logging it
// in the same list.
class RecordingView : public LinkView, public LinkClock {
public:
    explicit RecordingView(const Settings_struct &settings) : settings_(settings) {}

    // Script.
    int form_valid = 1;                    // what Data_form_in_struct returns
    bool answer_yes = true;                // answer to every question
    std::function<void()> inside_box;      // runs once inside the next box
    const std::uint32_t *version = nullptr; // the link's Version, for the log

    // State as the window would show it; menus as at start.
    bool flash = false;
    bool guard = false;
    std::map<LinkMenu, bool> menu{{LinkMenu::Main_menu_control, false},
                                  {LinkMenu::MainMenu_connect, true},
                                  {LinkMenu::Main_menu_discon, false},
                                  {LinkMenu::MainMenu_COM1_sel, true}};
    Settings_struct shown;                 // record at the last Data_out_form

    // Every call, e.g. "Image_flash 1", "out_data_freq 1000",
    // "message Ошибка связи: Нет ответа от модуля UX40".
    QStringList log;
    QStringList messages() const;          // the "message ..." entries

    void Image_flash_visible(bool visible) override;
    void Timer_TimeOut_enabled(bool enabled) override;
    void Menu_enabled(LinkMenu item, bool enabled) override;
    void Data_out_form() override;
    void out_data_freq() override;
    void out_data_version() override;
    int Data_form_in_struct() override;
    void Message(const QString &text, const QString &caption) override;
    bool Question(const QString &text, const QString &caption) override;

private:
    void run_inside_box();
    const Settings_struct &settings_;
};
