#include "link/module_link.h"

ModuleLink::ModuleLink(Settings_struct &settings, ComPort &port, LinkView &view)
    : Settings(settings), VaComm1(port), Window(view)
{
    VaComm1.OnRxChar = [this](std::int32_t count) { VaComm1OnRxChar(count); };
}

ModuleLink::~ModuleLink()
{
    VaComm1.OnRxChar = nullptr;
}
