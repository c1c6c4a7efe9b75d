// Opening and closing the connection, and the window's two link states.
#include "link/module_link.h"

#include <QString>

#include <exception>

// Opens the marked port and leaves the mode request pending; the handshake
// runs on the ticks. If opening fails, the error leaves here with the guard
// timer running, and the guard brings the menus back 2000 ms later.
void ModuleLink::MainMenu_connectClick()
{
    Window.Menu_enabled(LinkMenu::MainMenu_COM1_sel, false);
    Window.Menu_enabled(LinkMenu::MainMenu_connect, false);
    int port = 1;
    for (int n = 1; n <= 4; ++n)
        if (Window.Menu_sel_COM_checked(n))
            port = n;
    Window.Timer_TimeOut_enabled(true);
    const QString device = QStringLiteral("COM%1").arg(port);
    try {
        VaComm1.Open(device);
    } catch (const std::exception &e) {
        trace(TraceKind::PortError, {}, QString::fromLocal8Bit(e.what()));
        throw;
    }
    port_open_ = true;
    trace(TraceKind::PortOpened, {}, device);
    // A clean exchange: a request still awaited on the closed port (a code
    // that was pending when the last connection ended) is forgotten, so that
    // its time-out cannot end this connection.
    answer_wait = 0;
    rx_enable = 0;
    rx_count = 0;
    command = code::mode;
    discon_request = 0;
    handshake_wait = 1;
    handshake_timeout = answer_timeout_ticks;
    Window.Timer_TimeOut_enabled(false);
}

// The reply to the mode request closes the connection.
void ModuleLink::Main_menu_disconClick()
{
    command = code::mode;
    discon_request = 1;
}

void ModuleLink::Timer_TimeOutTimer()
{
    Window.Timer_TimeOut_enabled(false);
    Status_no_connect();
}

// The handshake has come to a stop (Timer1Timer). A missing module has been
// reported already; its connection ends without a second message.
void ModuleLink::handshake_stalled()
{
    trace(TraceKind::TimeOut, {}, QStringLiteral("подключение не завершено"));
    const bool reported = discon_request != 0;
    Status_no_connect();
    if (!reported)
        report(QStringLiteral("Нет ответа от модуля UX40"), QStringLiteral("Ошибка связи"));
}

void ModuleLink::Status_connect()
{
    Window.Timer_TimeOut_enabled(false);
    handshake_wait = 0;
    if (!connect_flag)
        trace(TraceKind::Connected);
    connect_flag = 1;
    Window.Menu_enabled(LinkMenu::Main_menu_control, true);
    Window.Menu_enabled(LinkMenu::Main_menu_discon, true);
}

// Leaves command and discon_request alone: a code still pending goes out on
// a later tick, to the closed port, and ends in the time-out.
void ModuleLink::Status_no_connect()
{
    Window.Timer_TimeOut_enabled(false);
    answer_wait = 0;
    rx_enable = 0;
    handshake_wait = 0;
    if (rx_count > 0)
        trace(TraceKind::Dropped, {rx_buf.data(), static_cast<std::size_t>(rx_count)});
    rx_count = 0;
    VaComm1.Close();
    if (port_open_)
        trace(TraceKind::PortClosed);
    port_open_ = false;
    Window.Menu_enabled(LinkMenu::MainMenu_COM1_sel, true);
    Window.Menu_enabled(LinkMenu::MainMenu_connect, true);
    Window.Menu_enabled(LinkMenu::Main_menu_discon, false);
    Window.Menu_enabled(LinkMenu::Main_menu_control, false);
    Window.Image_flash_visible(false);
    if (connect_flag)
        trace(TraceKind::Disconnected);
    connect_flag = 0;
}
