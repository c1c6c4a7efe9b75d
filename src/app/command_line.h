// The program's command line: zr57 [--lang LANG] [--help | --version] [FILE].
//
// It is read twice: once before Qt starts, so that --help and --version work
// without a display, and once more after QApplication has taken out the
// standard Qt options (-platform, -style, ...), for the rest.
#pragma once

#include "app/language.h"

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
    QString error; // Error: what is wrong, one line
    std::optional<lang::Language> language; // --lang, for every action
};

// Reads the arguments that follow the program's name. --help wins over
// --version, and either over a mistake elsewhere on the line.
Command_line parse_command_line(const QStringList &args);

// The texts of --help and --version, each ending in a new line.
QString help_text();
QString version_text();

} // namespace app
