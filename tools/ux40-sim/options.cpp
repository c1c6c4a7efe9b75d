/*
 * Turns the argument list into an Options value, or into an error text as soon as something is
 * wrong. parse_options() splits an argument into name and value, finds the name in the table of
 * rules(), checks that a value is present or absent as the rule demands, and lets the rule's
 * handler convert and store it. Handlers come from flag(), fault(), bytes() and number(), or are
 * written out in the table. A new option needs both a table entry and a line in help_text(), as
 * nothing ties the two together.
 */
#include "ux40-sim/options.h"

#include <zr57_version.h>

#include <charconv>
#include <functional>
#include <map>

namespace ux40 {

std::string_view help_text()
{
    // The view refers to a string literal, which lives as long as the program. Defaults quoted in
    // the text are typed by hand, so a changed default must be changed here as well.
    return R"(Usage: ux40-sim [options]

Plays a UX40 adapter with a ZR57 display module behind it on a new
pseudo-terminal. The first line on stdout is the device to open, e.g.
/dev/pts/5; point the tool at it with ZR57_COM1=/dev/pts/5 zr57.
Runs until SIGINT, SIGTERM or SIGHUP.

Module:
  --nvram FILE          keep the module's non-volatile copy in FILE (a .z57
                        settings file); read at start, replaced atomically
                        when the module is told to store its settings.
                        Without it the copy lives only as long as the run.
  --firmware WORD       firmware version word in hex (default 0065: 1.01,
                        bit 0 set = CAN supported)
  --no-can              firmware without CAN: clear bit 0 of the version word
  --rpm N               centre of the measured frequency (default 1500)
  --rpm-swing N         slow swing either side of it (default 300, 0: steady)

Line:
  --lines N             serve N pseudo-terminals at once (default 1), each
                        with an adapter and a module of its own and the same
                        options; their devices come one a line on stdout.
                        Not with --nvram or --dump-on-exit
  --link PATH           keep a symbolic link PATH to the device while running
                        (replaced if it is a link already), so that a stable
                        name such as a ser2net configuration can point at it
  --strict-line         answer only while the device is set to 19200 bit/s,
                        8 data bits, no parity, 1 stop bit, as the module's
                        line is; requests at other settings are ignored
  --turnaround MS       pause between a request and its reply (default 2)
  --log                 print every frame received and sent on stderr
  --dump-on-exit        print the module's memory on stdout when ending

Faults. Each may be given alone, striking every request it can affect, or
as --fault=N, striking only the Nth of them (counted from 1), or as
--fault=N-, striking the Nth and every one after it:
  --no-answer[=N]       ignore a request: no reply at all
  --mode-unsupported[=N]  answer mode requests with 90
  --no-module[=N]       answer the look for the module with C0
  --read-error[=N]      answer reads with C4
  --write-error[=N]     answer writes with C2 (nothing is written)
  --corrupt-write[=N]   answer writes as done, but store the first data
                        byte inverted (a module that did not take the write)
  --split[=N]           split a reply by a silent gap in its middle
  --gap MS              length of that gap (default 60)
  --stray[=N]           send stray bytes in front of a reply
  --stray-bytes HEX     those bytes (default 00)
  --hang-up[=N]         on a read, send half the reply, close the line and
                        exit (status 3); without N on the first read
  --echo[=N]            send the request's own bytes back instead of a
                        reply, as a looped-back line does; the request is
                        not carried out
  --wrong-reply[=N]     carry the request out but answer it with other bytes
                        than its reply: the reply of another request
  --wrong-bytes HEX     those bytes (default 44 80 20 08 and eight 00: a whole
                        read reply for address 20)
  --wrong-for HEX       --wrong-reply strikes only requests that begin with
                        these bytes, and counts only them (e.g. "44 80 10":
                        the reads of address 10)
Counting: mode requests, looks for the module, reads and writes count
separately for their own faults; --no-answer, --split, --stray, --echo and
--wrong-reply count every request.

  -h, --help            show this text
  --version             show the version
)";
}

std::string_view version_text()
{
    // The compiler joins adjacent literals, so ZR57_VERSION has to be a string literal itself.
    return "ux40-sim " ZR57_VERSION "\n";
}

