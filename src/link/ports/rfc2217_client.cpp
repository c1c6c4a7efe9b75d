/*
 * Runs the client's half of a Telnet COM-port session as a byte-driven state machine that does no
 * I/O of its own. receive() splits the server's stream into line data, option requests and
 * subnegotiations; the requests go to command(), whose agreement on COM-PORT-OPTION triggers
 * send_settings(), and the server's answers come back through subnegotiation(). Everything bound
 * for the server gathers in reply_ until take_reply() empties it, so the caller drains it after
 * receive(). The option states set by start() and command() also decide how receive() and encode()
 * treat a carriage return.
 */
#include "link/ports/rfc2217_client.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

namespace telnet {
constexpr std::uint8_t se = 240;
constexpr std::uint8_t sb = 250;
constexpr std::uint8_t will = 251;
constexpr std::uint8_t wont = 252;
constexpr std::uint8_t do_ = 253;
constexpr std::uint8_t dont = 254;
constexpr std::uint8_t iac = 255;
constexpr std::uint8_t cr = 13;

constexpr std::uint8_t binary = 0;
constexpr std::uint8_t sga = 3;
constexpr std::uint8_t com_port = 44;
} // namespace telnet

// COM-PORT-OPTION commands; the server answers command c with c + 100. The
// values are RFC 2217's (SET-CONTROL: 1 no flow control, 8/9 DTR on/off,
// 11/12 RTS on/off).
namespace com {
constexpr std::uint8_t set_baudrate = 1;
constexpr std::uint8_t set_datasize = 2;
constexpr std::uint8_t set_parity = 3;
constexpr std::uint8_t set_stopsize = 4;
constexpr std::uint8_t set_control = 5;
constexpr std::uint8_t server = 100;

constexpr std::uint8_t parity_none = 1;
constexpr std::uint8_t stopsize_one = 1;
constexpr std::uint8_t no_flow_control = 1;
constexpr std::uint8_t dtr_off = 9;
constexpr std::uint8_t rts_off = 12;
} // namespace com

// A subnegotiation longer than this is no COM-PORT answer; the rest of it
// is dropped.
constexpr qsizetype longest_subnegotiation = 64;

// Doubles 0xFF so that the receiver takes it as a value and not as the start of a command. Both
// line data and the values inside a subnegotiation pass through here.
void put_escaped(QByteArray &out, std::uint8_t byte)
{
    out.append(static_cast<char>(byte));
    if (byte == telnet::iac)
        out.append(static_cast<char>(byte));
}

// The enumerator's value is the slot in answered_, so the enumerators must stay contiguous from 0
// and setting_count must match their number.
std::size_t index(Rfc2217Client::Setting setting)
{
    return static_cast<std::size_t>(setting);
}

} // namespace

QString Rfc2217Client::setting_name(Setting setting)
{
    switch (setting) {
    case Setting::BaudRate:
        return QCoreApplication::translate("Rfc2217Client", "скорость %1 бит/с").arg(baud_rate);
    case Setting::DataSize:
        return QCoreApplication::translate("Rfc2217Client", "8 бит данных");
    case Setting::Parity:
        return QCoreApplication::translate("Rfc2217Client", "без чётности");
    case Setting::StopSize:
        return QCoreApplication::translate("Rfc2217Client", "1 стоповый бит");
    case Setting::FlowControl:
        return QCoreApplication::translate("Rfc2217Client", "без управления потоком");
    case Setting::Dtr:
        return QStringLiteral("DTR");
    case Setting::Rts:
        return QStringLiteral("RTS");
    }
    return {};
}

QByteArray Rfc2217Client::start()
{
    // The states become Asked before any answer can arrive: command() then takes the server's
    // agreement silently, where from No it would send the same request a second time.
    com_port_ = Option::Asked;
    send_binary_ = Option::Asked;
    receive_binary_ = Option::Asked;
    our_sga_ = Option::Asked;
    their_sga_ = Option::Asked;
    send_command(telnet::will, telnet::com_port);
    send_command(telnet::will, telnet::binary);
    send_command(telnet::do_, telnet::binary);
    send_command(telnet::will, telnet::sga);
    send_command(telnet::do_, telnet::sga);
    return take_reply();
}

