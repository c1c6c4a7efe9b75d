// The link to the display module: the tick-driven exchange with the UX40
// adapter, the requests and the handling of their replies, and the
// connection control.
//
// Everything runs on the user-interface thread. Its clock (LinkDriver, or a
// test stepping it by hand) calls Timer1Timer every 10 ms and
// Timer_TimeOutTimer when the guard timer fires; the front end calls the
// menu handlers; the port delivers its receive events to VaComm1OnRxChar.
// One request is outstanding at a time; a reply is complete after three
// silent ticks, and a request without reply for 100 ticks ends the
// connection. So does a handshake left for as long with no request of its
// own outstanding: a reply it could not go on from has stopped it short.
// Opening the port starts a clean exchange.
//
// A reply is used only when it answers the request outstanding, whole
// (ux40_replies.h): one that stops short, or answers another request, or
// has bytes in front, changes nothing of the record, the image or the
// window; it ends its operation (link_events.h says how). A line that
// sends the request's own bytes back ends the connection at once.
//
// The link speaks to the window through LinkView (the boxes, menus and
// fields of the original design), and to everyone through its listeners: the
// frames (LinkTrace) and what came of them (LinkListener).
//
// A handler that opens a message box has made all of its state changes
// before; ticks and receive events that run while the box is open work on
// the state of that moment.
#pragma once

#include "link/com_port.h"
#include "link/link_events.h"
#include "link/link_trace.h"
#include "link/link_view.h"
#include "link/ux40_protocol.h"
#include "link/ux40_replies.h"
#include "settings/settings_record.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The link's guard timer, kept by whoever drives the link: LinkDriver, or a
// test that fires it by hand.
class LinkClock {
public:
    virtual ~LinkClock() = default;
    // Starts (2000 ms) or stops the guard timer Timer_TimeOut. When it fires,
    // the clock calls ModuleLink::Timer_TimeOutTimer.
    virtual void Timer_TimeOut_enabled(bool enabled) = 0;
};

class ModuleLink {
public:
    ModuleLink(Settings_struct &settings, ComPort &port, LinkView &view);
    ~ModuleLink();
    ModuleLink(const ModuleLink &) = delete;
    ModuleLink &operator=(const ModuleLink &) = delete;

    // Link state.
    static constexpr std::int32_t rx_buf_size = 100;
    static constexpr std::int32_t rx_pause_ticks = 3;
    static constexpr std::int32_t answer_timeout_ticks = 100;
    static constexpr std::int32_t poll_ticks = 50;
    static constexpr int guard_ms = 2000;
    static constexpr int tick_ms = 10;

    std::array<std::uint8_t, rx_buf_size> rx_buf{}; // reply being received; kept after handling
    std::int32_t rx_count = 0;          // bytes of the current reply in rx_buf, 0..99
    std::int32_t rx_enable = 0;         // a request is outstanding; bytes are stored
    std::int32_t rx_pause = 0;          // silent ticks still to pass before the reply is complete
    std::int32_t answer_wait = 0;       // request sent, no byte received since
    std::int32_t answer_timeout = 0;    // ticks left before the request counts as unanswered
    // How long a reply is awaited, in ticks: answer_timeout_ticks (a
    // second) unless a front end asks for other patience (zr57ctl --timeout).
    std::int32_t answer_timeout_limit = answer_timeout_ticks;
    std::int32_t command = 0;           // pending request code (see code::), 0 for none
    std::int32_t poll_divider = poll_ticks; // countdown to the next frequency poll
    std::int32_t connect_flag = 0;      // the module has been found; the poll runs
    std::int32_t discon_request = 0;    // the next mode reply ends the connection
    std::int32_t handshake_wait = 0;    // the port is open and the module not found yet
    std::int32_t handshake_timeout = 0; // idle ticks left before the handshake counts as stalled

    // Transfer state. The image on its way from the module and the one on
    // its way to it never share a byte: a read fills param_buf alone, and a
    // write sends write_buf, taken when the user confirmed it.
    std::array<std::uint8_t, Settings_buf_size> param_buf{}; // image read from the module
    std::uint8_t param_index = 0;       // next position in param_buf during a chunked read
    std::array<std::uint8_t, Settings_buf_size> write_buf{}; // image confirmed for writing
    std::uint32_t Version = 0;          // firmware version in hundredths; bit 0: CAN2.0B

    // Exchange engine.
    void Timer1Timer();
    void Send_messages(const std::uint8_t *frame, std::int32_t length);
    void VaComm1OnRxChar(std::int32_t count);

    // Replies and module commands.
    void Handle_reply();
    void N6Click(); // "Прочитать настройки из модуля"
    void N7Click(); // "Загрузить настройки в модуль"
    void N8Click(); // "Сброс модуля"
    void N9Click(); // "Сохранить текущую настройку в памяти"

    // Connection control. The port opened is the one set_port_name names
    // (port_name.h): "COM1" until told otherwise.
    void set_port_name(const QString &name) { port_name_ = name; }
    const QString &port_name() const { return port_name_; }
    void MainMenu_connectClick(); // may throw what ComPort::Open throws
    void Main_menu_disconClick();
    void Timer_TimeOutTimer();
    void Status_connect();
    // Closes the port. Called by a front end, it ends the connection as
    // closing the window does (LinkFault::Closed).
    void Status_no_connect();

    // The clock that keeps the guard timer; none until one is given.
    void set_clock(LinkClock *clock) { clock_ = clock; }

