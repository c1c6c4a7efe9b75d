/*
 * Stands in for the main window: each call from the link becomes a line in one log, in the order
 * of the calls, and some also set a field that a test can look at. Boxes do not wait for anyone;
 * they are logged, run an action the test may have left in inside_box, and return.
 */
#include "support/recording_view.h"

#include <QRegularExpression>

namespace {

QString menu_name(LinkMenu item)
{
    switch (item) {
    case LinkMenu::Main_menu_control:
        return QStringLiteral("Main_menu_control");
    case LinkMenu::MainMenu_connect:
        return QStringLiteral("MainMenu_connect");
    case LinkMenu::Main_menu_discon:
        return QStringLiteral("Main_menu_discon");
    case LinkMenu::MainMenu_COM1_sel:
        return QStringLiteral("MainMenu_COM1_sel");
    }
    // Reached only by a value outside the four items, as each of them returns above.
    return {};
}

} // namespace

QStringList RecordingView::messages() const
{
    // Questions are logged under another word and are left out.
    return log.filter(QRegularExpression(QStringLiteral("^message ")));
}

void RecordingView::Image_flash_visible(bool visible)
{
    flash = visible;
    // Flags are logged as 1 or 0, the form disconnected_log uses: "Image_flash 0".
    log << QStringLiteral("Image_flash %1").arg(int(visible));
}

void RecordingView::Timer_TimeOut_enabled(bool enabled)
{
    guard = enabled;
    log << QStringLiteral("Timer_TimeOut %1").arg(int(enabled));
}

void RecordingView::Menu_enabled(LinkMenu item, bool enabled)
{
    menu[item] = enabled;
    log << QStringLiteral("%1 %2").arg(menu_name(item)).arg(int(enabled));
}

void RecordingView::Data_out_form()
{
    shown = settings_;
    log << QStringLiteral("Data_out_form");
}

void RecordingView::out_data_freq()
{
    log << QStringLiteral("out_data_freq %1").arg(settings_.Freq);
}

void RecordingView::out_data_version()
{
    // Without a version to point at, 0 is logged.
    log << QStringLiteral("out_data_version %1").arg(version ? *version : 0u);
}

int RecordingView::Data_form_in_struct()
{
    log << QStringLiteral("Data_form_in_struct %1").arg(form_valid);
    return form_valid;
}

void RecordingView::Message(const QString &text, const QString &caption)
{
    // Logged before the action inside the box runs, so the box's line stands ahead of whatever
    // that action logs.
    log << QStringLiteral("message %1: %2").arg(caption, text);
    run_inside_box();
}

bool RecordingView::Question(const QString &text, const QString &caption)
{
    log << QStringLiteral("question %1: %2 -> %3").arg(caption, text, answer_yes ? u"Да" : u"Нет");
    run_inside_box();
    return answer_yes;
}

void RecordingView::run_inside_box()
{
    // Taken out and cleared before it runs: an action that brings up another box would otherwise
    // start itself again there. It serves one box only, and may leave a new action for the next.
    auto inside = std::move(inside_box);
    inside_box = nullptr;
    if (inside)
        inside();
}
