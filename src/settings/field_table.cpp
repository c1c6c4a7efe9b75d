/*
 * Describes the fields of the settings record in one constant table and converts their values to
 * shown text and back. The entries are written in record order; the compiler then counts their
 * places in the image, checks them against the record and derives the window order and the reading
 * lists as arrays of pointers into that table. At run time shown_text fetches a value through the
 * entry's accessor and formats it by kind, read_back reverses this, and shown_exactly compares the
 * two to find values that the window cannot represent.
 */
#include "settings/field_table.h"

#include "settings/edit_mask.h"
#include "settings/number_text.h"
#include "settings/pattern_code.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <iterator>
#include <string_view>
#include <type_traits>

namespace {

// Taking the member pointer as a template argument gives each field its own plain function, whose
// address can stand in a constant table. Whatever the member's type, the value travels as 32 bits,
// so callers need not know the width.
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

// These adapters give the formatters the one signature that program_text needs. The first three
// narrow to a byte because their formatters take the stored byte, before adding 1 or scaling it.
std::string half_seconds(std::uint32_t v) { return half_seconds_text(static_cast<std::uint8_t>(v)); }
std::string pause(std::uint32_t v) { return pause_text(static_cast<std::uint8_t>(v)); }
std::string periods(std::uint32_t v) { return stop_periods_text(static_cast<std::uint8_t>(v)); }
std::string one_digit(std::uint32_t v) { return format_unsigned(v, 1); }
std::string three_digits(std::uint32_t v) { return format_unsigned(v, 3); }
std::string five_digits(std::uint32_t v) { return format_unsigned(v, 5); }

// In this and the following lists the position of a text is the value stored in the record:
// rs485_rates[1] means that a stored 1 stands for 9600. Reordering or inserting texts changes the
// meaning of existing records. QT_TRANSLATE_NOOP only marks a text for translation; the array
// keeps the source text, and field_text looks up the translation at run time.
constexpr const char *brightness[] = {QT_TRANSLATE_NOOP("fields", "Мин."), "1", "2", "3", "4", "5", "6", "7",
                                      QT_TRANSLATE_NOOP("fields", "Макс.")};
constexpr const char *rs485_rates[] = {"4800", "9600", "19200", "38400"};
constexpr const char *edges[] = {QT_TRANSLATE_NOOP("fields", "Передний"), QT_TRANSLATE_NOOP("fields", "Задний")};
constexpr const char *frequency_formats[] = {QT_TRANSLATE_NOOP("fields", "Об/мин"),
                                             QT_TRANSLATE_NOOP("fields", "тОб/мин")};
constexpr const char *can_speeds[] = {"1000", "500", "250", "200", "125", "100", "40"};
constexpr const char *data_types[] = {"unsigned int", "signed int", QT_TRANSLATE_NOOP("fields", "float 3 байта"),
                                      QT_TRANSLATE_NOOP("fields", "float 4 байта")};
constexpr const char *data_formats[] = {"####", "###.#", "##.##", "#.###"};

// The captions also serve as keys: add_rows and fields_of_group match a field to its group by
// comparing this source text. The entries and the groups array therefore share these constants,
// and a translated caption would not match.
constexpr const char *indicator = QT_TRANSLATE_NOOP("fields", "Параметры индикатора");
constexpr const char *rs485 = QT_TRANSLATE_NOOP("fields", "Интерфейс RS-485");
constexpr const char *measuring = QT_TRANSLATE_NOOP("fields", "Измерение частоты");
constexpr const char *can = QT_TRANSLATE_NOOP("fields", "Интерфейс CAN2.0B");

// The record field's accessors, its place and its size.
#define ZR57_ACCESS(member)                                                                                   \
    .get = &get_field<&Settings_struct::member>, .set = &set_field<&Settings_struct::member>,                 \
    .record_offset = offsetof(Settings_struct, member), .record_size = sizeof(Settings_struct::member)

constexpr Field_kind Number = Field_kind::Number;
constexpr Field_kind Check = Field_kind::Check;
constexpr Field_kind List = Field_kind::List;
constexpr Field_kind Pattern = Field_kind::Pattern;

// In the order of the record; where each lies in the image is counted below.
constexpr auto entries = std::to_array<Field_desc>({
    {.name = "RS485_set_param", .label = QT_TRANSLATE_NOOP("fields", "Разрешить изменение парметров по интерф. RS485"),
     .group = rs485, .row = 2, .control = "CheckBox_RS485_set_param", .kind = Check, ZR57_ACCESS(RS485_set_param),
     .label_name = "Label1", .two_lines = true},
    {.name = "LED_Start", .label = QT_TRANSLATE_NOOP("fields", "Состояние индикатора после включения питания"),
     .group = indicator, .row = 0,
     .control = "Edit_LED_Start", .kind = Pattern, ZR57_ACCESS(LED_Start), .label_name = "Label2",
     .two_lines = true, .button = "Button_Set_LED_Start",
     .editor_title = QT_TRANSLATE_NOOP("TForm1", "Настройка состояния индикатора после включения питания")},
    {.name = "LED_Wait",
     .label = QT_TRANSLATE_NOOP("fields", "Сост. индикатора при ожид. первых данных с интерф. связи"),
     .group = indicator, .row = 2,
     .control = "Edit_LED_Wait", .kind = Pattern, ZR57_ACCESS(LED_Wait), .label_name = "Label3",
     .two_lines = true, .button = "Button_Set_LED_Wait",
     .editor_title = QT_TRANSLATE_NOOP("TForm1", "Настройка состояния индикатора при ожидании данных с интерф. связи после вкл. питания"),
     .line_after = "Bevel2"},
    {.name = "LED_Err", .label = QT_TRANSLATE_NOOP("fields", "Сост. индикат. при отс. данных с интерф. связи"),
     .group = indicator, .row = 5,
     .control = "Edit_LED_Err", .kind = Pattern, ZR57_ACCESS(LED_Err), .label_name = "Label4",
     .two_lines = true, .button = "Button__Set_LED_Err",
     .editor_title = QT_TRANSLATE_NOOP("TForm1", "Настройка состояния индикатора при длительном отсутствии данных с интерф. связи"),
     .line_after = "Bevel3"},
    {.name = "Time_out_interf",
     .label = QT_TRANSLATE_NOOP("fields", "Тайм-аут отсутствия данных с интерфейсов связи (сек.)"), .group = indicator,
     .row = 4, .control = "MaskEdit_Time_out_interf", .kind = Number, .mask = "99.9;1;0",
     .hint = QT_TRANSLATE_NOOP("fields", "от 0.5 до 99.5"), .rule = &field_rule::Half_seconds,
     .message = QT_TRANSLATE_NOOP("fields", "Неверное значение времени ожидания информации с интерфейсов управления."),
     .program_text = half_seconds, ZR57_ACCESS(Time_out_interf), .label_name = "Label5", .two_lines = true},
    {.name = "Time_start", .label = QT_TRANSLATE_NOOP("fields", "Длительность паузы после включения питания (сек.)"),
     .group = indicator, .row = 1, .control = "MaskEdit_Time_start", .kind = Number, .mask = "9.99;1;0",
     .hint = QT_TRANSLATE_NOOP("fields", "от 0.00 до 8.30"), .rule = &field_rule::Time_start,
     .message = QT_TRANSLATE_NOOP("fields", "Неверное значение длительности паузы после включения питания."),
     .program_text = pause, ZR57_ACCESS(Time_start), .label_name = "Label6", .two_lines = true, .line_after = "Bevel1"},
    {.name = "Enable_out_error",
     .label = QT_TRANSLATE_NOOP("fields", "Разрешить отображ. сообщения об отсутсвии данных с интерф. связи"),
     .group = indicator, .row = 3, .control = "CheckBox_Enable_out_error", .kind = Check, ZR57_ACCESS(Enable_out_error),
     .label_name = "Label7", .two_lines = true},
    {.name = "LED_bright", .label = QT_TRANSLATE_NOOP("fields", "Яркость свечения индикатора"), .group = indicator,
     .row = 6, .control = "ComboBox_LED_bright", .kind = List, .items = brightness, ZR57_ACCESS(LED_bright),
     .label_name = "Label8"},
    {.name = "RS485_adres", .label = QT_TRANSLATE_NOOP("fields", "Адрес модуля ЖР57 (1 - 247)"), .group = rs485,
     .row = 0, .control = "MaskEdit_RS485_adres", .kind = Number, .mask = "999;1;0",
     .hint = QT_TRANSLATE_NOOP("fields", "от 1 до 247"), .rule = &field_rule::RS485_adres,
     .message = QT_TRANSLATE_NOOP("fields", "Неверное значение адреса ЖР57 для интерфейса RS485."),
     .program_text = three_digits, ZR57_ACCESS(RS485_adres), .label_name = "Label11"},
    {.name = "RS485_rate", .label = QT_TRANSLATE_NOOP("fields", "Скорость обмена (бит/с)"), .group = rs485, .row = 1,
     .control = "ComboBox_RS485_rate", .kind = List, .items = rs485_rates, ZR57_ACCESS(RS485_rate),
     .label_name = "Label12", .arial = true},
    {.name = "Number_board", .label = QT_TRANSLATE_NOOP("fields", "Номер модуля (тип модуля)"), .group = "", .row = 0,
     .control = "MaskEdit_Number_board", .kind = Number, .mask = "999;1;0",
     .hint = QT_TRANSLATE_NOOP("fields", "от 1 до 255"), .rule = &field_rule::Number_board,
     .message = QT_TRANSLATE_NOOP("fields", "Неверное значение номера модуля."), .program_text = three_digits,
     ZR57_ACCESS(Number_board), .label_name = "Label10", .two_lines = true},
    {.name = "Enable_measur_freq", .label = QT_TRANSLATE_NOOP("fields", "Функция измерения частоты"),
     .group = measuring, .row = 0,
     .control = "CheckBox_Enable_measur_freq", .kind = Check, ZR57_ACCESS(Enable_measur_freq), .label_name = "Label13"},
    {.name = "Front_activ", .label = QT_TRANSLATE_NOOP("fields", "Активный фронт импульсов"), .group = measuring,
     .row = 1, .control = "ComboBox_Front_activ", .kind = List, .items = edges, ZR57_ACCESS(Front_activ),
     .label_name = "Label14"},
    {.name = "Time_measur", .label = QT_TRANSLATE_NOOP("fields", "Период измерения частоты (сек)"), .group = measuring,
     .row = 2, .control = "MaskEdit_Time_measur", .kind = Number, .mask = "99.9;1;0",
     .hint = QT_TRANSLATE_NOOP("fields", "от 0.5 до 99.5"), .rule = &field_rule::Half_seconds,
     .message = QT_TRANSLATE_NOOP("fields", "Неверное значение времени измерения частоты."),
     .program_text = half_seconds, ZR57_ACCESS(Time_measur), .label_name = "Label15"},
    {.name = "Time_out_stop",
     .label = QT_TRANSLATE_NOOP("fields", "Тайм-аут обнаружения останова (периодов измерения)"), .group = measuring,
     .row = 3, .control = "MaskEdit_Time_out_stop", .kind = Number, .mask = "999;1;0",
     .hint = QT_TRANSLATE_NOOP("fields", "от 1 до 255"), .rule = &field_rule::Time_out_stop,
     .message = QT_TRANSLATE_NOOP("fields", "Неверное значение тайм-аута обнаружения останова."),
     .program_text = periods, ZR57_ACCESS(Time_out_stop), .label_name = "Label16", .two_lines = true},
    {.name = "Format_out", .label = QT_TRANSLATE_NOOP("fields", "Формат вывода значения частоты"), .group = measuring,
     .row = 4, .control = "ComboBox_Format_out", .kind = List, .items = frequency_formats, ZR57_ACCESS(Format_out),
     .label_name = "Label17"},
    {.name = "LED_Stop", .label = QT_TRANSLATE_NOOP("fields", "Сообщение об останове"), .group = measuring, .row = 5,
     .control = "Edit_LED_Stop", .kind = Pattern, ZR57_ACCESS(LED_Stop), .label_name = "Label18",
     .button = "Button__Set_LED_Stop",
     .editor_title = QT_TRANSLATE_NOOP("TForm1", "Настройка состояния индикатора при останове в режиме измерения частоты"),
     .line_after = "Bevel4"},
    {.name = "Freq", .label = QT_TRANSLATE_NOOP("fields", "Измеренная частота "), .group = measuring, .row = 6,
     .control = "MaskEdit_Freq_out", .kind = Field_kind::Read_only, .mask = "99999;1;0", .program_text = five_digits,
     ZR57_ACCESS(Freq), .label_name = "Label19"},
    {.name = "CAN_Enable", .label = QT_TRANSLATE_NOOP("fields", "Принимать данные по CAN интерфейсу"), .group = can,
     .row = 0, .control = "CheckBox_CAN_Enable", .kind = Check, ZR57_ACCESS(CAN_Enable), .label_name = "Label27"},
    {.name = "CAN_speed", .label = QT_TRANSLATE_NOOP("fields", "Скорость обмена (кбит/с)"), .group = can, .row = 1,
     .control = "ComboBox_CAN_speed", .kind = List, .items = can_speeds, ZR57_ACCESS(CAN_speed),
     .label_name = "Label20", .arial = true},
    {.name = "CAN_Code_modul", .label = QT_TRANSLATE_NOOP("fields", "Код модуля передатчика"), .group = can, .row = 2,
     .control = "MaskEdit_CAN_Code_modul", .kind = Number, .mask = "999;1;0",
     .hint = QT_TRANSLATE_NOOP("fields", "от 0 до 255"), .rule = &field_rule::CAN_byte,
     .message = QT_TRANSLATE_NOOP("fields", "Неверное значение кода передатчика на шине CAN."),
     .program_text = three_digits, ZR57_ACCESS(CAN_Code_modul), .label_name = "Label21"},
    {.name = "CAN_Number_modul", .label = QT_TRANSLATE_NOOP("fields", "Номер модуля передатчика"), .group = can,
     .row = 3, .control = "MaskEdit_CAN_Number_modul", .kind = Number, .mask = "99999;1;0",
     .hint = QT_TRANSLATE_NOOP("fields", "от 0 до 65535"), .rule = &field_rule::CAN_Number_modul,
     .message = QT_TRANSLATE_NOOP("fields", "Неверное значение номера передатчика на шине CAN."),
     .program_text = five_digits, ZR57_ACCESS(CAN_Number_modul), .label_name = "Label22"},
    {.name = "CAN_Data_code", .label = QT_TRANSLATE_NOOP("fields", "Код данных"), .group = can, .row = 4,
     .control = "MaskEdit_CAN_Data_code", .kind = Number, .mask = "999;1;0",
     .hint = QT_TRANSLATE_NOOP("fields", "от 0 до 255"), .rule = &field_rule::CAN_byte,
     .message = QT_TRANSLATE_NOOP("fields", "Неверное значение кода данных CAN сообщения."),
     .program_text = three_digits, ZR57_ACCESS(CAN_Data_code), .label_name = "Label23"},
    {.name = "CAN_byte_offset", .label = QT_TRANSLATE_NOOP("fields", "Смещение в сообщение (байт)"), .group = can,
     .row = 5, .control = "MaskEdit_CAN_byte_offset", .kind = Number, .mask = "9;1;0",
     .hint = QT_TRANSLATE_NOOP("fields", "от 0 до 6"), .rule = &field_rule::CAN_byte_offset,
     .message = QT_TRANSLATE_NOOP("fields", "Неверное значение смещения данных в CAN сообщении."),
     .program_text = one_digit, ZR57_ACCESS(CAN_byte_offset), .label_name = "Label24"},
    {.name = "CAN_Data_type", .label = QT_TRANSLATE_NOOP("fields", "Тип данных"), .group = can, .row = 6,
     .control = "ComboBox_CAN_Data_type", .kind = List, .items = data_types, ZR57_ACCESS(CAN_Data_type),
     .label_name = "Label25", .arial = true},
    {.name = "CAN_Data_format", .label = QT_TRANSLATE_NOOP("fields", "Формат вывода данных"), .group = can, .row = 7,
     .control = "ComboBox_CAN_Data_format", .kind = List, .items = data_formats, ZR57_ACCESS(CAN_Data_format),
     .label_name = "Label26", .arial = true},
});

#undef ZR57_ACCESS

// The table: the entries with their places in the parameter image, each
// field right after the one before it.
constexpr auto table = [] {
    // Works on a copy, because the entries are constant and their image form and offset are filled
    // in here. The lambda runs during compilation, so the finished table is itself a constant.
    auto fields = entries;
    std::size_t offset = 0;
    for (Field_desc &field : fields) {
        // The form follows from the size of the record's member, so changing a member's type also
        // moves the fields after it in the image. The size check below then fails unless another
        // change makes up for the difference.
        field.image_form = field.record_size == 1         ? Image_form::Byte
                           : field.kind == Field_kind::Pattern ? Image_form::Code
                                                               : Image_form::Word;
        // The offset is the sum of the sizes of the fields before it, so the image has no padding,
        // whereas record_offset includes any the compiler puts into the struct. The form must be
        // set before image_size is asked for it.
        field.image_offset = offset;
        offset += image_size(field.image_form);
    }
    return fields;
}();

// The number of members of an aggregate: the most values it can be
// initialised with.
struct Any_value {
    template <class T>
    constexpr operator T() const noexcept // implicit: it stands for a value of any member
    {
        return T{};
    }
};

// Adds one Any_value at a time until the braces no longer accept another. For a struct of two
// members, one and two values compile and three do not, so the answer is 2. An array member would
// count once per element, since its elements are initialised one by one, and the comparison with
// the table size would then no longer hold.
template <class Aggregate, class... Values>
constexpr std::size_t member_count()
{
    if constexpr (requires { Aggregate{Values{}..., Any_value{}}; })
        return member_count<Aggregate, Values..., Any_value>();
    else
        return sizeof...(Values);
}

// Where the field of that name begins in the image.
constexpr std::size_t image_offset_of(std::string_view name)
{
    // The name is compared as a string_view, so the characters count and not the pointers.
    const auto *const found = std::ranges::find_if(table, [name](const Field_desc &f) { return name == f.name; });
    if (found == table.end())
        throw "no such field"; // not a constant: the table does not compile
    return found->image_offset;
}

// Every member of the record is in the table once, in the record's order,
// and the image they make is the record's image.
static_assert(table.size() == member_count<Settings_struct>());
// Looks for a neighbour pair whose first offset is not below the second; finding none proves that
// the offsets strictly rise. No member can then appear twice, and since the number of entries
// equals the number of members, none is left out either.
static_assert(std::ranges::adjacent_find(table, std::greater_equal{}, &Field_desc::record_offset) == table.end());
// The end of the last field must be the end of the image, which catches a field whose form has the
// wrong size even when the order is right.
static_assert(table.back().image_offset + image_size(table.back().image_form) == Settings_buf_size);
// The named offsets in image_offset are defined apart from this table. These checks stop the build
// when an entry is moved or resized so that a name would point at another field's bytes.
static_assert(image_offset_of("LED_Start") == image_offset::LED_Start);
static_assert(image_offset_of("LED_Wait") == image_offset::LED_Wait);
static_assert(image_offset_of("LED_Err") == image_offset::LED_Err);
static_assert(image_offset_of("LED_Stop") == image_offset::LED_Stop);
static_assert(image_offset_of("Freq") == image_offset::Freq);
static_assert(image_offset_of("CAN_Number_modul") == image_offset::CAN_Number_modul);

// The groups of the window, each column from top to bottom; the window's
// left column gives «Параметры индикатора» three times the height of
// «Интерфейс RS-485».
constexpr std::array<Field_group, 4> groups{{
    {"GroupBox4", indicator, 0, 3},
    {"GroupBox2", rs485, 0, 1},
    {"GroupBox1", measuring, 1, 1},
    {"GroupBox3", can, 1, 1},
}};

// The window's order: the strip above the groups, then each group row by
// row. Every field has its row, and no two fields of a group share one.
constexpr auto as_shown = [] {
    // Holds pointers and not copies, so a field reached through any of the lists is the same
    // object as in the table.
    std::array<const Field_desc *, table.size()> order{};
    std::size_t next = 0;
    auto add_rows = [&order, &next](std::string_view caption) {
        // Rows are tried from 0 upwards and the first number without a field ends the group, so
        // row numbers must run without a gap. In the RS-485 group this gives RS485_adres,
        // RS485_rate, RS485_set_param, although the record puts RS485_set_param first.
        for (int row = 0;; ++row) {
            const auto in_row = [caption, row](const Field_desc &f) { return caption == f.group && row == f.row; };
            const auto *const found = std::ranges::find_if(table, in_row);
            if (found == table.end())
                break;
            // find_if returns only the first match, so a second field with the same row would be
            // passed over. Throwing here stops the compilation at the actual cause.
            if (std::ranges::count_if(table, in_row) != 1)
                throw "two fields in one row";
            order.at(next++) = found;
        }
    };
    // The empty caption belongs to no entry of groups, so its fields, here Number_board, need a
    // call of their own, and it comes first because the strip lies above the groups.
    add_rows("");
    for (const Field_group &group : groups)
        add_rows(group.caption);
    // Catches what the loop passes over silently: a field behind a gap in the row numbers, or one
    // whose caption is not among the groups.
    if (next != order.size())
        throw "a field without its row";
    return order;
}();

// The fields of the table that `take` takes, in the table's order.
template <std::size_t N>
constexpr auto fields_where(bool (*take)(const Field_desc &))
{
    // The array's size must be known before it is filled, so the caller counts with the same test
    // first and passes the result as N.
    std::array<const Field_desc *, N> fields{};
    std::size_t next = 0;
    for (const Field_desc &field : table)
        if (take(field))
            fields.at(next++) = &field;
    // With a count that is too high, the unused places would stay null pointers and users of the
    // list would dereference them. One that is too low already fails in at().
    if (next != N)
        throw "miscounted";
    return fields;
}

// Patterns are left out of the reading steps; read-only fields stay in, so the list keeps their
// place in the sequence.
constexpr bool is_step(const Field_desc &field)
{
    return field.kind != Field_kind::Pattern;
}

// Leaves out read-only fields as well, because read_back has no value to give for them.
constexpr bool is_read(const Field_desc &field)
{
    return is_step(field) && field.kind != Field_kind::Read_only;
}

// Of the 26 entries, 4 are patterns, which leaves 22 steps; without the read-only Freq, 21 fields
// are read.
constexpr auto steps = fields_where<static_cast<std::size_t>(std::ranges::count_if(table, is_step))>(is_step);
constexpr auto as_read = fields_where<static_cast<std::size_t>(std::ranges::count_if(table, is_read))>(is_read);

// Needs both a mask and a program_text, which the Number and Read_only entries have. A stored
// half-second count of 9 becomes (9 + 1) * 5 = 50, then " 5.0", and the mask "99.9" shows "05.0".
// Characters dropped by the mask are not reported here; shown_exactly finds such values by reading
// the text back.
QString fitted(const Field_desc &field, std::uint32_t value)
{
    return fit_to_mask(EditMask::parse(QString::fromLatin1(field.mask)),
                       QString::fromStdString(field.program_text(value)));
}

} // namespace