// The parser's place is kept in parse_, verb_ and sb_, so a sequence cut anywhere between two
// calls resumes with the next byte.
void Rfc2217Client::receive(QByteArrayView bytes)
{
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        // Set when a state only ends on this byte and leaves it to the next state. The loop ends
        // because Cr hands over to Data and SbIac to Iac, and neither of those sets it again.
        bool again = true;
        while (again) {
            again = false;
            switch (parse_) {
            case Parse::Data:
                if (byte == telnet::iac) {
                    parse_ = Parse::Iac;
                } else {
                    data_.append(c);
                    // Asked still counts as not binary. The state is read for each CR, so a WILL
                    // BINARY earlier in the same piece already changes how the bytes after it are
                    // read.
                    if (byte == telnet::cr && receive_binary_ != Option::Yes)
                        parse_ = Parse::Cr;
                }
                break;
            case Parse::Cr:
                // CR NUL is a bare CR outside binary transmission.
                parse_ = Parse::Data;
                // The CR is already in data_. A NUL after it is swallowed; another byte goes
                // through Data again, so CR LF stays two bytes and an IAC right after a CR still
                // opens a command.
                again = byte != 0;
                break;
            case Parse::Iac:
                switch (byte) {
                case telnet::iac:
                    data_.append(c);
                    parse_ = Parse::Data;
                    break;
                case telnet::will:
                case telnet::wont:
                case telnet::do_:
                case telnet::dont:
                    verb_ = byte;
                    parse_ = Parse::Verb;
                    break;
                case telnet::sb:
                    sb_.clear();
                    parse_ = Parse::Sb;
                    break;
                default: // NOP, GA, a stray SE and the other commands mean nothing here
                    parse_ = Parse::Data;
                    break;
                }
                break;
            case Parse::Verb:
                parse_ = Parse::Data;
                command(verb_, byte);
                break;
            case Parse::Sb:
                // Past the limit bytes are no longer stored, but the state stays Sb until an IAC,
                // so the tail of a long subnegotiation doesn't leak into the line's data.
                if (byte == telnet::iac)
                    parse_ = Parse::SbIac;
                else if (sb_.size() < longest_subnegotiation)
                    sb_.append(c);
                break;
            case Parse::SbIac:
                if (byte == telnet::iac) {
                    if (sb_.size() < longest_subnegotiation)
                        sb_.append(c);
                    parse_ = Parse::Sb;
                } else if (byte == telnet::se) {
                    parse_ = Parse::Data;
                    subnegotiation();
                } else {
                    // A subnegotiation cut short by another command: dropped,
                    // and the command taken as it comes.
                    sb_.clear();
                    // The byte after the IAC is read again as a command: in IAC SB 44 101 IAC DO 0
                    // the DO becomes the verb and 0 its option.
                    parse_ = Parse::Iac;
                    again = true;
                }
                break;
            }
        }
    }
}

QByteArray Rfc2217Client::take_data()
{
    QByteArray data;
    data.swap(data_);
    return data;
}

QByteArray Rfc2217Client::take_reply()
{
    QByteArray reply;
    reply.swap(reply_);
    return reply;
}

// Keeps no state between calls. Until the server agrees to our binary transmission, the bytes 0D
// FF go out as 0D 00 FF FF; afterwards as 0D FF FF.
QByteArray Rfc2217Client::encode(QByteArrayView data) const
{
    QByteArray out;
    out.reserve(data.size() + 8);
    for (const char c : data) {
        const auto byte = static_cast<std::uint8_t>(c);
        put_escaped(out, byte);
        if (byte == telnet::cr && send_binary_ != Option::Yes)
            out.append('\0');
    }
    return out;
}

// An answer counts whatever value it carries; refusal() and notes() tell whether the value was the
// one asked for. settings_sent_ is checked as well because subnegotiation() marks answers even
// before the settings go out.
bool Rfc2217Client::all_answered() const
{
    return settings_sent_ && std::ranges::all_of(answered_, [](bool answered) { return answered; });
}