    // Whether a request is outstanding, and which operation is running
    // (link_events.h); the operation stays set between the requests of a
    // chain. Connect runs from "Подключить" until the module's version is
    // read or the connection ends, and other operations (polls, once the
    // module is found) may run meanwhile.
    bool busy() const { return rx_enable != 0; }
    bool running(LinkOp op) const
    {
        return op == LinkOp::Connect ? handshake_wait != 0 : op_active_ && op_ == op;
    }
    bool connected() const { return connect_flag != 0; }
    bool port_open() const { return port_open_; }

    // A reply still owed to an earlier user of the line (a program ended
    // while it waited) may come in just after the port opened. With this on,
    // a reply that does not answer the first mode request of a connection
    // is dropped and the answer awaited anew, and should that wait end
    // unanswered the request is asked again, once. zr57ctl asks for it; the
    // window keeps to its rule that nothing is retried.
    void set_stale_reply_dropped(bool on) { drops_stale_replies_ = on; }

    // Listeners of the frames and events of the link (link_trace.h). They
    // are not owned; a listener removes itself before it goes away, and not
    // from within its own trace().
    void add_trace(LinkTrace *listener);
    void remove_trace(LinkTrace *listener);
    void add_listener(LinkListener *listener);
    void remove_listener(LinkListener *listener);

private:
    // The kinds of message box: an error ("Ошибка связи") or a notice
    // ("Сообщение").
    enum class Box : std::uint8_t { Error, Notice };

    template <std::size_t N>
    void send(const Frame<N> &frame)
    {
        Send_messages(frame.data(), static_cast<std::int32_t>(N));
    }
    void send_pending(std::int32_t pending);
    void send_req_write_image();
    void take_chunk(std::size_t count);
    // What handling a reply came to: the box it brings, opened once all of
    // the link's state has changed, and why the operation that does not go
    // on from the reply ends without its result.
    struct Reply_outcome {
        QString (*message)() = nullptr;
        Box box = Box::Error;
        LinkFault fault = LinkFault::BadReply;
        std::uint8_t code = 0;
    };
    void handle_error_reply(Frame_bytes reply, Reply_outcome &outcome);
    void handle_mode_reply(Frame_bytes reply);
    void handle_write_reply(Frame_bytes reply, Reply_outcome &outcome);
    void handle_read_reply(Frame_bytes reply);
    void handshake_stalled();
    void port_failed(const QString &why, PortProblem problem);

    // Operations (link_events.h).
    void begin_op(LinkOp op);
    void end_op(LinkEvent::Kind kind, LinkFault fault = LinkFault::None, std::uint8_t code = 0,
                std::uint32_t value = 0, std::span<const std::uint8_t> image = {});
    // The reply is no answer to the request outstanding (ReplyFit).
    void unfit_reply(ReplyFit fit);
    void echoed();
    // The handshake's first request, answered by something else, is awaited
    // anew (set_stale_reply_dropped); false when that is not the case.
    bool drop_stale_reply();
    // Why the closing exchange ends the connection.
    LinkFault closing_fault() const { return module_missing_ ? LinkFault::ModuleNotFound : LinkFault::AskedFor; }
    // Status_no_connect for a reason of the link's own.
    void end_connection(LinkFault why, const QString &detail = {}, PortProblem problem = PortProblem::Other,
                        std::uint8_t code = 0);
    void emit_event(const LinkEvent &event);

    // Tells the listeners, if any.
    void trace(TraceKind kind, std::span<const std::uint8_t> bytes = {}, const QString &text = {},
               const QString &caption = {});
    // A message box for the user, traced as well.
    void report(Box box, const QString &text);

    Settings_struct &Settings;
    ComPort &VaComm1;
    LinkView &Window;
    LinkClock *clock_ = nullptr;
    QString port_name_ = QStringLiteral("COM1");
    std::vector<LinkTrace *> traces_;
    std::vector<LinkListener *> listeners_;
    bool port_open_ = false; // whether Status_no_connect closes an open port

    // The operation whose requests are on the line: a poll, a command, the
    // closing exchange, or (LinkOp::Connect) the handshake's own requests.
    // The handshake as an operation is handshake_wait.
    LinkOp op_ = LinkOp::Connect;
    bool op_active_ = false;
    std::array<std::uint8_t, req_write_image_length> request_{}; // the outstanding request's frame
    std::size_t request_length_ = 0;
    bool drops_stale_replies_ = false; // set_stale_reply_dropped
    // The first mode request of the connection is due or out: a reply that
    // does not answer it may be stale (set_stale_reply_dropped).
    bool first_request_ = false;
    bool ask_again_ = false;           // a stale reply was dropped: ask once more on time-out
    std::int32_t reply_length_ = rx_buf_size; // bytes of the reply being handled
    LinkFault handshake_fault_ = LinkFault::NoAnswer; // why a stalled handshake ended
    std::uint8_t handshake_code_ = 0;       // with it, the adapter's error code
    bool module_missing_ = false;           // the closing exchange follows "Модуль ЖР57 не обнаружен."
    // Why Status_no_connect ends the connection: the front end closed the
    // port, unless the link says otherwise (end_connection).
    struct Ending {
        LinkFault fault = LinkFault::Closed;
        std::uint8_t code = 0;
        QString detail;
        PortProblem problem = PortProblem::Other;
    };
    Ending ending_;
};
