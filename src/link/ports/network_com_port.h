// The module link's port on a serial device server, over Qt Network: a TCP
// connection that passes the line's bytes both ways ("tcp://HOST:PORT"), or
// Telnet with COM-port control ("rfc2217://HOST:PORT", rfc2217_client.h),
// which first sets the server's line to 19200 bit/s 8N1 without flow
// control.
//
// Open waits for the connection, and for RFC 2217 for the server's answers
// to the line's settings: a refused baud rate or data format fails the
// opening, and so does a server that does not take COM-port control within
// a second (NotRfc2217: a silent listener, a port passing raw bytes) or
// leaves the line's format unconfirmed (TimedOut), before any line data is
// sent. A flow control, DTR or RTS left unanswered (ser2net in front of a
// line without modem lines never answers DTR and RTS, and Open does not
// wait for them) is told through OnNote, for the trace, and the port opens
// all the same. Input that arrived before the port opened is dropped, as
// on a serial port.
//
// A server that lets one client use a line at a time and puts another one
// out with a few words ("Port already in use", ser2net) fails the port as
// Busy, whether while opening or afterwards.
//
// Each frame goes out in one write (Flush), with TCP_NODELAY set; the
// exchange engine's silence rule joins a reply that arrives in several
// segments as it does on a serial line. A connection the server closes, or
// one that fails, closes the port and is reported through OnFailure.
//
// Every failure is one message in Russian naming the address, with its
// PortProblem: HostNotFound, Refused, SettingsRefused, NotRfc2217, Busy,
// Closed, TimedOut.
#pragma once

#include "link/com_port.h"
#include "link/ports/rfc2217_client.h"

#include <QByteArray>
#include <QMetaObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class NetworkComPort final : public ComPort {
public:
    enum class Kind : std::uint8_t { Raw, Rfc2217 };

    // How long Open waits for the connection, and for the server's answers
    // to the line's settings (baud rate, format, flow control); DTR and RTS
    // are not waited for: answers that have not come this long after the
    // opening are told through OnNote then.
    static constexpr int connect_timeout_ms = 5000;
    static constexpr int settings_timeout_ms = 1000;

    NetworkComPort();
    ~NetworkComPort() override;
    NetworkComPort(const NetworkComPort &) = delete;
    NetworkComPort &operator=(const NetworkComPort &) = delete;

    // Opens "tcp://HOST:PORT" or "rfc2217://HOST:PORT". Throws ComPortError.
    void Open(const QString &device_name) override;
    void Close() override;
    void WriteChar(std::uint8_t byte) override;
    void Flush() override;
    bool ReadChar(std::uint8_t &byte) override;
    QString Device() const override { return address_; }

    bool IsOpen() const { return open_; }

private:
    [[noreturn]] void fail_open(const QString &why, PortProblem problem, const QString &hint = {});
    void negotiate();
    void received();
    void lost();
    void note(const QString &text);
    void missing_note();
    void send_keeping_input(const QByteArray &bytes);
    QByteArray left_to_read() const;
    void hear(const QByteArray &bytes);
    bool in_use() const;
    PortProblem closed_problem() const;
    QString closed_text() const;

    std::unique_ptr<QTcpSocket> socket_;
    std::unique_ptr<Rfc2217Client> telnet_;
    QTimer flush_timer_;
    QTimer answers_timer_; // the settings left unanswered at the opening
    QString address_;
    QByteArray pending_; // written, not yet sent
    QByteArray input_;   // received, not yet read
    QByteArray heard_;   // the newest line data the server sent, for its words on closing
    qsizetype input_at_ = 0;
    bool open_ = false;
    std::array<QMetaObject::Connection, 3> events_;
};
