// A tap on the module link: every frame that goes over the line and every
// event of the link, for whoever wants to see them (an exchange log, a trace
// file). The link calls its listeners synchronously, on the user-interface
// thread, at the moment things happen; a listener copies what it keeps and
// stamps the time itself. With no listener the link builds no entries.
#pragma once

#include <QString>

#include <cstdint>
#include <span>

enum class TraceKind {
    Sent,         // bytes: a request frame written to the port
    Received,     // bytes: a complete reply, as the engine hands it on
    Dropped,      // bytes: received while no request was outstanding, or
                  // cut off by the end of the connection; not handled
    PortOpened,   // text: the port's name as the link asked for it ("COM1");
                  // the exchange starts afresh, a request still awaited on
                  // the closed port is forgotten
    PortError,    // text: why the port could not be opened
    PortClosed,   // the link closed its open port
    Connected,    // the module was found; the poll runs from now on
    Disconnected, // the connection to the module has ended
    TimeOut,      // no reply to the request outstanding; with text, what
                  // else did not come in time ("подключение не завершено":
                  // the handshake stopped short of finding the module)
    Message,      // text and caption: a notice the link gave the user
                  // ("Параметры успешно переданы в модуль ЖР57")
    ErrorMessage, // text and caption: a failure the link reported to the user
    PortNote,     // text: a remark of the port (settings a serial device
                  // server did not confirm); nothing failed by it
};

struct TraceEntry {
    TraceKind kind;
    std::span<const std::uint8_t> bytes{}; // valid only during the call
    QString text{};
    QString caption{};
};

class LinkTrace {
public:
    virtual ~LinkTrace() = default;
    virtual void trace(const TraceEntry &entry) = 0;
};
