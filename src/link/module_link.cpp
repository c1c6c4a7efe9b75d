/*
 * Ties the link to its port and passes on what happens to those who listen. The port's callbacks
 * enter here and lead to the receive handler, the failure handler or a trace entry. Outward there
 * are two separate lists: trace() serves the frame and event log, emit_event() the operations,
 * which begin_op and end_op bracket through the shared op_ and op_active_. report() both traces a
 * notice and opens its box. The name functions at the end turn enum values into fixed English
 * words.
 */
#include "link/module_link.h"

#include "link/link_texts.h"

#include <algorithm>

// Settings, port and view are kept as references and must outlive the link. The callbacks capture
// this, which ties them to the object's address.
ModuleLink::ModuleLink(Settings_struct &settings, ComPort &port, LinkView &view)
    : Settings(settings), VaComm1(port), Window(view)
{
    VaComm1.OnRxChar = [this](std::int32_t count) { VaComm1OnRxChar(count); };
    VaComm1.OnFailure = [this](const QString &why, PortProblem problem) { port_failed(why, problem); };
    VaComm1.OnNote = [this](const QString &note) { trace(TraceKind::PortNote, {}, note); };
}

ModuleLink::~ModuleLink()
{
    // The port is not owned and may live on; a callback left in place would then call into a
    // destroyed link.
    VaComm1.OnRxChar = nullptr;
    VaComm1.OnFailure = nullptr;
    VaComm1.OnNote = nullptr;
}

namespace {

template <typename Listener>
void add_to(std::vector<Listener *> &list, Listener *listener)
{
    // Null and repeated listeners are ignored, so one added twice is told once and a single
    // removal is enough.
    if (listener && std::find(list.begin(), list.end(), listener) == list.end())
        list.push_back(listener);
}

template <typename Listener>
void remove_from(std::vector<Listener *> &list, Listener *listener)
{
    // Removing a listener that is not in the list changes nothing.
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

} // namespace

void ModuleLink::add_trace(LinkTrace *listener)
{
    add_to(traces_, listener);
}

void ModuleLink::remove_trace(LinkTrace *listener)
{
    remove_from(traces_, listener);
}

void ModuleLink::add_listener(LinkListener *listener)
{
    add_to(listeners_, listener);
}

void ModuleLink::remove_listener(LinkListener *listener)
{
    remove_from(listeners_, listener);
}

void ModuleLink::trace(TraceKind kind, std::span<const std::uint8_t> bytes, const QString &text,
                       const QString &caption)
{
    if (traces_.empty())
        return;
    const TraceEntry entry{kind, bytes, text, caption};
    // Walks the list itself, not a copy as emit_event does: adding or removing a trace listener
    // during this loop would invalidate it.
    for (LinkTrace *listener : traces_)
        listener->trace(entry);
}

void ModuleLink::report(Box box, const QString &text)
{
    const QString caption = box == Box::Error ? link_text::link_error() : link_text::notice();
    // Traced before the box opens, because Message blocks while events keep running; the entry
    // thus precedes whatever happens behind the open box.
    trace(box == Box::Error ? TraceKind::ErrorMessage : TraceKind::Message, {}, text, caption);
    Window.Message(text, caption);
}

void ModuleLink::emit_event(const LinkEvent &event)
{
    // A listener may remove itself from within: walk a copy.
    if (listeners_.empty())
        return;
    const std::vector<LinkListener *> listeners = listeners_;
    // The search in the live list skips a listener that an earlier one has just removed and
    // perhaps destroyed. One added during the event is first told of the next.
    for (LinkListener *listener : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->link_event(event);
}

void ModuleLink::begin_op(LinkOp op)
{
    // Set before the event goes out, so a listener that asks the link finds the operation already
    // active.
    op_ = op;
    op_active_ = true;
    if (!listeners_.empty())
        emit_event({LinkEvent::Kind::Started, op});
}

void ModuleLink::end_op(LinkEvent::Kind kind, LinkFault fault, std::uint8_t code, std::uint32_t value,
                        std::span<const std::uint8_t> image)
{
    // The first ending counts: a later call for the same operation finds the flag cleared and
    // sends no second event.
    if (!op_active_)
        return;
    op_active_ = false;
    if (!listeners_.empty())
        emit_event({kind, op_, fault, code, value, image, {}, PortProblem::Other});
}

const char *op_name(LinkOp op)
{
    switch (op) {
    case LinkOp::Connect:
        return "connect";
    case LinkOp::Disconnect:
        return "disconnect";
    case LinkOp::Poll:
        return "poll";
    case LinkOp::Read:
        return "read";
    case LinkOp::Write:
        return "write";
    case LinkOp::Reset:
        return "reset";
    case LinkOp::Store:
        return "store";
    }
    return "";
}

const char *problem_name(PortProblem problem)
{
    switch (problem) {
    case PortProblem::Other:
        return "port_failed";
    case PortProblem::BadName:
        return "bad_port_name";
    case PortProblem::NotFound:
        return "device_not_found";
    case PortProblem::NotSerial:
        return "not_a_serial_port";
    case PortProblem::NoPermission:
        return "permission_denied";
    case PortProblem::Busy:
        return "port_busy";
    case PortProblem::HostNotFound:
        return "host_not_found";
    case PortProblem::Refused:
        return "connection_refused";
    case PortProblem::SettingsRefused:
        return "settings_refused";
    case PortProblem::Closed:
        return "connection_closed";
    case PortProblem::TimedOut:
        return "timed_out";
    case PortProblem::NotRfc2217:
        return "not_rfc2217";
    }
    // A value outside the cases reads the same as PortProblem::Other.
    return "port_failed";
}

// Gives an empty string for None, so callers can take empty as no fault.
const char *fault_name(LinkFault fault)
{
    switch (fault) {
    case LinkFault::None:
        return "";
    case LinkFault::AskedFor:
        return "asked_for";
    case LinkFault::Closed:
        return "closed";
    case LinkFault::NoAnswer:
        return "no_answer";
    case LinkFault::PortFailed:
        return "port_failed";
    case LinkFault::ModeUnsupported:
        return "mode_unsupported";
    case LinkFault::ModuleNotFound:
        return "module_not_found";
    case LinkFault::AdapterError:
        return "adapter_error";
    case LinkFault::BadReply:
        return "bad_reply";
    case LinkFault::Echo:
        return "echo";
    case LinkFault::Refused:
        return "refused";
    }
    return "";
}