// command() relies on this too: a DONT that comes after these five answers is no longer taken as a
// refusal of COM-port control.
bool Rfc2217Client::line_answered() const
{
    constexpr std::array line = {Setting::BaudRate, Setting::DataSize, Setting::Parity, Setting::StopSize,
                                 Setting::FlowControl};
    return settings_sent_ &&
           std::ranges::all_of(line, [this](Setting setting) { return answered_[index(setting)]; });
}

QStringList Rfc2217Client::unanswered() const
{
    QStringList names;
    for (std::size_t i = 0; i < setting_count; ++i)
        if (!answered_[i])
            names.append(setting_name(static_cast<Setting>(i)));
    return names;
}

// Flow control is left out here although line_answered() waits for it, so this list can be empty
// while line_answered() is still false.
QStringList Rfc2217Client::unanswered_format() const
{
    QStringList names;
    for (const Setting setting : {Setting::BaudRate, Setting::DataSize, Setting::Parity, Setting::StopSize})
        if (!answered_[index(setting)])
            names.append(setting_name(setting));
    return names;
}

void Rfc2217Client::send_command(std::uint8_t verb, std::uint8_t option)
{
    reply_.append(static_cast<char>(telnet::iac));
    reply_.append(static_cast<char>(verb));
    reply_.append(static_cast<char>(option));
}

// Answers an option request of the server. An option asked for and agreed
// to needs no answer; one the server offers on its own gets one; one we do
// not do is refused.
void Rfc2217Client::command(std::uint8_t verb, std::uint8_t option)
{
    // A null pointer means that side of the option is not supported. COM-PORT-OPTION has only our
    // side, so a server's WILL for it is refused with DONT like an unknown option.
    Option *ours = nullptr;   // our side of the option (the server says DO/DONT)
    Option *theirs = nullptr; // the server's side (it says WILL/WONT)
    switch (option) {
    case telnet::com_port:
        ours = &com_port_;
        break;
    case telnet::binary:
        ours = &send_binary_;
        theirs = &receive_binary_;
        break;
    case telnet::sga:
        ours = &our_sga_;
        theirs = &their_sga_;
        break;
    default:
        break;
    }
    switch (verb) {
    case telnet::do_:
        if (!ours) {
            send_command(telnet::wont, option);
            break;
        }
        // From No the request is the server's own and gets WILL; from Asked it is the agreement to
        // our offer; from Yes it is a repeat. Staying silent in the last two cases keeps both ends
        // from answering each other endlessly.
        if (*ours == Option::No)
            send_command(telnet::will, option);
        if (*ours != Option::Yes) {
            *ours = Option::Yes;
            if (option == telnet::com_port) {
                // A DO that follows an earlier DONT takes the refusal back.
                com_port_refused_ = false;
                send_settings();
            }
        }
        break;
    case telnet::dont:
        if (!ours)
            break;
        // Only an option in use is given up with WONT. From Asked, the DONT is itself the answer
        // to our WILL.
        if (*ours == Option::Yes)
            send_command(telnet::wont, option);
        // Tests the state before it is overwritten below: a DONT counts as a refusal only if the
        // option was offered or agreed, and the line's settings are not all answered.
        if (option == telnet::com_port && *ours != Option::No && !line_answered())
            com_port_refused_ = true;
        *ours = Option::No;
        break;
    case telnet::will:
        if (!theirs) {
            send_command(telnet::dont, option);
            break;
        }
        if (*theirs == Option::No)
            send_command(telnet::do_, option);
        *theirs = Option::Yes;
        break;
    case telnet::wont:
        if (!theirs)
            break;
        if (*theirs == Option::Yes)
            send_command(telnet::dont, option);
        *theirs = Option::No;
        break;
    default:
        break;
    }
}