namespace {

// Succeeds only if the whole text is one number that fits T: "12x", an empty text and a value too
// large all fail. With an unsigned T a minus sign fails too. After a failure value may still have
// been changed, as "12x" leaves 12 in it, so callers must not use it then.
template <typename T>
bool to_number(std::string_view text, T &value, int base = 10)
{
    // std::from_chars does not accept a 0x prefix itself. A bare "0x" becomes empty here and is
    // refused below.
    if (base == 16 && (text.starts_with("0x") || text.starts_with("0X")))
        text.remove_prefix(2);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return !text.empty() && ec == std::errc{} && end == text.data() + text.size();
}

// One option: whether it takes a value, and what it does with it. A handler
// returns an error text, empty on success.
struct OptionRule {
    // A required value may follow an equals sign or be the next argument; an optional one is taken
    // only after an equals sign.
    enum class Value { none, required, optional };
    Value value;
    // Handlers of required options dereference the value unchecked, relying on parse_options() to
    // have made sure that there is one.
    std::function<std::string(Options &, std::optional<std::string_view>)> apply;
};

// Makes the rule for a switch; the member pointer says which bool of Options it sets.
OptionRule flag(bool Options::*member)
{
    return {OptionRule::Value::none, [member](Options &o, auto) {
                o.*member = true;
                return std::string{};
            }};
}

// Makes the rule for a fault option, which sets one Trigger of options.faults. A bare --split
// gives Trigger::every(), --split=3 gives nth(3) and --split=3- gives from(3).
OptionRule fault(Trigger Faults::*member)
{
    return {OptionRule::Value::optional, [member](Options &o, std::optional<std::string_view> v) {
                unsigned n = 0;
                if (!v) {
                    o.faults.*member = Trigger::every();
                    return std::string{};
                }
                // The trailing dash is cut off before the conversion, which would refuse it. A
                // lone "-" leaves an empty text and fails, and so does 0, because requests are
                // counted from 1.
                const bool onwards = v->ends_with('-');
                if (!to_number(onwards ? v->substr(0, v->size() - 1) : *v, n) || n == 0)
                    return std::string("wants a request number from 1 on");
                o.faults.*member = onwards ? Trigger::from(n) : Trigger::nth(n);
                return std::string{};
            }};
}

// Makes the rule for an option that takes a byte string. Text that does not parse and text that
// yields no bytes get the same error, so a handler made here does not store an empty string of
// bytes.
OptionRule bytes(Bytes Faults::*member)
{
    return {OptionRule::Value::required, [member](Options &o, std::optional<std::string_view> v) {
                const std::optional<Bytes> parsed = from_hex(*v);
                if (!parsed || parsed->empty())
                    return std::string("wants hexadecimal bytes such as \"00 ff\"");
                o.faults.*member = *parsed;
                return std::string{};
            }};
}

// Makes the rule for an option that takes an unsigned number. It calls set with the options and
// the number rather than taking a member pointer, because the targets lie inside nested structs
// such as rpm and timing, and some need converting to milliseconds first.
template <typename Set>
OptionRule number(Set set)
{
    return {OptionRule::Value::required, [set](Options &o, std::optional<std::string_view> v) {
                unsigned n = 0;
                if (!to_number(*v, n))
                    return std::string("wants a number");
                set(o, n);
                return std::string{};
            }};
}

// Maps each option name to its rule. The table is built on the first call and then kept, so
// references to its entries stay valid. The keys are views of string literals and own no memory.
const std::map<std::string_view, OptionRule> &rules()
{
    using std::chrono::milliseconds;
    static const std::map<std::string_view, OptionRule> table{
        {"--help", flag(&Options::help)},
        {"-h", flag(&Options::help)},
        {"--version", flag(&Options::version)},
        {"--log", flag(&Options::log)},
        {"--dump-on-exit", flag(&Options::dump_on_exit)},
        {"--strict-line", flag(&Options::strict_line)},
        {"--link",
         {OptionRule::Value::required,
          [](Options &o, std::optional<std::string_view> v) {
              // An empty path means no link elsewhere, so "--link=" is refused rather than quietly
              // ignored.
              if (v->empty())
                  return std::string("wants a path");
              o.link = std::string(*v);
              return std::string{};
          }}},
        {"--nvram",
         {OptionRule::Value::required,
          [](Options &o, std::optional<std::string_view> v) {
              // An empty name would likewise mean that nothing is kept in a file.
              if (v->empty())
                  return std::string("wants a file name");
              o.nvram = std::string(*v);
              return std::string{};
          }}},
        {"--lines",
         {OptionRule::Value::required,
          [](Options &o, std::optional<std::string_view> v) {
              // The number is parsed straight into the options, even one out of range; that does
              // not matter, since parse_options() discards them on an error.
              if (!to_number(*v, o.lines) || o.lines == 0 || o.lines > 4096)
                  return std::string("wants a number from 1 to 4096");
              return std::string{};
          }}},
        {"--firmware",
         {OptionRule::Value::required,
          [](Options &o, std::optional<std::string_view> v) {
              // The word has 16 bits, so 10065 is refused as too large. --no-can is applied later,
              // in version_word(), so the two options may come in either order: 0065 then becomes
              // 0064.
              if (!to_number(*v, o.firmware, 16))
                  return std::string("wants a hexadecimal word such as 0065");
              return std::string{};
          }}},
        {"--no-can", flag(&Options::no_can)},
        {"--rpm", number([](Options &o, unsigned n) { o.rpm.centre = n; })},
        {"--rpm-swing", number([](Options &o, unsigned n) { o.rpm.swing = n; })},
        {"--turnaround", number([](Options &o, unsigned n) { o.timing.turnaround = milliseconds(n); })},
        {"--gap", number([](Options &o, unsigned n) { o.faults.split_gap = milliseconds(n); })},
        {"--stray-bytes", bytes(&Faults::stray_bytes)},
        {"--wrong-bytes", bytes(&Faults::wrong_bytes)},
        {"--wrong-for", bytes(&Faults::wrong_for)},
        {"--no-answer", fault(&Faults::no_answer)},
        {"--mode-unsupported", fault(&Faults::mode_unsupported)},
        {"--no-module", fault(&Faults::module_not_found)},
        {"--read-error", fault(&Faults::read_error)},
        {"--write-error", fault(&Faults::write_error)},
        {"--corrupt-write", fault(&Faults::corrupt_write)},
        {"--split", fault(&Faults::split)},
        {"--stray", fault(&Faults::stray)},
        {"--hang-up", fault(&Faults::hang_up)},
        {"--echo", fault(&Faults::echo)},
        {"--wrong-reply", fault(&Faults::wrong_reply)},
    };
    return table;
}

} // namespace

