// The four "Настроить" buttons open the pattern editor, each for its pattern
// of the record.
#include "ui/main/Zr57.h"

#include "ui/pattern/led_setup_for_zr57.h"

#include <QLabel>

namespace {

// Opens the editor for pattern `select`, starting from the record's `code`
// (not from the window's text), with the main window disabled meanwhile.
void open_pattern_editor(TMain &main, int select, std::uint32_t code, const QString &title)
{
    Q_ASSERT(main.Form1);
    TForm1 &editor = *main.Form1;
    editor.showNormal();
    main.setEnabled(false);
    editor.Led_code = code;
    editor.raise();
    editor.activateWindow();
    editor.Out_data();
    editor.Label_Text->setText(title);
    editor.Label_Text->adjustSize();
    editor.Led_select = select;
}

} // namespace

void TMain::Button_Set_LED_StartClick()
{
    open_pattern_editor(*this, 0, Settings.LED_Start,
                        QStringLiteral("Настройка состояния индикатора после включения питания"));
}

void TMain::Button_Set_LED_WaitClick()
{
    open_pattern_editor(
        *this, 1, Settings.LED_Wait,
        QStringLiteral("Настройка состояния индикатора при ожидании данных с интерф. связи после вкл. питания"));
}

void TMain::Button__Set_LED_ErrClick()
{
    open_pattern_editor(
        *this, 2, Settings.LED_Err,
        QStringLiteral("Настройка состояния индикатора при длительном отсутствии данных с интерф. связи"));
}

void TMain::Button__Set_LED_StopClick()
{
    open_pattern_editor(*this, 3, Settings.LED_Stop,
                        QStringLiteral("Настройка состояния индикатора при останове в режиме измерения частоты"));
}
