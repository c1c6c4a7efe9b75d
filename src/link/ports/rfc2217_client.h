// The client's side of Telnet with COM-port control (RFC 854/855, RFC 2217),
// the small subset a serial device server needs from us: the options
// BINARY, SUPPRESS-GO-AHEAD and COM-PORT-OPTION, the line settings 19200
// bit/s, 8 data bits, no parity, 1 stop bit, no flow control, DTR and RTS
// inactive (SET-CONTROL 9 and 12), the server's acknowledgements of them,
// and the byte 0xFF (IAC) doubled in both directions.
//
// No sockets here: the port hands in what the server sent and sends what
// the client gives back, so the protocol is tested and fuzzed on its own.
//
// Negotiation: start() offers COM-PORT-OPTION and binary transmission both
// ways. Once the server agrees to COM-PORT-OPTION (DO), the settings go out;
// a server that answers DONT has no COM-port control, which is a refusal of
// the settings. The server answers each setting with the value it has set:
// another baud rate, data size, parity or stop size is a refusal; another
// flow control, DTR or RTS state is only noted. Whatever is not answered is
// the port's to wait for or to give up on (unanswered()).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

class Rfc2217Client {
public:
    // The line settings the client asks for, in the order they are sent.
    enum class Setting : std::uint8_t { BaudRate, DataSize, Parity, StopSize, FlowControl, Dtr, Rts };
    static constexpr std::size_t setting_count = 7;

    static constexpr std::uint32_t baud_rate = 19200;

    // A setting the server answered with another value than asked.
    struct Answer {
        Setting setting;
        std::uint32_t value; // what the server reported it has set
    };

    // What the client sends first, on a fresh connection.
    QByteArray start();

    // Takes bytes the server sent, in any pieces. The data among them
    // accumulates for take_data(), answers to the server's requests for
    // take_reply().
    void receive(QByteArrayView bytes);

    // The line's data received since the last call, Telnet removed.
    QByteArray take_data();

    // What the client has to send to the server now (answers to option
    // requests, the settings once COM-port control is agreed).
    QByteArray take_reply();

    // `data` ready to send as line data: 0xFF doubled (and, while the
    // server has not agreed to binary transmission, CR followed by NUL).
    QByteArray encode(QByteArrayView data) const;

    // The server agreed to COM-PORT-OPTION / said it will not do it.
    bool com_port_agreed() const { return com_port_ == Option::Yes; }
    bool com_port_refused() const { return com_port_refused_; }

    // The settings were sent and every one has been answered, or the first
    // five that matter to the line (DTR and RTS left out).
    bool all_answered() const;
    bool line_answered() const;

    // The first setting among the baud rate, data size, parity and stop size
    // that the server answered with another value.
    std::optional<Answer> refusal() const { return refusal_; }
    // Answers of other values to the flow control, DTR and RTS settings.
    const QStringList &notes() const { return notes_; }
    // The settings not answered yet, by name ("DTR", "скорость 19200"...).
    QStringList unanswered() const;
    // The same of the baud rate, data size, parity and stop size only: the
    // line's format, without which no byte is understood.
    QStringList unanswered_format() const;

    // The name of a setting, for messages and the trace.
    static QString setting_name(Setting setting);

private:
    enum class Option : std::uint8_t { No, Asked, Yes };
    enum class Parse : std::uint8_t { Data, Cr, Iac, Verb, Sb, SbIac };

    void command(std::uint8_t verb, std::uint8_t option);
    void subnegotiation();
    void send_settings();
    void send_command(std::uint8_t verb, std::uint8_t option);

    Parse parse_ = Parse::Data;
    std::uint8_t verb_ = 0;
    QByteArray sb_;
    QByteArray data_;
    QByteArray reply_;

    // Our side of an option (WILL / WONT) and the server's (DO / DONT).
    Option com_port_ = Option::No;
    Option send_binary_ = Option::No;    // we transmit binary
    Option receive_binary_ = Option::No; // the server transmits binary
    Option our_sga_ = Option::No;
    Option their_sga_ = Option::No;
    bool com_port_refused_ = false;
    bool settings_sent_ = false;
    std::array<bool, setting_count> answered_{};
    std::optional<Answer> refusal_;
    QStringList notes_;
};