ParsedOptions parse_options(std::span<const std::string_view> args)
{
    Options options;
    // Arguments are handled from left to right and a repeated option overwrites its earlier value.
    // An error ends the parsing even after --help, so "--help --bogus" reports the unknown option.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view name = args[i];
        std::optional<std::string_view> value;
        // Splits at the first equals sign, so "--link=/tmp/a=b" has the value "/tmp/a=b". Short
        // options are not split: "-h=1" is looked up whole and is unknown.
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string_view::npos) {
            // Must come before name is shortened, since the value is cut from it.
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        const auto found = rules().find(name);
        if (found == rules().end())
            return {std::nullopt, "unknown option " + std::string(args[i])};
        const OptionRule &rule = found->second;
        if (rule.value == OptionRule::Value::none && value)
            return {std::nullopt, std::string(name) + " takes no value"};
        // "--gap 60" takes its value from the next argument, and the increment keeps the loop from
        // reading 60 as an option. The next argument is taken even if it starts with a dash. For
        // an optional value nothing is taken: in "--split 3" the 3 is an unknown option.
        if (rule.value == OptionRule::Value::required && !value) {
            if (i + 1 == args.size())
                return {std::nullopt, std::string(name) + " wants a value"};
            value = args[++i];
        }
        // Handlers return only what is wanted; the option's name is put in front here, as in
        // "--rpm wants a number".
        if (std::string error = rule.apply(options, value); !error.empty())
            return {std::nullopt, std::string(name) + " " + error};
    }
    // Checked after the loop so that the order of the options makes no difference. main() loads
    // the file and prints the dump only on its path for a single line.
    if (options.lines > 1 && (!options.nvram.empty() || options.dump_on_exit))
        return {std::nullopt, "--lines serves one line only with --nvram or --dump-on-exit"};
    return {options, {}};
}

} // namespace ux40
