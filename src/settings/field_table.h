// The 26 fields of the settings record, one entry each, in the order of the
// record: where each lies in the parameter image, and how the settings
// window presents it: the window's label, its group and row, the kind of
// control, and how a stored value is shown there and how a shown text is
// read back; also what the window builds for each (the object names of its
// label, control, button and separator). No widgets: the record's image
// (settings_record.h) is packed and unpacked by this table, the window
// builds its rows from it, and the command line prints and reads the fields
// through it. The record's own declaration and the window's members are
// held to it when they are compiled and made.
#pragma once

#include "settings/field_rules.h"
#include "settings/settings_record.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

enum class Field_kind {
    Number,    // masked field with a rule and a message; read back by the window
    Check,     // check box: ticked or not
    List,      // drop-down list: the index of the selected item
    Pattern,   // read-only field with eight hexadecimal digits, set by the pattern editor
    Read_only, // masked field the window only shows (the measured frequency)
};

// A text of the table (a label, item, hint, message or group caption) in the
// language in use; empty for null. The table keeps its texts in Russian,
// marked for translation in the context "fields".
QString field_text(const char *text);

// How a field is kept in the parameter image: one byte; a pattern code in
// four bytes, most significant first; one of the two 32-bit numbers in two
// bytes, least significant first (its low 16 bits).
enum class Image_form { Byte, Code, Word };

struct Field_desc {
    const char *name;    // the record field, e.g. "Number_board"
    const char *label;   // the window's label, exactly as shown (UTF-8)
    const char *group;   // the caption of its group; "" for the strip above the groups
    int row;             // its row in the group, from 0 at the top (in the strip, from the left)
    const char *control; // the window's control that shows it, e.g. "MaskEdit_Number_board"
    Field_kind kind;
    const char *mask = nullptr;        // Number, Read_only: the edit mask, e.g. "999;1;0"
    const char *hint = nullptr;        // Number: the field's tooltip, e.g. "от 1 до 255"
    const Field_rule *rule = nullptr;  // Number
    const char *message = nullptr;     // Number: the window's message for an invalid value
    std::span<const char *const> items{}; // List: the items in order
    // The text the window gives the masked field before it fits it to the
    // mask, e.g. "%3u" of the value; Number and Read_only.
    std::string (*program_text)(std::uint32_t stored) = nullptr;
    std::uint32_t (*get)(const Settings_struct &record) = nullptr;
    void (*set)(Settings_struct &record, std::uint32_t value) = nullptr;
    // The member's place in the record and its size, in bytes; the table
    // is checked against them when it is compiled.
    std::size_t record_offset = 0;
    std::size_t record_size = 0;

    // What the window builds for the field's row.
    const char *label_name = nullptr; // its label, e.g. "Label10"
    bool two_lines = false;           // the label wraps its words onto two lines
    bool arial = false;               // List: the items in 13-pixel Arial rather than the window's face
    const char *button = nullptr;     // Pattern: the "Настроить" button that opens the pattern editor
    // Pattern: the pattern editor's title while it edits this pattern, in
    // the editor's translation context
    const char *editor_title = nullptr;
    const char *line_after = nullptr; // the separator below the row, e.g. "Bevel1"; none when null

    // Where the field lies in the parameter image: counted by the table from
    // the fields before it, not given.
    std::size_t image_offset = 0;
    Image_form image_form = Image_form::Byte;

    QString label_text() const { return QString::fromUtf8(label); }
    QStringList item_texts() const;
    // The label and the items in the language in use, as the window shows
    // them (the texts above are the table's own, in Russian).
    QString shown_label() const { return field_text(label); }
    QStringList shown_items() const;
};

// The fields in the order of the record (and of the parameter image).
std::span<const Field_desc> field_table();

// The bytes of the parameter image a form takes.
constexpr std::size_t image_size(Image_form form)
{
    return form == Image_form::Code ? 4 : form == Image_form::Word ? 2 : 1;
}

// A framed group of the window's rows.
struct Field_group {
    const char *name;    // the window's group box, e.g. "GroupBox4"
    const char *caption; // as Field_desc::group has it
    int column;          // 0 the left column, 1 the right one
    int stretch;         // its share of its column's height
};

// The groups in the order the window shows them (fields_as_shown), each
// column from top to bottom.
std::span<const Field_group> field_groups();

// The fields of a group in the order of its rows; the caption "" gives the
// strip above the groups.
std::vector<const Field_desc *> fields_of_group(const char *caption);

// The fields in the order the window shows them: the module number above
// the groups, then «Параметры индикатора», «Интерфейс RS-485», «Измерение
// частоты» and «Интерфейс CAN2.0B», each row by row.
std::span<const Field_desc *const> fields_as_shown();

// The fields the window reads back into the record, in the order it reads
// them (a failing field stops the reading; later ones are not looked at):
// the record's order without the pattern codes, which come from the
// pattern editor, and without the measured frequency.
std::span<const Field_desc *const> fields_as_read();

// The steps of the window's reading: fields_as_read() with the measured
// frequency in its place, which the reading clears rather than reads (it is
// the module's to report, never the user's to set).
std::span<const Field_desc *const> reading_steps();

// The field of that record name; case matters. Null when there is none.
const Field_desc *find_field(QStringView name);

// The text of the checked state of a check box as printed: "да" or "нет".
QString check_text(bool ticked);

// What the window shows for the record's value of the field: the masked
// text fitted to the mask (so "128.0" shows as "12.0"), "да" or "нет" for a
// check box, the item's text for a list (empty when the value lies beyond
// the list: no item is selected), the pattern code in capitals.
QString shown_text(const Field_desc &field, const Settings_struct &record);

// What the window stores when it reads back a shown text: the rule's value
// for a number (nothing when the window would refuse it), 0 or 1 for a
// check box, the item's index for a list (255 for a text that is no item),
// the code for a pattern. Read_only fields are not read back: nothing.
std::optional<std::uint32_t> read_back(const Field_desc &field, const QString &shown);

// Whether the window would show the record's value of the field exactly,
// so that reading the window back gives the same value. The measured
// frequency is never read back and always passes.
bool shown_exactly(const Field_desc &field, const Settings_struct &record);

// The first field, in the window's reading order, whose value the window
// could not show exactly (and so would reject or change when it reads the
// window back); null when every value would survive. The pattern codes
// always survive.
const Field_desc *first_field_not_shown_exactly(const Settings_struct &record);
