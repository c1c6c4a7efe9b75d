// The four "Настроить" buttons open the pattern editor, each for its pattern
// of the record, with this window disabled until the editor closes; the
// editor's "OK" hands the pattern back, and it is stored here.
#include "ui/main/Zr57.h"

#include "settings/field_table.h"
#include "ui/help/about_box.h"
#include "ui/help/help_window.h"
#include "ui/main/pictures.h"
#include "ui/pattern/led_setup_for_zr57.h"
#include "ui/platform/message_box.h"
#include "ui/platform/screen_fit.h"
#include "ui/platform/upper_edit.h"
#include "ui/platform/window_lifetime.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

namespace {

// The pattern fields in the order of the record, which is the editor's
// Led_select: 0 power-on, 1 waiting, 2 missing data, 3 stop.
const Field_desc *pattern_field(int select)
{
    const auto fields = field_table();
    int before = select;
    const auto found = std::find_if(fields.begin(), fields.end(), [&before](const Field_desc &field) {
        return field.kind == Field_kind::Pattern && before-- == 0;
    });
    return found == fields.end() ? nullptr : &*found;
}

// Opens the editor for pattern `select`, starting from the record's code
// (not from the window's text), with the main window disabled meanwhile.
void open_pattern_editor(TMain &main, int select)
{
    if (!main.Form1)
        return;
    const Field_desc &field = *pattern_field(select);
    TForm1 &editor = *main.Form1;
    fit_to_screen(editor);
    show_window(editor);
    main.setEnabled(false);
    editor.Led_code = field.get(main.Settings);
    editor.raise();
    editor.activateWindow();
    editor.Out_data();
    editor.Label_Text->setText(TForm1::tr(field.editor_title));
    editor.Label_Text->adjustSize();
    editor.Led_select = select;
}

} // namespace

void TMain::set_pattern_editor(TForm1 &editor)
{
    Form1 = &editor;
    connect(&editor, &TForm1::pattern_chosen, this, &TMain::store_pattern);
    connect(&editor, &TForm1::closed, this, &TMain::pattern_editor_closed);
    // An editor deleted while open says nothing as it goes.
    connect(&editor, &QObject::destroyed, this, [this] { setEnabled(true); });
    // The help keys from the editor too, while this window, whose menu
    // holds them, is disabled.
    auto *manual = new QShortcut(N15->shortcut(), &editor);
    connect(manual, &QShortcut::activated, this, guarded([this] { show_manual(this); }));
    auto *about = new QShortcut(N16->shortcut(), &editor);
    connect(about, &QShortcut::activated, this, guarded([this] { show_about(this, application_icon()); }));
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

// The window's field first, then the record's.
void TMain::store_pattern(int select, std::uint32_t code)
{
    const Field_desc *field = pattern_field(select);
    if (!field)
        return;
    show_value(controls_of(*field), code);
    field->set(Settings, code);
}

// The keyboard comes back to the "Настроить" button that opened the
// editor (disabling the window took the focus off it).
void TMain::pattern_editor_closed()
{
    setEnabled(true);
    activateWindow();
    if (const Field_desc *field = Form1 ? pattern_field(Form1->Led_select) : nullptr)
        controls_of(*field).button->setFocus(Qt::OtherFocusReason);
}

// While the editor is open this window is disabled; when the user turns to it
// (a click on it, the task bar), the editor comes forward instead.
bool TMain::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && Form1 && Form1->isVisible())
        QMetaObject::invokeMethod(Form1.data(), &TForm1::come_forward, Qt::QueuedConnection);
    return QMainWindow::event(event);
}
