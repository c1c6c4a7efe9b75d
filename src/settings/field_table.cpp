#include "settings/field_table.h"

#include "settings/edit_mask.h"
#include "settings/number_text.h"
#include "settings/pattern_code.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace {

template <auto Member>
std::uint32_t get_field(const Settings_struct &record)
{
    return record.*Member;
}

template <auto Member>
void set_field(Settings_struct &record, std::uint32_t value)
{
    using Field = std::remove_reference_t<decltype(record.*Member)>;
    record.*Member = static_cast<Field>(value); // a byte field keeps the low 8 bits
}

std::string half_seconds(std::uint32_t v) { return half_seconds_text(static_cast<std::uint8_t>(v)); }
std::string pause(std::uint32_t v) { return pause_text(static_cast<std::uint8_t>(v)); }
std::string periods(std::uint32_t v) { return stop_periods_text(static_cast<std::uint8_t>(v)); }
std::string one_digit(std::uint32_t v) { return format_unsigned(v, 1); }
std::string three_digits(std::uint32_t v) { return format_unsigned(v, 3); }
std::string five_digits(std::uint32_t v) { return format_unsigned(v, 5); }

constexpr const char *brightness[] = {"Мин.", "1", "2", "3", "4", "5", "6", "7", "Макс."};
constexpr const char *rs485_rates[] = {"4800", "9600", "19200", "38400"};
constexpr const char *edges[] = {"Передний", "Задний"};
constexpr const char *frequency_formats[] = {"Об/мин", "тОб/мин"};
constexpr const char *can_speeds[] = {"1000", "500", "250", "200", "125", "100", "40"};
constexpr const char *data_types[] = {"unsigned int", "signed int", "float 3 байта", "float 4 байта"};
constexpr const char *data_formats[] = {"####", "###.#", "##.##", "#.###"};

constexpr const char *indicator = "Параметры индикатора";
constexpr const char *rs485 = "Интерфейс RS-485";
constexpr const char *measuring = "Измерение частоты";
constexpr const char *can = "Интерфейс CAN2.0B";

#define ZR57_ACCESS(member) &get_field<&Settings_struct::member>, &set_field<&Settings_struct::member>

Field_desc number(const char *name, const char *control, const char *label, const char *group, const char *mask, const char *hint,
                  const Field_rule &rule, const char *message, std::string (*text)(std::uint32_t),
                  std::uint32_t (*get)(const Settings_struct &), void (*set)(Settings_struct &, std::uint32_t))
{
    return {name, label, group, control, Field_kind::Number, mask, hint, &rule, message, {}, text, get, set};
}

Field_desc check(const char *name, const char *control, const char *label, const char *group,
                 std::uint32_t (*get)(const Settings_struct &), void (*set)(Settings_struct &, std::uint32_t))
{
    return {name, label, group, control, Field_kind::Check, nullptr, nullptr, nullptr, nullptr, {}, nullptr, get, set};
}

Field_desc list(const char *name, const char *control, const char *label, const char *group, std::span<const char *const> items,
                std::uint32_t (*get)(const Settings_struct &), void (*set)(Settings_struct &, std::uint32_t))
{
    return {name, label, group, control, Field_kind::List, nullptr, nullptr, nullptr, nullptr, items, nullptr, get, set};
}

Field_desc pattern(const char *name, const char *control, const char *label, const char *group,
                   std::uint32_t (*get)(const Settings_struct &), void (*set)(Settings_struct &, std::uint32_t))
{
    return {name, label, group, control, Field_kind::Pattern, nullptr, nullptr, nullptr, nullptr, {}, nullptr, get, set};
}

