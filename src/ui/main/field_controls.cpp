/*
 * Turns entries of the field table into widgets and moves values between those widgets and the
 * 32-bit numbers of the settings record. The field's kind decides everything: make_field_controls
 * picks the widget by it, and show_value and read_value switch on the same kind, so they rely on
 * the pointer which that kind filled. The result is a plain set of pointers without parents;
 * whoever lays them out gives them an owner. A new kind needs a branch in all three functions.
 */
#include "ui/main/field_controls.h"

#include "settings/pattern_code.h"
#include "ui/platform/accessibility.h"
#include "ui/platform/combo_box.h"
#include "ui/platform/fonts.h"
#include "ui/platform/mask_edit.h"
#include "ui/platform/named.h"
#include "ui/platform/push_button.h"
#include "ui/platform/two_line_label.h"
#include "ui/platform/upper_edit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace {

// Width of a one-line field that shows `chars` digits.
int field_width(int chars)
{
    // Measured in zeros, plus 16 pixels beside the text: field_width(8) is the advance of
    // "00000000" plus 16.
    return QFontMetrics(classic_face(13)).horizontalAdvance(QString(chars, QLatin1Char('0'))) + 16;
}

QLabel *make_label(const Field_desc &field)
{
    QLabel *label = field.two_lines ? new TwoLineLabel(field.shown_label()) : new QLabel(field.shown_label());
    return named(label, field.label_name);
}

ComboBox *make_combo_box(const Field_desc &field)
{
    auto *box = named(new ComboBox(field.shown_items()), field.control);
    if (field.arial) {
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(13);
        box->setFont(arial);
    }
    // The box takes its width from its items, so the font has to be set first for the width to
    // suit it.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

UpperEdit *make_pattern_edit(const char *name)
{
    auto *edit = named(new UpperEdit, name);
    // The code is set by the program, not typed: the field refuses edits, and without a focus
    // policy the Tab key passes over it.
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignCenter);
    edit->setFixedWidth(field_width(8));
    return edit;
}

QFrame *make_separator(const char *name)
{
    auto *line = named(new QFrame, name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    present_as_one(*line, QAccessible::Separator);
    return line;
}

// A screen reader names each control by its label (by itself it would take
// the group's caption), and a "Настроить" button by the pattern it opens
// the editor for; the button's caption stays as it is.
void name_for_screen_readers(const Field_controls &made)
{
    // simplified() turns line breaks and runs of spaces into single spaces, so that a caption on
    // two lines is read as one phrase.
    const QString label = made.label->text().simplified();
    made.label->setBuddy(made.control());
    made.control()->setAccessibleName(label);
    // An editable list takes its typing in an inner line edit, a widget with an accessible name of
    // its own; lineEdit() is null for a list that is not editable.
    if (made.combo_box && made.combo_box->lineEdit())
        made.combo_box->lineEdit()->setAccessibleName(label); // the part typed into
    if (made.button)
        made.button->setAccessibleName(QCoreApplication::translate("fields", "Настроить: %1").arg(label));
}

} // namespace

// make_field_controls sets one of the four pointers, so the order of the tests does not matter.
// The button of a pattern is not counted as its control, and the result is null while nothing has
// been made.
QWidget *Field_controls::control() const
{
    if (mask_edit)
        return mask_edit;
    if (check_box)
        return check_box;
    if (combo_box)
        return combo_box;
    return pattern_edit;
}

MaskEdit *make_mask_edit(const char *name, const char *mask, const char *hint, bool read_only)
{
    auto *edit = named(new MaskEdit(QString::fromLatin1(mask)), name);
    edit->setToolTip(field_text(hint));
    edit->setReadOnly(read_only);
    edit->setAlignment(Qt::AlignRight);
    // The width follows the mask as the widget reports it: five mask characters give room for six
    // zeros plus the 16 pixels.
    edit->setFixedWidth(field_width(edit->editMask().length() + 1));
    return edit;
}

Field_controls make_field_controls(const Field_desc &field)
{
    Field_controls made;
    // Only the address is kept, so the table entry must outlive the controls: show_value and
    // read_value go back to it on each call.
    made.field = &field;
    made.label = make_label(field);
    switch (field.kind) {
    case Field_kind::Number:
    case Field_kind::Read_only:
        made.mask_edit = make_mask_edit(field.control, field.mask, field.hint, field.kind == Field_kind::Read_only);
        break;
    case Field_kind::Check:
        made.check_box = named(new QCheckBox, field.control);
        break;
    case Field_kind::List:
        made.combo_box = make_combo_box(field);
        break;
    case Field_kind::Pattern:
        made.button = named(new PushButton(QCoreApplication::translate("fields", "Настроить")), field.button);
        made.pattern_edit = make_pattern_edit(field.control);
        break;
    }
    if (field.line_after)
        made.line = make_separator(field.line_after);
    // Called after the switch, because it needs control() to be set already, and the button too
    // where there is one.
    name_for_screen_readers(made);
    // The value 0 as the fields show it. A check box starts clear and a list
    // on its first item by themselves; selecting the item again here, before
    // the list has the window's font, would change the width it asks for
    // at a scale of 200 %.
    if (made.mask_edit || made.pattern_edit)
        show_value(made, 0);
    return made;
}

void show_value(const Field_controls &controls, std::uint32_t stored)
{
    const Field_desc &field = *controls.field;
    switch (field.kind) {
    case Field_kind::Number:
    case Field_kind::Read_only:
        controls.mask_edit->setText(QString::fromStdString(field.program_text(stored)));
        break;
    case Field_kind::Check:
        // Different non-zero values look the same here: a stored 5 is shown as a tick and is read
        // back as 1.
        controls.check_box->setChecked(stored != 0);
        break;
    case Field_kind::List:
        controls.combo_box->setItemIndex(static_cast<int>(stored));
        break;
    case Field_kind::Pattern:
        controls.pattern_edit->setText(QString::fromStdString(pattern_code_text(stored)));
        break;
    }
}

std::optional<std::uint32_t> read_value(const Field_controls &controls)
{
    const Field_desc &field = *controls.field;
    switch (field.kind) {
    case Field_kind::Number:
        // Tested before the rule, because what is left of a cut text can look like a proper number
        // and could pass as an entry.
        if (controls.mask_edit->textWasCut())
            return std::nullopt;
        return read_field(*field.rule, controls.mask_edit->text().toStdString());
    case Field_kind::Read_only:
        return 0;
    case Field_kind::Check:
        return controls.check_box->isChecked() ? 1 : 0;
    case Field_kind::List:
        // With no item selected, -1 becomes 0xFFFFFFFF here, and its lowest byte is 255.
        return static_cast<std::uint32_t>(controls.combo_box->ItemIndex());
    case Field_kind::Pattern:
        break;
    }
    // Data_form_in_struct takes an empty result for a refused entry and stops there, so a pattern
    // field must stay out of its reading steps.
    return std::nullopt;
}
