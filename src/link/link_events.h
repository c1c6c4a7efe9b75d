// What the link did, in types: for every front end that is not the window's
// message boxes (the command line, the «Сервис» windows, benchmarks, tests).
//
// The link runs operations one request chain at a time:
//
//   Connect     "Подключить": the port opened, the handshake up to the
//               firmware version
//   Disconnect  "Отключить": the closing mode exchange
//   Poll        one frequency request
//   Read        the three chunks of the parameter image
//   Write       the image, Reset and Store: one control write each
//
// Each operation that has begun ends in exactly one event:
//
//   Connect     Connected, or ConnectionEnded (why it did not come about)
//   Disconnect  ConnectionEnded (AskedFor), or Failed (the reply did not fit)
//   Poll        Frequency, or Failed
//   Read        SettingsRead, or Failed
//   Write, Reset, Store  Done, or Failed
//
// An operation that the end of the connection cuts short fails with the
// connection's reason, just before ConnectionEnded. A command that a later
// one replaced before it was sent has not begun and ends in nothing.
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
    NoAnswer,        // a request had no reply in time, or the handshake stopped short
    PortFailed,      // the port could not be opened, or failed while open; see detail
    ModeUnsupported, // the adapter's error reply 90
    ModuleNotFound,  // the adapter's error reply C0
    AdapterError,    // another error reply of the adapter; the code in `code`
    BadReply,        // the reply stopped short of what its request needs, or does not answer it
    Refused,         // a write answered with a status other than 00; the status in `code`
};

struct LinkEvent {
    enum class Kind : std::uint8_t {
        Started,         // the operation's first request went out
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
// "settings_refused", "connection_closed", "timed_out"; "port_failed" for
// PortProblem::Other.
const char *problem_name(PortProblem problem);
