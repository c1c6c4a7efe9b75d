// Single fields set from the command line (--set FIELD=VALUE): the value is
// what a user would type into that field of the settings window, read with
// the window's own rule and refused with the window's own message.
#pragma once

#include "settings/field_table.h"
#include "settings/settings_record.h"

#include <QString>

#include <cstdint>
#include <optional>

// The value to store for a text typed into the field, or nothing with the
// reason in `error` (the window's message for a masked number).
//
// - Masked numbers: digits and the mask's literals, e.g. "017" or "17" for
//   "999", "0.5" or "00.5" for "99.9" ("0,5" too: the decimal comma of a
//   Russian spreadsheet's plan). The digits before the first literal
//   stand at the right end of their section, as the window shows a number
//   ("17" is 017, not 170); the digits after a literal start at its left.
//   Zeros ending the digits after the point beyond the mask's room are
//   dropped ("2.50" is 2.5 in a "99.9" field, as a spreadsheet writes 2.5
//   with two decimals); other digits there are refused as too many
//   decimals. A whole part with more digits than the mask has room for is
//   refused like a value out of range, with the range the field really
//   takes (which the window's hint may not give exactly); any other
//   character is no number.
// - Check boxes: 1 or 0, да or нет.
// - Lists: the item's text as the window shows it (case aside), or the
//   item's number counted from 0.
// - Pattern codes: exactly eight hexadecimal digits.
// - The measured frequency cannot be set.
std::optional<std::uint32_t> typed_value(const Field_desc &field, const QString &typed, QString &error);

// Applies "FIELD=VALUE" to the record. Empty when done; otherwise the
// message, naming the field.
QString apply_setting(Settings_struct &record, const QString &assignment);

// The field of that name in any letter case ("number_board" is
// Number_board); null when there is none.
const Field_desc *field_named(QStringView name);

// "Number_board («Номер модуля (тип модуля)»)"
QString field_title(const Field_desc &field);
