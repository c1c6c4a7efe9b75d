// The link to the display module: the tick-driven exchange with the UX40
// adapter, the requests and the handling of their replies, and the
// connection control.
//
// Everything runs on the user-interface thread. The window calls Timer1Timer
// every 10 ms, Timer_TimeOutTimer when its guard timer fires, and the menu
// handlers; the port delivers its receive events to VaComm1OnRxChar. One
// request is outstanding at a time; a reply is complete after three silent
// ticks, and a request without reply for 100 ticks ends the connection. So
// does a handshake left for as long with no request outstanding: a reply it
// could not go on from has stopped it short. Opening the port starts a clean
// exchange.
//
// A handler that opens a message box has made all of its state changes
// before; ticks and receive events that run while the box is open work on
// the state of that moment.
#pragma once

#include "link/com_port.h"
#include "link/link_trace.h"
#include "link/link_view.h"
#include "link/ux40_protocol.h"
#include "settings/settings_record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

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

    std::array<std::uint8_t, rx_buf_size> rx_buf{}; // reply being received; kept after handling
    std::int32_t rx_count = 0;          // bytes of the current reply in rx_buf, 0..99
    std::int32_t rx_enable = 0;         // a request is outstanding; bytes are stored
    std::int32_t rx_pause = 0;          // silent ticks still to pass before the reply is complete
    std::int32_t answer_wait = 0;       // request sent, no byte received since
    std::int32_t answer_timeout = 0;    // ticks left before the request counts as unanswered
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

    // Connection control.
    void MainMenu_connectClick(); // may throw what ComPort::Open throws
    void Main_menu_disconClick();
    void Timer_TimeOutTimer();
    void Status_connect();
    void Status_no_connect();

    // Listeners of the frames and events of the link (link_trace.h). They
    // are not owned; a listener removes itself before it goes away, and not
    // from within its own trace().
    void add_trace(LinkTrace *listener);
    void remove_trace(LinkTrace *listener);

private:
    template <std::size_t N>
    void send(const Frame<N> &frame)
    {
        Send_messages(frame.data(), static_cast<std::int32_t>(N));
    }
    void send_pending(std::int32_t pending);
    void send_req_write_image();
    void take_chunk(std::size_t count);
    void handle_error_reply();
    void handle_mode_reply();
    void handle_read_reply();
    void handshake_stalled();

    // Tells the listeners, if any.
    void trace(TraceKind kind, std::span<const std::uint8_t> bytes = {}, const QString &text = {},
               const QString &caption = {});
    // A message box for the user, traced as well.
    void report(const QString &text, const QString &caption);

    Settings_struct &Settings;
    ComPort &VaComm1;
    LinkView &Window;
    std::vector<LinkTrace *> traces_;
    bool port_open_ = false; // for the trace: whether Status_no_connect closes an open port
};
