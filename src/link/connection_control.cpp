// Opening and closing the connection, and the window's two link states.
#include "link/module_link.h"

#include "link/link_texts.h"

#include <QCoreApplication>
#include <QString>

#include <exception>
#include <utility>

namespace {

void guard(LinkClock *clock, bool enabled)
{
    if (clock)
        clock->Timer_TimeOut_enabled(enabled);
}

} // namespace

// Opens the port set_port_name named and leaves the mode request pending;
// the handshake runs on the ticks. If opening fails, the error leaves here
// with the guard timer running, and the guard brings the menus back 2000 ms
// later.
void ModuleLink::MainMenu_connectClick()
{
    Window.Menu_enabled(LinkMenu::MainMenu_COM1_sel, false);
    Window.Menu_enabled(LinkMenu::MainMenu_connect, false);
    guard(clock_, true);
    if (!listeners_.empty())
        emit_event({LinkEvent::Kind::Started, LinkOp::Connect});
    try {
        VaComm1.Open(port_name_);
    } catch (const std::exception &e) {
        const QString why = QString::fromLocal8Bit(e.what());
        trace(TraceKind::PortError, {}, why);
        if (!listeners_.empty()) {
            const auto *port_error = dynamic_cast<const ComPortError *>(&e);
            emit_event({LinkEvent::Kind::ConnectionEnded, LinkOp::Connect, LinkFault::PortFailed, 0, 0, {}, why,
                        port_error ? port_error->problem() : PortProblem::Other});
        }
        throw;
    }
    port_open_ = true;
    trace(TraceKind::PortOpened, {}, VaComm1.Device());
    // A clean exchange: a request still awaited on the closed port (a code
    // that was pending when the last connection ended) is forgotten, so that
    // its time-out cannot end this connection; its operation ends here.
    if (op_active_ && op_ != LinkOp::Connect)
        end_op(LinkEvent::Kind::Failed, LinkFault::Closed);
    op_active_ = false;
    answer_wait = 0;
    rx_enable = 0;
    rx_count = 0;
    command = code::mode;
    discon_request = 0;
    module_missing_ = false;
    handshake_fault_ = LinkFault::NoAnswer;
    handshake_code_ = 0;
    handshake_wait = 1;
    handshake_timeout = answer_timeout_limit;
    first_request_ = true;
    ask_again_ = false;
    guard(clock_, false);
}

// The reply to the mode request closes the connection.
void ModuleLink::Main_menu_disconClick()
{
    command = code::mode;
    discon_request = 1;
}

void ModuleLink::Timer_TimeOutTimer()
{
    guard(clock_, false);
    Status_no_connect();
}

// The handshake has come to a stop (Timer1Timer). A missing module has been
// reported already, and a closing exchange asked for needs no message: the
// connection ends without one.
void ModuleLink::handshake_stalled()
{
    trace(TraceKind::TimeOut, {}, QCoreApplication::translate("trace", "подключение не завершено"));
    const bool reported = discon_request != 0;
    if (module_missing_)
        end_connection(LinkFault::ModuleNotFound);
    else
        end_connection(handshake_fault_, {}, PortProblem::Other, handshake_code_);
    if (!reported)
        report(Box::Error, link_text::no_answer());
}

// The port failed by itself (a network connection lost): the connection
// ends at once, with the port's own account.
void ModuleLink::port_failed(const QString &why, PortProblem problem)
{
    if (!port_open_)
        return;
    trace(TraceKind::PortError, {}, why);
    end_connection(LinkFault::PortFailed, why, problem);
    report(Box::Error, why);
}

// The module is found. The handshake goes on until its version is read.
void ModuleLink::Status_connect()
{
    guard(clock_, false);
    if (!connect_flag)
        trace(TraceKind::Connected);
    connect_flag = 1;
    Window.Menu_enabled(LinkMenu::Main_menu_control, true);
    Window.Menu_enabled(LinkMenu::Main_menu_discon, true);
}

void ModuleLink::end_connection(LinkFault why, const QString &detail, PortProblem problem, std::uint8_t code)
{
    ending_ = {why, code, detail, problem};
    Status_no_connect();
}

// Leaves command and discon_request alone: a code still pending goes out on
// a later tick, to the closed port, and ends in the time-out.
void ModuleLink::Status_no_connect()
{
    const Ending why = std::exchange(ending_, Ending{});
    const bool was_open = port_open_;
    const bool in_handshake = handshake_wait != 0;

    guard(clock_, false);
    answer_wait = 0;
    rx_enable = 0;
    handshake_wait = 0;
    first_request_ = false;
    ask_again_ = false;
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

    // An operation cut short fails with the connection's reason. The end of
    // the connection is the end of the handshake and of the closing
    // exchange, whichever runs (both, for "Отключить" before the module's
    // version came). The handshake's own requests are no operation of their
    // own; sent to a closed port, neither is a closing request.
    const bool ends_here = op_ == LinkOp::Connect || (was_open && op_ == LinkOp::Disconnect);
    if (op_active_ && !ends_here) {
        op_active_ = false;
        if (!listeners_.empty())
            emit_event({LinkEvent::Kind::Failed, op_, why.fault, why.code, 0, {}, why.detail, why.problem});
    }
    op_active_ = false;
    if (was_open && !listeners_.empty())
        emit_event({LinkEvent::Kind::ConnectionEnded, in_handshake ? LinkOp::Connect : LinkOp::Disconnect,
                    why.fault, why.code, 0, {}, why.detail, why.problem});
}
