// Showing the record in the window, reading the window into the record, and
// the form reset. The numbers themselves are converted in settings/: here
// only the controls are read and set.
#include "ui/main/Zr57.h"

#include "settings/common_texts.h"
#include "settings/field_rules.h"
#include "settings/number_text.h"
#include "settings/pattern_code.h"
#include "ui/platform/combo_box.h"
#include "ui/platform/mask_edit.h"
#include "ui/platform/message_box.h"
#include "ui/platform/upper_edit.h"

#include <QCheckBox>
#include <QLabel>

#include <optional>
#include <type_traits>

namespace {

QString text_of(const std::string &text)
{
    return QString::fromStdString(text);
}

QString pattern_text(std::uint32_t code)
{
    return text_of(pattern_code_text(code));
}

} // namespace

void TMain::Data_out_form()
{
    const Settings_struct &s = Settings;
    CheckBox_RS485_set_param->setChecked(s.RS485_set_param != 0);
    Edit_LED_Start->setText(pattern_text(s.LED_Start));
    Edit_LED_Wait->setText(pattern_text(s.LED_Wait));
    Edit_LED_Err->setText(pattern_text(s.LED_Err));
    MaskEdit_Time_out_interf->setText(text_of(half_seconds_text(s.Time_out_interf)));
    MaskEdit_Time_start->setText(text_of(pause_text(s.Time_start)));
    ComboBox_LED_bright->setItemIndex(s.LED_bright);
    CheckBox_Enable_out_error->setChecked(s.Enable_out_error != 0);
    MaskEdit_RS485_adres->setText(text_of(format_unsigned(s.RS485_adres, 3)));
    ComboBox_RS485_rate->setItemIndex(s.RS485_rate);
    MaskEdit_Number_board->setText(text_of(format_unsigned(s.Number_board, 3)));
    CheckBox_Enable_measur_freq->setChecked(s.Enable_measur_freq != 0);
    ComboBox_Front_activ->setItemIndex(s.Front_activ);
    MaskEdit_Time_measur->setText(text_of(half_seconds_text(s.Time_measur)));
    MaskEdit_Time_out_stop->setText(text_of(stop_periods_text(s.Time_out_stop)));
    ComboBox_Format_out->setItemIndex(s.Format_out);
    Edit_LED_Stop->setText(pattern_text(s.LED_Stop));
    out_data_freq();
    CheckBox_CAN_Enable->setChecked(s.CAN_Enable != 0);
    ComboBox_CAN_speed->setItemIndex(s.CAN_speed);
    MaskEdit_CAN_Code_modul->setText(text_of(format_unsigned(s.CAN_Code_modul, 3)));
    MaskEdit_CAN_Number_modul->setText(text_of(format_unsigned(s.CAN_Number_modul, 5)));
    MaskEdit_CAN_Data_code->setText(text_of(format_unsigned(s.CAN_Data_code, 3)));
    MaskEdit_CAN_byte_offset->setText(text_of(format_unsigned(s.CAN_byte_offset, 1)));
    ComboBox_CAN_Data_type->setItemIndex(s.CAN_Data_type);
    ComboBox_CAN_Data_format->setItemIndex(s.CAN_Data_format);
    MaskEdit_Version->setText(text_of(version_text(Version)));
    // No warning before a version has been read.
    Label_CAN2_0B->setVisible(Version != 0 && !common_text::version_has_can(Version));
}

void TMain::out_data_freq()
{
    MaskEdit_Freq_out->setText(text_of(format_unsigned(Settings.Freq, 5)));
}

void TMain::out_data_version()
{
    MaskEdit_Version->setText(text_of(version_text(Version)));
    // Unlike Data_out_form, a reported version 0 counts as "no CAN".
    Label_CAN2_0B->setVisible(!common_text::version_has_can(Version));
}

