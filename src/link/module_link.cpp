#include "link/module_link.h"

#include <algorithm>

ModuleLink::ModuleLink(Settings_struct &settings, ComPort &port, LinkView &view)
    : Settings(settings), VaComm1(port), Window(view)
{
    VaComm1.OnRxChar = [this](std::int32_t count) { VaComm1OnRxChar(count); };
}

ModuleLink::~ModuleLink()
{
    VaComm1.OnRxChar = nullptr;
}

void ModuleLink::add_trace(LinkTrace *listener)
{
    if (listener && std::find(traces_.begin(), traces_.end(), listener) == traces_.end())
        traces_.push_back(listener);
}

void ModuleLink::remove_trace(LinkTrace *listener)
{
    traces_.erase(std::remove(traces_.begin(), traces_.end(), listener), traces_.end());
}

void ModuleLink::trace(TraceKind kind, std::span<const std::uint8_t> bytes, const QString &text,
                       const QString &caption)
{
    if (traces_.empty())
        return;
    const TraceEntry entry{kind, bytes, text, caption};
    for (LinkTrace *listener : traces_)
        listener->trace(entry);
}

void ModuleLink::report(const QString &text, const QString &caption)
{
    trace(TraceKind::Message, {}, text, caption);
    Window.Message(text, caption);
}
