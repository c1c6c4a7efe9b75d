// Showing the record in the window, reading the window into the record, and
// the form reset. The fields, their order and their messages come from the
// field table, the numbers themselves are converted in settings/: here only
// the controls are read and set.
#include "ui/main/Zr57.h"

#include "settings/common_texts.h"
#include "settings/field_rules.h"
#include "ui/platform/mask_edit.h"
#include "ui/platform/message_box.h"

#include <QLabel>

#include <optional>

namespace {

QString text_of(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

// Every field of the record in the order of the record, then the version.
void TMain::Data_out_form()
{
    for (const Field_controls &controls : fields_)
        show_value(controls, controls.field->get(Settings));
    MaskEdit_Version->setText(text_of(version_text(Version)));
    // No warning before a version has been read.
    Label_CAN2_0B->setVisible(Version != 0 && !common_text::version_has_can(Version));
}

void TMain::out_data_freq()
{
    show_value(*freq_, Settings.Freq);
}

void TMain::out_data_version()
{
    MaskEdit_Version->setText(text_of(version_text(Version)));
    // Unlike Data_out_form, a reported version 0 counts as "no CAN".
    Label_CAN2_0B->setVisible(!common_text::version_has_can(Version));
}

// Field by field in the reading order, each stored as soon as it is read. An
// invalid value gets the focus and its field's message, and the reading
// stops there: the fields after it keep their values. The pattern codes are
// not read: they come from the pattern editor.
int TMain::Data_form_in_struct()
{
    for (const Field_desc *field : reading_steps()) {
        const Field_controls &controls = controls_of(*field);
        const std::optional<std::uint32_t> value = read_value(controls);
        if (!value) {
            controls.control()->setFocus();
            Message_box(field_text(field->message), tr("Ошибка настроек!"));
            return 0;
        }
        field->set(Settings, *value);
    }
    return 1;
}

void TMain::N4Click()
{
    if (Message_box(tr("Выполнить сброс формы?"), tr("Внимание!"), BoxButtons::YesNo) != BoxAnswer::Yes)
        return;
    Data_reset(Settings);
    Data_out_form();
}
