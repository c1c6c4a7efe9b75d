// What the link did, in types: for every front end that is not the window's
// message boxes (the command line, the «Сервис» windows, benchmarks, tests).
//
// The link runs these operations:
//
//   Connect     "Подключить": the port opened, the handshake up to the
//               firmware version
//   Disconnect  the closing mode exchange: "Отключить", or the one the link
//               starts itself after "Модуль ЖР57 не обнаружен."
//   Poll        one frequency request
//   Read        the three chunks of the parameter image
//   Write       the image, Reset and Store: one control write each
//
// Each operation begins with Started and ends in exactly one event:
//
//   Connect     Connected, or ConnectionEnded (op Connect: why it did not
//               come about)
//   Disconnect  ConnectionEnded, or Failed (the reply did not close the
//               connection, or the request went to a port already closed)
//   Poll        Frequency, or Failed
//   Read        SettingsRead, or Failed
//   Write, Reset, Store  Done, or Failed
//
// Connect begins before the port is opened; the others as their first
// request goes out. Polls run from the moment the module is found, so a Poll
// may begin and end while Connect still waits for the version; otherwise one
// operation runs at a time.
//
// ConnectionEnded comes whenever the link closes its open port, with the
// reason, and when the port does not open at all (op Connect, PortFailed).
// It ends the connection (the one Connected began), and with it Connect and
// Disconnect, whichever runs (both, when "Отключить" comes before the
// version): its op is Connect while the handshake runs, else Disconnect. Any
// other operation that the end of an open port cuts short fails with the
// same reason (fault, code, detail, problem) just before it.
//
// A command that a later one replaced before it was sent has not begun and
// ends in nothing. A command still pending when the connection ended goes
// out to the closed port later, begins there, and fails (NoAnswer) after the
// reply time-out. A reply that does not answer the request outstanding (a
// frequency reply to a read, a chunk of another address) is not used: the
// operation fails (BadReply), the handshake ends at its deadline, and a
// line that echoes the request ends the connection (Echo).
//
// Listeners are called synchronously on the user-interface thread, at the
// moment the link's state has changed and before the window's message box
// for the same outcome is opened. With no listener the link builds nothing.
#pragma once

#include "link/com_port.h"

#include <QString>

#include <cstdint>
#include <span>

enum class LinkOp : std::uint8_t { Connect, Disconnect, Poll, Read, Write, Reset, Store };

enum class LinkFault : std::uint8_t {
    None,
    AskedFor,        // the front end ended the connection ("Отключить")
    Closed,          // the front end closed the port without the closing exchange
    NoAnswer,        // a request had no reply in time, or the handshake stopped with none outstanding
    PortFailed,      // the port could not be opened, or failed while open; see detail and problem
    ModeUnsupported, // the adapter's error reply 90
    ModuleNotFound,  // the adapter's error reply C0
    AdapterError,    // another error reply of the adapter; the code in `code`
    BadReply,        // the reply stopped short of what its request needs, or does not answer it
    Echo,            // the line sent the request's own bytes back: no adapter answers on it
    Refused,         // a write answered with a status other than 00; the status in `code`
};

struct LinkEvent {
    enum class Kind : std::uint8_t {
        Started,         // the operation began
        Connected,       // the module is found and its firmware version read (`value`)
        ConnectionEnded, // the port is closed; `fault` says why
        Frequency,       // a measured frequency in `value`
        SettingsRead,    // the parameter image read, in `image`
        Done,            // the module confirmed a Write, Reset or Store
        Failed,          // the operation ended without its result; `fault` says why
    };
    Kind kind;
    LinkOp op;
    LinkFault fault = LinkFault::None;
    std::uint8_t code = 0;                 // AdapterError: the error code (bits 0..6); Refused: the status byte
    std::uint32_t value = 0;               // Connected: the version word; Frequency: the reading
    std::span<const std::uint8_t> image{}; // SettingsRead: the 40 bytes; valid only during the call
    QString detail{};                      // PortFailed: the port's own account
    PortProblem problem = PortProblem::Other; // PortFailed: what kind of failure
};

class LinkListener {
public:
    virtual ~LinkListener() = default;
    virtual void link_event(const LinkEvent &event) = 0;
};

// Stable English names, for machines (zr57ctl --json) and logs: "connect",
// "no_answer", ... The fault of LinkFault::None is "".
const char *op_name(LinkOp op);
const char *fault_name(LinkFault fault);
// "bad_port_name", "device_not_found", "not_a_serial_port",
// "permission_denied", "port_busy", "host_not_found", "connection_refused",
// "settings_refused", "connection_closed", "timed_out", "not_rfc2217";
// "port_failed" for PortProblem::Other.
const char *problem_name(PortProblem problem);
