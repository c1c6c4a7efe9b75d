// Fuzz target: the window program's command line, with its choice of
// language (--lang), and the names of languages as ZR57_LANG and the kept
// choice give them.
//
// The input is the arguments, separated by zero bytes. Whatever they are:
// the line is an error exactly when it says what is wrong; --help or -h
// first is the help; a language comes from a --lang that names it; a file
// to open is one of the arguments; and a name is a language only when it is
// "ru" or "en" in some letter case.
#include "fuzz_input.h"

#include "app/command_line.h"
#include "app/language.h"

#include <QStringList>

namespace {

bool names(const QString &name, lang::Language language)
{
    return lang::language_named(name) == language;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QStringList args;
    for (const QByteArray &arg : bytes.split('\0'))
        args << QString::fromUtf8(arg);

    for (const QString &arg : args) {
        const std::optional<lang::Language> language = lang::language_named(arg);
        const QString lower = arg.toLower();
        fuzz_check(language.has_value() == (lower == QLatin1String("ru") || lower == QLatin1String("en")),
                   "a name is a language only when it is ru or en");
        fuzz_check(!language || lang::language_code(*language) == lower, "a language's code is its name");
    }

    const app::Command_line line = app::parse_command_line(args);
    using Action = app::Command_line::Action;
    fuzz_check((line.action == Action::Error) == !line.error.isEmpty(), "an error says what is wrong");
    if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))
        fuzz_check(line.action == Action::Help, "--help first is the help");
    if (line.language) {
        bool given = false;
        for (qsizetype i = 0; i < args.size(); ++i) {
            if (args[i].startsWith(QLatin1String("--lang=")) && names(args[i].mid(7), *line.language))
                given = true;
            if (args[i] == QLatin1String("--lang") && i + 1 < args.size() && names(args[i + 1], *line.language))
                given = true;
        }
        fuzz_check(given, "the language comes from a --lang that names it");
    }
    if (line.action == Action::Run && !line.file.isEmpty())
        fuzz_check(args.contains(line.file), "the file to open is one of the arguments");
    return 0;
}