// In the order of the record.
const std::array<Field_desc, 26> table{{
    check("RS485_set_param", "CheckBox_RS485_set_param", "Разрешить изменение парметров по интерф. RS485", rs485, ZR57_ACCESS(RS485_set_param)),
    pattern("LED_Start", "Edit_LED_Start", "Состояние индикатора после включения питания", indicator, ZR57_ACCESS(LED_Start)),
    pattern("LED_Wait", "Edit_LED_Wait", "Сост. индикатора при ожид. первых данных с интерф. связи", indicator, ZR57_ACCESS(LED_Wait)),
    pattern("LED_Err", "Edit_LED_Err", "Сост. индикат. при отс. данных с интерф. связи", indicator, ZR57_ACCESS(LED_Err)),
    number("Time_out_interf", "MaskEdit_Time_out_interf", "Тайм-аут отсутствия данных с интерфейсов связи (сек.)", indicator, "99.9;1;0",
           "от 0.5 до 99.5", field_rule::Half_seconds,
           "Неверное значение времени ожидания информации с интерфейсов управления.", half_seconds,
           ZR57_ACCESS(Time_out_interf)),
    number("Time_start", "MaskEdit_Time_start", "Длительность паузы после включения питания (сек.)", indicator, "9.99;1;0",
           "от 0.00 до 8.30", field_rule::Time_start,
           "Неверное значение длительности паузы после включения питания.", pause, ZR57_ACCESS(Time_start)),
    check("Enable_out_error", "CheckBox_Enable_out_error", "Разрешить отображ. сообщения об отсутсвии данных с интерф. связи", indicator,
          ZR57_ACCESS(Enable_out_error)),
    list("LED_bright", "ComboBox_LED_bright", "Яркость свечения индикатора", indicator, brightness, ZR57_ACCESS(LED_bright)),
    number("RS485_adres", "MaskEdit_RS485_adres", "Адрес модуля ЖР57 (1 - 247)", rs485, "999;1;0", "от 1 до 247", field_rule::RS485_adres,
           "Неверное значение адреса ЖР57 для интерфейса RS485.", three_digits, ZR57_ACCESS(RS485_adres)),
    list("RS485_rate", "ComboBox_RS485_rate", "Скорость обмена (бит/с)", rs485, rs485_rates, ZR57_ACCESS(RS485_rate)),
    number("Number_board", "MaskEdit_Number_board", "Номер модуля (тип модуля)", "", "999;1;0", "от 1 до 255", field_rule::Number_board,
           "Неверное значение номера модуля.", three_digits, ZR57_ACCESS(Number_board)),
    check("Enable_measur_freq", "CheckBox_Enable_measur_freq", "Функция измерения частоты", measuring, ZR57_ACCESS(Enable_measur_freq)),
    list("Front_activ", "ComboBox_Front_activ", "Активный фронт импульсов", measuring, edges, ZR57_ACCESS(Front_activ)),
    number("Time_measur", "MaskEdit_Time_measur", "Период измерения частоты (сек)", measuring, "99.9;1;0", "от 0.5 до 99.5",
           field_rule::Half_seconds, "Неверное значение времени измерения частоты.", half_seconds,
           ZR57_ACCESS(Time_measur)),
    number("Time_out_stop", "MaskEdit_Time_out_stop", "Тайм-аут обнаружения останова (периодов измерения)", measuring, "999;1;0",
           "от 1 до 255", field_rule::Time_out_stop, "Неверное значение тайм-аута обнаружения останова.", periods,
           ZR57_ACCESS(Time_out_stop)),
    list("Format_out", "ComboBox_Format_out", "Формат вывода значения частоты", measuring, frequency_formats, ZR57_ACCESS(Format_out)),
    pattern("LED_Stop", "Edit_LED_Stop", "Сообщение об останове", measuring, ZR57_ACCESS(LED_Stop)),
    {"Freq", "Измеренная частота ", measuring, "MaskEdit_Freq_out", Field_kind::Read_only, "99999;1;0", nullptr, nullptr, nullptr, {},
     five_digits, ZR57_ACCESS(Freq)},
    check("CAN_Enable", "CheckBox_CAN_Enable", "Принимать данные по CAN интерфейсу", can, ZR57_ACCESS(CAN_Enable)),
    list("CAN_speed", "ComboBox_CAN_speed", "Скорость обмена (кбит/с)", can, can_speeds, ZR57_ACCESS(CAN_speed)),
    number("CAN_Code_modul", "MaskEdit_CAN_Code_modul", "Код модуля передатчика", can, "999;1;0", "от 0 до 255", field_rule::CAN_byte,
           "Неверное значение кода передатчика на шине CAN.", three_digits, ZR57_ACCESS(CAN_Code_modul)),
    number("CAN_Number_modul", "MaskEdit_CAN_Number_modul", "Номер модуля передатчика", can, "99999;1;0", "от 0 до 65535",
           field_rule::CAN_Number_modul, "Неверное значение номера передатчика на шине CAN.", five_digits,
           ZR57_ACCESS(CAN_Number_modul)),
    number("CAN_Data_code", "MaskEdit_CAN_Data_code", "Код данных", can, "999;1;0", "от 0 до 255", field_rule::CAN_byte,
           "Неверное значение кода данных CAN сообщения.", three_digits, ZR57_ACCESS(CAN_Data_code)),
    number("CAN_byte_offset", "MaskEdit_CAN_byte_offset", "Смещение в сообщение (байт)", can, "9;1;0", "от 0 до 6", field_rule::CAN_byte_offset,
           "Неверное значение смещения данных в CAN сообщении.", one_digit, ZR57_ACCESS(CAN_byte_offset)),
    list("CAN_Data_type", "ComboBox_CAN_Data_type", "Тип данных", can, data_types, ZR57_ACCESS(CAN_Data_type)),
    list("CAN_Data_format", "ComboBox_CAN_Data_format", "Формат вывода данных", can, data_formats, ZR57_ACCESS(CAN_Data_format)),
}};

