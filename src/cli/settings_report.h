// The settings record as the command line prints it: every field with the
// window's label and the text the window shows, in the window's order; as
// JSON with the record's own field names; and the fields in which two
// records differ.
#pragma once

#include "settings/field_table.h"
#include "settings/settings_record.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// One line per field, grouped under the window's group captions:
// label, shown text, field name. With a version, the window's "Версия ПО"
// line and its CAN warning come first.
QString settings_text(const Settings_struct &record, std::optional<std::uint32_t> version = std::nullopt);

// {"Number_board": 57, ...}: the stored values.
QJsonObject settings_values_json(const Settings_struct &record);
// {"Number_board": "057", ...}: what the window shows.
QJsonObject settings_shown_json(const Settings_struct &record);

// The fields whose stored values differ, in the window's order. The measured
// frequency is not compared.
QList<const Field_desc *> differing_fields(const Settings_struct &a, const Settings_struct &b);

// One line per differing field: name, label, the two shown texts (with the
// stored values when the texts alone look the same).
QString differences_text(const QList<const Field_desc *> &fields, const Settings_struct &a,
                         const Settings_struct &b);
// [{"field": "Number_board", "a": 57, "b": 17, "a_shown": "057", "b_shown": "017"}, ...]
QJsonArray differences_json(const QList<const Field_desc *> &fields, const Settings_struct &a,
                            const Settings_struct &b);