int TMain::Data_form_in_struct()
{
    Settings_struct &s = Settings;

    // A numeric field: its text as shown, through the field's rule, into the
    // record field (a byte field keeps the low 8 bits). An invalid value gets
    // the focus and the message, and the reading stops there. So does a value
    // that the field could show only cut (a record from a file or a module
    // beyond the window's ranges): the cut text is not what the record held,
    // and it is not taken for the user's entry until the user has edited it.
    auto numeric = [](MaskEdit *edit, const Field_rule &rule, const char *message, auto &field) {
        const std::optional<std::uint32_t> value =
            edit->textWasCut() ? std::nullopt : read_field(rule, edit->text().toStdString());
        if (!value) {
            edit->setFocus();
            Message_box(QString::fromUtf8(message), QStringLiteral("Ошибка настроек!"));
            return false;
        }
        field = static_cast<std::remove_reference_t<decltype(field)>>(*value);
        return true;
    };
    auto ticked = [](const QCheckBox *box) { return std::uint8_t(box->isChecked() ? 1 : 0); };
    // With no item selected (-1) the byte becomes 255.
    auto index = [](const ComboBox *box) { return static_cast<std::uint8_t>(box->ItemIndex()); };

    s.RS485_set_param = ticked(CheckBox_RS485_set_param);
    if (!numeric(MaskEdit_Time_out_interf, field_rule::Half_seconds,
                 "Неверное значение времени ожидания информации с интерфейсов управления.", s.Time_out_interf))
        return 0;
    if (!numeric(MaskEdit_Time_start, field_rule::Time_start,
                 "Неверное значение длительности паузы после включения питания.", s.Time_start))
        return 0;
    s.Enable_out_error = ticked(CheckBox_Enable_out_error);
    s.LED_bright = index(ComboBox_LED_bright);
    if (!numeric(MaskEdit_RS485_adres, field_rule::RS485_adres,
                 "Неверное значение адреса ЖР57 для интерфейса RS485.", s.RS485_adres))
        return 0;
    s.RS485_rate = index(ComboBox_RS485_rate);
    if (!numeric(MaskEdit_Number_board, field_rule::Number_board, "Неверное значение номера модуля.",
                 s.Number_board))
        return 0;
    s.Enable_measur_freq = ticked(CheckBox_Enable_measur_freq);
    s.Front_activ = index(ComboBox_Front_activ);
    if (!numeric(MaskEdit_Time_measur, field_rule::Half_seconds, "Неверное значение времени измерения частоты.",
                 s.Time_measur))
        return 0;
    if (!numeric(MaskEdit_Time_out_stop, field_rule::Time_out_stop,
                 "Неверное значение тайм-аута обнаружения останова.", s.Time_out_stop))
        return 0;
    s.Format_out = index(ComboBox_Format_out);
    s.Freq = 0;
    s.CAN_Enable = ticked(CheckBox_CAN_Enable);
    s.CAN_speed = index(ComboBox_CAN_speed);
    if (!numeric(MaskEdit_CAN_Code_modul, field_rule::CAN_byte, "Неверное значение кода передатчика на шине CAN.",
                 s.CAN_Code_modul))
        return 0;
    if (!numeric(MaskEdit_CAN_Number_modul, field_rule::CAN_Number_modul,
                 "Неверное значение номера передатчика на шине CAN.", s.CAN_Number_modul))
        return 0;
    if (!numeric(MaskEdit_CAN_Data_code, field_rule::CAN_byte, "Неверное значение кода данных CAN сообщения.",
                 s.CAN_Data_code))
        return 0;
    if (!numeric(MaskEdit_CAN_byte_offset, field_rule::CAN_byte_offset,
                 "Неверное значение смещения данных в CAN сообщении.", s.CAN_byte_offset))
        return 0;
    s.CAN_Data_type = index(ComboBox_CAN_Data_type);
    s.CAN_Data_format = index(ComboBox_CAN_Data_format);
    // The pattern codes are not read: they come from the pattern editor.
    return 1;
}

void TMain::N4Click()
{
    if (Message_box(QStringLiteral("Выполнить сброс формы?"), QStringLiteral("Внимание!"), BoxButtons::YesNo)
        != BoxAnswer::Yes)
        return;
    Data_reset(Settings);
    Data_out_form();
}
