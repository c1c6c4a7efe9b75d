// Settings files as zr57ctl takes them: opened with the window's messages
// (and the reason, which the window does not give), changed by --set, and
// checked as the window would check them before writing.
#pragma once

#include "cli/command_line.h"
#include "settings/field_table.h"
#include "settings/settings_record.h"

#include <QString>

namespace cli {

// The file's settings ("-": read from standard input). Empty when usable;
// else what is wrong, in one line:
// "<file>: Файл не удается открыть. (это каталог, а не файл)".
QString load_settings(const QString &path, Settings_struct &record);

// The command's settings file with the --set changes made, in order. Empty
// when usable; else what is wrong, in one line.
QString load_with_changes(const Cli_request &request, Settings_struct &record);

// A value the window could not show exactly, so that writing it would not
// survive the window either: "<source>: <field>: <why> (в файле ..., окно
// показало бы «...»)".
QString not_shown_message(const QString &source, const Field_desc &field, const Settings_struct &record);

} // namespace cli