// A null text gives an empty string. The context must be the one given in QT_TRANSLATE_NOOP, so
// this suits labels, hints, messages, captions and list items, but not editor_title, which is
// marked under "TForm1".
QString field_text(const char *text)
{
    return text ? QCoreApplication::translate("fields", text) : QString();
}

// Translated texts for display. They keep the order of items, so an index into this list is still
// the stored value.
QStringList Field_desc::shown_items() const
{
    QStringList texts;
    for (const char *item : items)
        texts << field_text(item);
    return texts;
}

// Untranslated texts, the form that shown_text returns and read_back searches. Using shown_items
// there would make the result depend on the loaded translation.
QStringList Field_desc::item_texts() const
{
    QStringList texts;
    for (const char *item : items)
        texts << QString::fromUtf8(item);
    return texts;
}

// This and the following spans refer to constants that live as long as the program, so callers may
// keep the spans and the field pointers in them.
std::span<const Field_desc> field_table()
{
    return table;
}

std::span<const Field_desc *const> fields_as_shown()
{
    return as_shown;
}

// The order is that of the table, and so of the record, not that of the window.
std::span<const Field_desc *const> fields_as_read()
{
    return as_read;
}

std::span<const Field_desc *const> reading_steps()
{
    return steps;
}

std::span<const Field_group> field_groups()
{
    return groups;
}

