/*
 * Turns the argument list into one Command_line: a single pass from left to right gathers flags,
 * file names, the language and the first mistake, and the action is settled only afterwards. A
 * mistake therefore does not stop the pass, and a --help or --lang after it still counts. The
 * caller says whether Qt's own options are still in the list; once they are taken out, their names
 * are unknown options like any other. The help text is translated at each call, so it follows the
 * translator installed at that moment.
 */
#include "app/command_line.h"

#include <QCoreApplication>

#include <zr57_version.h>

namespace app {

namespace {

// The options that every Qt program takes (QGuiApplication, QApplication),
// with one dash or two; those that take a value take the next argument, or
// one after "=".
struct Qt_option {
    // Without dashes, since qt_option() strips them before it compares.
    const char *name;
    // False also rules out an attached value: "--sync=1" matches nothing here and ends up as an
    // unknown option.
    bool value;
};

// With Qt_options::Present, an option absent from this table is reported as unknown before Qt gets
// to see it.
constexpr Qt_option qt_options[] = {
    {"platform", true},     {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},     {"qwindowtitle", true},  {"session", true},
    {"display", true},      {"geometry", true},           {"style", true},         {"stylesheet", true},
    {"qmljsdebugger", true}, {"dialogs", true},           {"fontengine", true},    {"darkmode", true},
    {"reverse", false},     {"widgetcount", false},       {"nograb", false},       {"dograb", false},
    {"sync", false},
};

// The Qt option `arg` is, if any.
const Qt_option *qt_option(const QString &arg)
{
    QStringView name(arg);
    // The caller has already dealt with "-" and "--", so something is left after the cut.
    // "--platform=xcb" becomes "platform=xcb", with "=" at 8, and is then shortened to "platform".
    name = name.sliced(name.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    const bool attached = equals >= 0;
    if (attached)
        name = name.first(equals);
    for (const Qt_option &option : qt_options)
        if (name == QLatin1StringView(option.name) && (option.value || !attached))
            return &option;
    return nullptr;
}

// The value of --lang, given as "--lang LANG" or "--lang=LANG": sets the
// language, or says what is wrong with it.
void language_option(const QString &value, std::optional<lang::Language> &language, QString &error)
{
    // The last valid --lang wins; a bad one leaves an earlier choice standing and records its
    // mistake only if none came before.
    if (const std::optional<lang::Language> named = lang::language_named(value))
        language = named;
    else if (error.isEmpty())
        error = value.isEmpty() ? QCoreApplication::translate("app", "ключу --lang нужен язык (ru или en)")
                                : QCoreApplication::translate("app", "язык %1 неизвестен (ru или en)").arg(value);
}

} // namespace

Command_line parse_command_line(const QStringList &args, Qt_options qt)
{
    bool help = false;
    bool version = false;
    QString error;
    QStringList files;
    std::optional<lang::Language> language;
    bool options_ended = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // A lone "-" counts as a file name, and so does an empty argument, which is refused after
        // the loop.
        if (options_ended || arg == QLatin1String("-") || !arg.startsWith(QLatin1Char('-'))) {
            files << arg;
        } else if (arg == QLatin1String("--")) {
            options_ended = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            help = true;
        } else if (arg == QLatin1String("--version")) {
            version = true;
        } else if (arg == QLatin1String("--lang")) {
            // The next argument is taken whatever it looks like, so "--lang --help" asks for a
            // language called "--help". At the end of the line the empty string stands for the
            // missing value.
            language_option(i + 1 < args.size() ? args[++i] : QString(), language, error);
        } else if (arg.startsWith(QLatin1String("--lang="))) {
            // 7 is the length of "--lang="; with nothing after it the value is empty, and the
            // mistake is the same as for a missing one.
            language_option(arg.mid(7), language, error);
        } else if (const Qt_option *option = qt == Qt_options::Present ? qt_option(arg) : nullptr) {
            // The order of these tests matters: ++i steps over the separate value and must run
            // even when a mistake is already recorded, or the value would be read as a file name.
            // With "=" the value is in the same argument and nothing is skipped.
            if (option->value && !arg.contains(QLatin1Char('=')) && ++i >= args.size() && error.isEmpty())
                error = QCoreApplication::translate("app", "ключу %1 нужно значение").arg(arg);
        } else if (error.isEmpty()) {
            error = QCoreApplication::translate("app", "неизвестный ключ %1").arg(arg);
        }
    }
    // Checked after the loop, so a mistake in an option is told before one in the number of files.
    if (error.isEmpty() && files.size() > 1)
        error = QCoreApplication::translate("app", "за один раз открывается один файл настроек (задано %1)")
                    .arg(files.size());
    // An empty Command_line::file means that no file was named, so an empty name has to be refused
    // here rather than passed on.
    if (error.isEmpty() && files.size() == 1 && files.first().isEmpty())
        error = QCoreApplication::translate("app", "пустое имя файла");

    Command_line line;
    // Set whatever the action is, so that help and mistakes can also be told in the language asked
    // for.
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
    return QCoreApplication::translate(
        "app",
        "Использование: zr57 [--lang ЯЗЫК] [ФАЙЛ]\n"
        "               zr57 --help | --version\n"
        "\n"
        "Программа настройки модуля индикации ЖР57 (ZR57) через адаптер UX40.\n"
        "С ФАЙЛОМ она при запуске открывает этот файл настроек (.z57), как\n"
        "«Файл → Открыть»; о повреждённом или нечитаемом файле говорит сообщение,\n"
        "и окно остаётся пустым.\n"
        "\n"
        "Ключи:\n"
        "  -h, --help     эта справка\n"
        "  --version      версия программы\n"
        "  --lang ЯЗЫК    язык программы: ru (русский, по умолчанию) или en\n"
        "                 (английский); то же, что ZR57_LANG, и прежде выбора в\n"
        "                 меню «Помощь → Язык / Language»\n"
        "  --             конец ключей (для ФАЙЛА, имя которого начинается с «-»)\n"
        "Принимаются и стандартные ключи Qt (-platform, -style, ...).\n"
        "\n"
        "Переменные окружения:\n"
        "  ZR57_LANG                язык, как --lang\n"
        "  ZR57_COM1 .. ZR57_COM4   устройство, которое открывают пункты «COM 1» ..\n"
        "                           «COM 4»; без неё COM n — первое из\n"
        "                           /dev/ttyUSB<n-1>, /dev/ttyACM<n-1>, какое есть,\n"
        "                           иначе /dev/ttyS<n-1>\n"
        "\n"
        "Руководство пользователя: F1 в программе (кратко: man zr57).\n");
}

QString version_text()
{
    // Joined from literals at compile time and not translated, so it needs neither an application
    // object nor a chosen language.
    return QStringLiteral("zr57 " ZR57_VERSION "\n");
}

} // namespace app