void Rfc2217Client::send_settings()
{
    // The settings go out once per object, even if the server withdraws COM-PORT-OPTION and agrees
    // to it again.
    if (settings_sent_)
        return;
    settings_sent_ = true;
    const auto setting = [this](std::uint8_t command, QByteArrayView value) {
        reply_.append(static_cast<char>(telnet::iac));
        reply_.append(static_cast<char>(telnet::sb));
        reply_.append(static_cast<char>(telnet::com_port));
        reply_.append(static_cast<char>(command));
        // Only the value is escaped; the IAC bytes framing the subnegotiation must stay single to
        // be recognised.
        for (const char c : value)
            put_escaped(reply_, static_cast<std::uint8_t>(c));
        reply_.append(static_cast<char>(telnet::iac));
        reply_.append(static_cast<char>(telnet::se));
    };
    // Most significant byte first: 19200 is 0x4B00 and goes out as 00 00 4B 00.
    const char baud[] = {static_cast<char>((baud_rate >> 24) & 0xFF), static_cast<char>((baud_rate >> 16) & 0xFF),
                         static_cast<char>((baud_rate >> 8) & 0xFF), static_cast<char>(baud_rate & 0xFF)};
    const auto one = [](std::uint8_t value) { return QByteArray(1, static_cast<char>(value)); };
    setting(com::set_baudrate, QByteArrayView(baud, sizeof baud));
    setting(com::set_datasize, one(8));
    setting(com::set_parity, one(com::parity_none));
    setting(com::set_stopsize, one(com::stopsize_one));
    setting(com::set_control, one(com::no_flow_control));
    setting(com::set_control, one(com::dtr_off));
    setting(com::set_control, one(com::rts_off));
}

// The server's answer to one of our settings: the value it has set.
void Rfc2217Client::subnegotiation()
{
    // Option, code and at least one value byte are required, which makes reading value[0] below
    // valid.
    if (sb_.size() < 3 || static_cast<std::uint8_t>(sb_[0]) != telnet::com_port)
        return;
    const auto code = static_cast<std::uint8_t>(sb_[1]);
    if (code <= com::server)
        return;
    const QByteArrayView value = QByteArrayView(sb_).sliced(2);
    // Marks the setting answered even when the value differs. Only the first mismatch that matters
    // is kept in refusal_, while each one that doesn't adds a note.
    const auto answer = [this](Setting setting, std::uint32_t got, std::uint32_t wanted, bool matters) {
        answered_[index(setting)] = true;
        if (got == wanted)
            return;
        if (matters) {
            if (!refusal_)
                refusal_ = Answer{setting, got};
        } else {
            notes_.append(QCoreApplication::translate("Rfc2217Client", "сервер установил не то: %1 (ответ %2)")
                              .arg(setting_name(setting))
                              .arg(got));
        }
    };
    const auto first = static_cast<std::uint8_t>(value[0]);
    switch (code - com::server) {
    case com::set_baudrate:
        // A shorter value is ignored and leaves the baud rate unanswered. With four bytes, 00 00
        // 25 80 gives 9600, which differs from 19200 and becomes the refusal.
        if (value.size() >= 4) {
            std::uint32_t got = 0;
            for (int i = 0; i < 4; ++i)
                got = (got << 8) | static_cast<std::uint8_t>(value[i]);
            answer(Setting::BaudRate, got, baud_rate, true);
        }
        break;
    case com::set_datasize:
        answer(Setting::DataSize, first, 8, true);
        break;
    case com::set_parity:
        answer(Setting::Parity, first, com::parity_none, true);
        break;
    case com::set_stopsize:
        answer(Setting::StopSize, first, com::stopsize_one, true);
        break;
    case com::set_control:
        // Three settings share this one code, so the value's range tells which was answered: 8
        // marks Dtr as answered and, not being 9, adds a note. Values 4 to 6 and above 12 are
        // ignored.
        if (first <= 3)
            answer(Setting::FlowControl, first, com::no_flow_control, false);
        else if (first >= 7 && first <= 9)
            answer(Setting::Dtr, first, com::dtr_off, false);
        else if (first >= 10 && first <= 12)
            answer(Setting::Rts, first, com::rts_off, false);
        break;
    default:
        break;
    }
}
