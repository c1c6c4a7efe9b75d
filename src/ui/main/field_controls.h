// The controls of one field of the settings record in the main window, made
// from the field's entry in the field table: its label, the control that
// shows and edits it, the "Настроить" button of a pattern and the separator
// below the row; and the field's value shown in its control as the window
// shows the record.
#pragma once

#include "settings/field_table.h"

#include <cstdint>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;
class ComboBox;
class MaskEdit;
class UpperEdit;

struct Field_controls {
    const Field_desc *field = nullptr;
    QLabel *label = nullptr;
    // One of these, by the field's kind: a masked field (Number, Read_only),
    // a check box, a list, or a pattern field.
    MaskEdit *mask_edit = nullptr;
    QCheckBox *check_box = nullptr;
    ComboBox *combo_box = nullptr;
    UpperEdit *pattern_edit = nullptr;
    QPushButton *button = nullptr; // Pattern: "Настроить"
    QFrame *line = nullptr;        // the separator below the row, where the field has one

    // The one of the four that the field has.
    QWidget *control() const;
};

// Makes the controls, parentless, showing the value 0 (which is what the
// window shows at its start). The label is the control's buddy, and the
// control's accessible name; a "Настроить" button's accessible name names
// its pattern too ("Настроить: Сообщение об останове").
Field_controls make_field_controls(const Field_desc &field);

// Shows a stored value of the field in its control: the masked text given
// to the field, which fits it to its mask; the check box ticked for any
// value but 0; the list's item of that index (none beyond the list); the
// pattern code's eight hexadecimal digits.
void show_value(const Field_controls &controls, std::uint32_t stored);

// What the control gives the record when the window is read back: 0 or 1
// for a check box, the index of a list's item (-1 for none, of which a
// byte keeps 255), the value of a masked field under the field's rule, and
// 0 for the measured frequency, which the reading clears. Nothing for a
// value the field's rule refuses, and nothing for a masked field that shows
// a text cut from the one it was given (128.0 shown as 12.0): the cut text
// is not what the record held, and it is not taken for the user's entry
// until the user has edited it. Pattern fields are never read: nothing.
std::optional<std::uint32_t> read_value(const Field_controls &controls);

// A masked field as the window has them: its mask, hint and text, right
// aligned, wide enough for one character more than its mask.
MaskEdit *make_mask_edit(const char *name, const char *mask, const char *hint, bool read_only);
