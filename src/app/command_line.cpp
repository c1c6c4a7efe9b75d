#include "app/command_line.h"

#include <QCoreApplication>

#include <zr57_version.h>

namespace app {

namespace {

// The value of --lang, given as "--lang LANG" or "--lang=LANG": sets the
// language, or says what is wrong with it.
void language_option(const QString &value, std::optional<lang::Language> &language, QString &error)
{
    if (const std::optional<lang::Language> named = lang::language_named(value))
        language = named;
    else if (error.isEmpty())
        error = value.isEmpty() ? QCoreApplication::translate("app", "у --lang нет языка (ru или en)")
                                : QCoreApplication::translate("app", "язык %1 неизвестен (ru или en)").arg(value);
}

} // namespace

Command_line parse_command_line(const QStringList &args)
{
    bool help = false;
    bool version = false;
    QString error;
    QStringList files;
    std::optional<lang::Language> language;
    bool options_ended = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (options_ended || arg == QLatin1String("-") || !arg.startsWith(QLatin1Char('-'))) {
            files << arg;
        } else if (arg == QLatin1String("--")) {
            options_ended = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            help = true;
        } else if (arg == QLatin1String("--version")) {
            version = true;
        } else if (arg == QLatin1String("--lang")) {
            language_option(i + 1 < args.size() ? args[++i] : QString(), language, error);
        } else if (arg.startsWith(QLatin1String("--lang="))) {
            language_option(arg.mid(7), language, error);
        } else if (error.isEmpty()) {
            error = QStringLiteral("unknown option %1").arg(arg);
        }
    }
    if (error.isEmpty() && files.size() > 1)
        error = QStringLiteral("one settings file at a time (%1 given)").arg(files.size());
    if (error.isEmpty() && files.size() == 1 && files.first().isEmpty())
        error = QStringLiteral("empty file name");

    Command_line line;
    line.language = language;
    if (help)
        line.action = Command_line::Action::Help;
    else if (version)
        line.action = Command_line::Action::Version;
    else if (!error.isEmpty()) {
        line.action = Command_line::Action::Error;
        line.error = error;
    } else if (!files.isEmpty())
        line.file = files.first();
    return line;
}

QString help_text()
{
    return QStringLiteral(
        "Usage: zr57 [--lang LANG] [FILE]\n"
        "       zr57 --help | --version\n"
        "\n"
        "Configuration tool for the ЖР57 (ZR57) display module and the UX40\n"
        "serial adapter. With FILE it opens that settings file (.z57) at start,\n"
        "as «Файл → Открыть» does; a damaged or unreadable file is reported in a\n"
        "message and the window comes up empty.\n"
        "\n"
        "Options:\n"
        "  -h, --help     show this text and exit\n"
        "  --version      show the version and exit\n"
        "  --lang LANG    the language of the program: ru (Russian, the default) or\n"
        "                 en (English); the same as ZR57_LANG, and before the choice\n"
        "                 of the menu «Помощь → Язык / Language»\n"
        "  --             end of options (for a FILE that begins with \"-\")\n"
        "The standard Qt options (-platform, -style, ...) are taken as well.\n"
        "\n"
        "Environment:\n"
        "  ZR57_LANG                the language, as --lang\n"
        "  ZR57_COM1 .. ZR57_COM4   the device that the menu items \"COM 1\" ..\n"
        "                           \"COM 4\" open; without it COM n is the first\n"
        "                           of /dev/ttyUSB<n-1>, /dev/ttyACM<n-1> that\n"
        "                           exists, else /dev/ttyS<n-1>\n"
        "\n"
        "The user's manual: F1 in the program (man zr57 for a summary).\n");
}

QString version_text()
{
    return QStringLiteral("zr57 " ZR57_VERSION "\n");
}

} // namespace app