// Filters the window order, so the fields come out row by row. The caption is the untranslated
// source text and must not be null, since strcmp reads it; an unknown caption gives an empty list,
// and "" gives the strip above the groups.
std::vector<const Field_desc *> fields_of_group(const char *caption)
{
    std::vector<const Field_desc *> fields;
    std::copy_if(as_shown.begin(), as_shown.end(), std::back_inserter(fields),
                 [caption](const Field_desc *field) { return std::strcmp(field->group, caption) == 0; });
    return fields;
}

// The match is exact, including upper and lower case, on the entry's own name and not on its label
// or control. An unknown name gives null, which callers must check for.
const Field_desc *find_field(QStringView name)
{
    for (const Field_desc &f : table)
        if (name == QLatin1StringView(f.name))
            return &f;
    return nullptr;
}

// read_back compares with these same words, so they are deliberately kept out of translation;
// changing them here changes both directions together.
QString check_text(bool ticked)
{
    return ticked ? QStringLiteral("да") : QStringLiteral("нет");
}

QString shown_text(const Field_desc &field, const Settings_struct &record)
{
    // The accessor widens the member without checking it, so the cases below must cope with values
    // outside a field's valid range, such as those of a record loaded from elsewhere.
    const std::uint32_t value = field.get(record);
    switch (field.kind) {
    case Field_kind::Number:
    case Field_kind::Read_only:
        return fitted(field, value);
    case Field_kind::Check:
        // Any nonzero value shows as ticked, so a stored 2 reads back as 1 and does not count as
        // shown exactly.
        return check_text(value != 0);
    case Field_kind::List:
        // A value past the end of the list shows as empty text, like a list with nothing chosen.
        // For RS485_rate, which has four items, that starts at 4.
        return value < field.items.size() ? QString::fromUtf8(field.items[value]) : QString();
    case Field_kind::Pattern:
        return QString::fromStdString(pattern_code_text(value)).toUpper();
    }
    // Reached only by a kind that has no case above; a new Field_kind needs a case both here and
    // in read_back.
    return {};
}

