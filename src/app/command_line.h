// The program's command line: zr57 [--lang LANG] [--help | --version] [FILE].
//
// It is read twice: once before Qt starts, so that --help, --version and a
// mistake on the line are answered without a display, and once more after
// QApplication has taken out the standard Qt options (-platform, -style,
// ...), for the rest. Before Qt starts the Qt options are known by name and
// passed over, with their values.
#pragma once

#include "base/language.h"

#include <QString>
#include <QStringList>

#include <optional>

// In a namespace of its own: zr57ctl, linked into the same tests, has a
// command line of its own with functions of the same names.
namespace app {

struct Command_line {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString file;  // Run: the settings file to open at start; empty for none
    QString error; // Error: what is wrong, one line in the program's language
    std::optional<lang::Language> language; // --lang, for every action
};

// Whether the standard Qt options are still among the arguments.
enum class Qt_options { Present, Taken };

// Reads the arguments that follow the program's name. --help wins over
// --version, and either over a mistake elsewhere on the line.
Command_line parse_command_line(const QStringList &args, Qt_options qt = Qt_options::Taken);

// The texts of --help and --version, each ending in a new line; --help's in
// the program's language (Russian, as the window, unless English is chosen).
QString help_text();
QString version_text();

} // namespace app
