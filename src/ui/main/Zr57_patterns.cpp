// The four "Настроить" buttons open the pattern editor, each for its pattern
// of the record, with this window disabled until the editor closes; the
// editor's "OK" hands the pattern back, and it is stored here.
#include "ui/main/Zr57.h"

#include "settings/pattern_code.h"
#include "ui/pattern/led_setup_for_zr57.h"
#include "ui/platform/upper_edit.h"

#include <QEvent>
#include <QLabel>

namespace {

// The patterns by the editor's Led_select: the record's field, the window's
// field that shows it, and the editor's title.
struct Pattern_slot {
    std::uint32_t Settings_struct::*code;
    UpperEdit *TMain::*edit;
    const char *title; // in the editor's translation context
};

const Pattern_slot pattern_slots[] = {
    {&Settings_struct::LED_Start, &TMain::Edit_LED_Start,
     QT_TRANSLATE_NOOP("TForm1", "Настройка состояния индикатора после включения питания")},
    {&Settings_struct::LED_Wait, &TMain::Edit_LED_Wait,
     QT_TRANSLATE_NOOP("TForm1",
                       "Настройка состояния индикатора при ожидании данных с интерф. связи после вкл. питания")},
    {&Settings_struct::LED_Err, &TMain::Edit_LED_Err,
     QT_TRANSLATE_NOOP("TForm1", "Настройка состояния индикатора при длительном отсутствии данных с интерф. связи")},
    {&Settings_struct::LED_Stop, &TMain::Edit_LED_Stop,
     QT_TRANSLATE_NOOP("TForm1", "Настройка состояния индикатора при останове в режиме измерения частоты")},
};

const Pattern_slot *pattern_slot(int select)
{
    if (select < 0 || select >= static_cast<int>(std::size(pattern_slots)))
        return nullptr;
    return &pattern_slots[select];
}

// Opens the editor for pattern `select`, starting from the record's code
// (not from the window's text), with the main window disabled meanwhile.
void open_pattern_editor(TMain &main, int select)
{
    if (!main.Form1)
        return;
    const Pattern_slot &slot = *pattern_slot(select);
    TForm1 &editor = *main.Form1;
    editor.showNormal();
    main.setEnabled(false);
    editor.Led_code = main.Settings.*slot.code;
    editor.raise();
    editor.activateWindow();
    editor.Out_data();
    editor.Label_Text->setText(TForm1::tr(slot.title));
    editor.Label_Text->adjustSize();
    editor.Led_select = select;
}

} // namespace

void TMain::set_pattern_editor(TForm1 &editor)
{
    Form1 = &editor;
    connect(&editor, &TForm1::pattern_chosen, this, &TMain::store_pattern);
    connect(&editor, &TForm1::closed, this, &TMain::pattern_editor_closed);
}

void TMain::Button_Set_LED_StartClick()
{
    open_pattern_editor(*this, 0);
}

void TMain::Button_Set_LED_WaitClick()
{
    open_pattern_editor(*this, 1);
}

void TMain::Button__Set_LED_ErrClick()
{
    open_pattern_editor(*this, 2);
}

void TMain::Button__Set_LED_StopClick()
{
    open_pattern_editor(*this, 3);
}

void TMain::store_pattern(int select, std::uint32_t code)
{
    const Pattern_slot *slot = pattern_slot(select);
    if (!slot)
        return;
    (this->*slot->edit)->setText(QString::fromStdString(pattern_code_text(code)));
    Settings.*slot->code = code;
}

void TMain::pattern_editor_closed()
{
    setEnabled(true);
    activateWindow();
}

// While the editor is open this window is disabled; when the user turns to it
// (a click on it, the task bar), the editor comes forward instead.
bool TMain::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && Form1 && Form1->isVisible())
        QMetaObject::invokeMethod(Form1.data(), &TForm1::come_forward, Qt::QueuedConnection);
    return QMainWindow::event(event);
}