#undef ZR57_ACCESS

template <std::size_t N>
std::array<const Field_desc *, N> by_names(const std::array<const char *, N> &names)
{
    std::array<const Field_desc *, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = find_field(QString::fromLatin1(names[i]));
    return out;
}

const std::array<const Field_desc *, 26> as_shown = by_names<26>({{
    "Number_board",
    "LED_Start", "Time_start", "LED_Wait", "Enable_out_error", "Time_out_interf", "LED_Err", "LED_bright",
    "RS485_adres", "RS485_rate", "RS485_set_param",
    "Enable_measur_freq", "Front_activ", "Time_measur", "Time_out_stop", "Format_out", "LED_Stop", "Freq",
    "CAN_Enable", "CAN_speed", "CAN_Code_modul", "CAN_Number_modul", "CAN_Data_code", "CAN_byte_offset",
    "CAN_Data_type", "CAN_Data_format",
}});

// The window's reading order; the pattern codes and the frequency are not read.
const std::array<const Field_desc *, 21> as_read = by_names<21>({{
    "RS485_set_param", "Time_out_interf", "Time_start", "Enable_out_error", "LED_bright", "RS485_adres",
    "RS485_rate", "Number_board", "Enable_measur_freq", "Front_activ", "Time_measur", "Time_out_stop",
    "Format_out", "CAN_Enable", "CAN_speed", "CAN_Code_modul", "CAN_Number_modul", "CAN_Data_code",
    "CAN_byte_offset", "CAN_Data_type", "CAN_Data_format",
}});

QString fitted(const Field_desc &field, std::uint32_t value)
{
    return fit_to_mask(EditMask::parse(QString::fromLatin1(field.mask)),
                       QString::fromStdString(field.program_text(value)));
}

} // namespace

QStringList Field_desc::item_texts() const
{
    QStringList texts;
    for (const char *item : items)
        texts << QString::fromUtf8(item);
    return texts;
}

std::span<const Field_desc> field_table()
{
    return table;
}

std::span<const Field_desc *const> fields_as_shown()
{
    return as_shown;
}

std::span<const Field_desc *const> fields_as_read()
{
    return as_read;
}

const Field_desc *find_field(QStringView name)
{
    for (const Field_desc &f : table)
        if (name == QLatin1StringView(f.name))
            return &f;
    return nullptr;
}

QString check_text(bool ticked)
{
    return ticked ? QStringLiteral("да") : QStringLiteral("нет");
}

QString shown_text(const Field_desc &field, const Settings_struct &record)
{
    const std::uint32_t value = field.get(record);
    switch (field.kind) {
    case Field_kind::Number:
    case Field_kind::Read_only:
        return fitted(field, value);
    case Field_kind::Check:
        return check_text(value != 0);
    case Field_kind::List:
        return value < field.items.size() ? QString::fromUtf8(field.items[value]) : QString();
    case Field_kind::Pattern:
        return QString::fromStdString(pattern_code_text(value)).toUpper();
    }
    return {};
}

std::optional<std::uint32_t> read_back(const Field_desc &field, const QString &shown)
{
    switch (field.kind) {
    case Field_kind::Number:
        return read_field(*field.rule, shown.toStdString());
    case Field_kind::Check:
        return shown == check_text(true) ? 1u : 0u;
    case Field_kind::List: {
        const qsizetype index = field.item_texts().indexOf(shown);
        return index < 0 ? 255u : static_cast<std::uint32_t>(index);
    }
    case Field_kind::Pattern:
        return pattern_code_from_text(shown.toStdU32String());
    case Field_kind::Read_only:
        return std::nullopt;
    }
    return std::nullopt;
}

bool shown_exactly(const Field_desc &field, const Settings_struct &record)
{
    if (field.kind == Field_kind::Read_only)
        return true;
    return read_back(field, shown_text(field, record)) == field.get(record);
}

const Field_desc *first_field_not_shown_exactly(const Settings_struct &record)
{
    const auto fields = fields_as_read();
    const auto found = std::find_if(fields.begin(), fields.end(),
                                    [&record](const Field_desc *field) { return !shown_exactly(*field, record); });
    return found == fields.end() ? nullptr : *found;
}
