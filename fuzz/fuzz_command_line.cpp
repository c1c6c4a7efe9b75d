// Fuzz target: what the command lines take from outside, the arguments of
// zr57ctl and of the window program, the file names in them, its choice of
// language (--lang) and the names of languages as ZR57_LANG and the kept
// choice give them.
//
// The input is read as arguments separated by zero bytes, bytes as the
// system gives them. For any input:
//   - a name decoded as file_name.h decodes it encodes back to the same
//     bytes, and valid UTF-8 decodes as plain text;
//   - a name is a language only when it is "ru" or "en" in some letter
//     case, and a language's code is its name;
//   - zr57ctl speaks English only when asked to; its parser ends in an
//     outcome; a command it would run has its ports named well (each
//     resolves, none twice; none only for write --plan) and the arguments
//     its command takes; --retries, --timeout and --dry-run within their
//     rules;
//   - the window program's line, read before Qt and after, is an error
//     exactly when it says what is wrong; --help or -h first is the help; a
//     language comes from a --lang that names it; a file to open is one of
//     the arguments;
//   - a --set value typed into any field is taken or refused with a
//     message; a number taken lies in its field's range, and what the
//     field then shows is read back as the same value.
#include "fuzz_input.h"

#include "app/command_line.h"
#include "base/language.h"
#include "cli/command_line.h"
#include "cli/typed_value.h"
#include "link/port_name.h"
#include "settings/field_table.h"
#include "settings/file_name.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <string_view>

namespace {

void check_name(std::string_view bytes)
{
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const QString name = file_name_from_system(view);
    fuzz_check(file_name_to_system(name) == QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
               "a name encodes back to its bytes");
    if (QUtf8StringView(bytes.data(), static_cast<qsizetype>(bytes.size())).isValidUtf8())
        fuzz_check(name == QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())),
                   "valid UTF-8 is plain text");
}

void check_zr57ctl(const QStringList &arguments)
{
    // English only when a --lang names it (or ZR57_LANG does).
    if (command_language(arguments) == lang::Language::English)
        fuzz_check(arguments.join(QLatin1Char(' ')).contains(QLatin1String("en"), Qt::CaseInsensitive)
                       || lang::language_named(qEnvironmentVariable("ZR57_LANG")) == lang::Language::English,
                   "zr57ctl speaks English only when asked to");
    const Parsed_command_line parsed = parse_command_line(arguments);
    if (parsed.outcome == Parsed_command_line::Outcome::Error) {
        fuzz_check(!parsed.error.isEmpty(), "a refused command line says why");
        return;
    }
    if (parsed.outcome != Parsed_command_line::Outcome::Run)
        return;
    QSet<QString> identities;
    for (const QString &port : parsed.request.ports) {
        fuzz_check(resolve_port_name(port).has_value(), "every port resolves");
        fuzz_check(!identities.contains(port_identity(port)), "no port twice");
        identities.insert(port_identity(port));
    }
    const Command command = parsed.request.command;
    const bool needs_ports = command != Command::Show && command != Command::Diff;
    // (write --plan takes its ports from the plan when -p gives none.)
    fuzz_check(!needs_ports || !parsed.request.ports.isEmpty() || !parsed.request.plan.isEmpty(),
               "a command that talks to modules has a port or a plan");
    fuzz_check(parsed.request.plan.isEmpty() || command == Command::Write, "only write takes a plan");
    fuzz_check(parsed.request.retries >= 0 && parsed.request.timeout_ms >= 10, "retries and time-out in range");
    fuzz_check(!parsed.request.dry_run || (!parsed.request.verify && !parsed.request.store),
               "a dry run neither verifies nor stores");
    const qsizetype files = command == Command::Write || command == Command::Show ? 1 : command == Command::Diff ? 2 : 0;
    fuzz_check(parsed.request.arguments.size() == files, "a command has the arguments it takes");
}

bool names(const QString &name, lang::Language language)
{
    return lang::language_named(name) == language;
}

void check_language_names(const QStringList &arguments)
{
    for (const QString &arg : arguments) {
        const std::optional<lang::Language> language = lang::language_named(arg);
        const QString lower = arg.toLower();
        fuzz_check(language.has_value() == (lower == QLatin1String("ru") || lower == QLatin1String("en")),
                   "a name is a language only when it is ru or en");
        fuzz_check(!language || lang::language_code(*language) == lower, "a language's code is its name");
    }
}

void check_zr57(const QStringList &args)
{
    using Action = app::Command_line::Action;
    for (const app::Qt_options qt : {app::Qt_options::Present, app::Qt_options::Taken}) {
        const app::Command_line line = app::parse_command_line(args, qt);
        fuzz_check((line.action == Action::Error) == !line.error.isEmpty(), "an error says what is wrong");
        if (!args.isEmpty() && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")))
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
        fuzz_check(line.file.isEmpty() || line.action == Action::Run, "a file only for a run");
        if (line.action == Action::Run && !line.file.isEmpty())
            fuzz_check(args.contains(line.file), "the file to open is one of the arguments");
    }
}

void check_typed(const QString &typed)
{
    for (const Field_desc &field : field_table()) {
        QString error;
        const std::optional<std::uint32_t> value = typed_value(field, typed, error);
        fuzz_check(value.has_value() == error.isEmpty(), "a value is taken, or refused with a message");
        if (!value || field.kind != Field_kind::Number)
            continue;
        Settings_struct record{};
        field.set(record, *value);
        fuzz_check(read_back(field, shown_text(field, record)) == value, "a number taken reads back as itself");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    QStringList arguments;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\0', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view argument = bytes.substr(start, end - start);
        check_name(argument);
        // Port patterns would search the machine's folders.
        if (argument.find_first_of("*?[") == std::string_view::npos)
            arguments << file_name_from_system(QByteArrayView(argument.data(), qsizetype(argument.size())));
        start = end + 1;
    }
    check_language_names(arguments);
    check_zr57ctl(arguments);
    check_zr57(arguments);
    if (!arguments.isEmpty())
        check_typed(arguments.constLast());
    return 0;
}