// Takes the text in the form shown_text gives, and returns the value to store, with any bias
// already removed. Nothing is returned for a number that breaks its rule, whereas check boxes and
// lists give a value for every text.
std::optional<std::uint32_t> read_back(const Field_desc &field, const QString &shown)
{
    switch (field.kind) {
    case Field_kind::Number:
        // Each Number entry must have a rule, as it is dereferenced without a test.
        return read_field(*field.rule, shown.toStdString());
    case Field_kind::Check:
        // Any text other than the ticked word counts as not ticked, including an empty one.
        return shown == check_text(true) ? 1u : 0u;
    case Field_kind::List: {
        const qsizetype index = field.item_texts().indexOf(shown);
        // A text that is not in the list, the empty one included, gives 255, the low byte of -1. A
        // stored 255 in a list field therefore survives the round trip, while an RS485_rate of 4
        // shows as empty, returns as 255 and is reported as not shown exactly.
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
    // read_back gives nothing for a read-only field, so without this exit the comparison would
    // fail for every record.
    if (field.kind == Field_kind::Read_only)
        return true;
    // An empty optional equals no value, so a number out of range counts as not shown. A
    // Time_out_interf of 199 stands for 100.0 s; the mask "99.9" cuts this to "10.0", which reads
    // back as 19, so the field is reported.
    return read_back(field, shown_text(field, record)) == field.get(record);
}

// Goes through the fields in record order and stops at the first mismatch; null means that all of
// them survive the round trip. Patterns are not among the fields read, so a record can pass here
// without its patterns having been checked.
const Field_desc *first_field_not_shown_exactly(const Settings_struct &record)
{
    const auto fields = fields_as_read();
    const auto found = std::find_if(fields.begin(), fields.end(),
                                    [&record](const Field_desc *field) { return !shown_exactly(*field, record); });
    return found == fields.end() ? nullptr : *found;
}
