/*
 * Ties the two recorders to the link and to their windows. The recorders are hooked to the link's
 * trace for the life of this object, so they record whether or not a window exists. Each window is
 * built on its recorder at the first request and kept for later ones.
 */
#include "ui/service/service_windows.h"

#include "link/module_link.h"
#include "link/port_name.h"
#include "ui/service/exchange_log_window.h"
#include "ui/service/frequency_chart_window.h"
#include "ui/platform/screen_fit.h"
#include "ui/platform/window_lifetime.h"

namespace {

// On the screen, and back also after its native window ended.
void show_fitted(QWidget *window)
{
    fit_to_screen(*window);
    bring_up(*window);
}

} // namespace

ServiceWindows::ServiceWindows(ModuleLink &link) : link_(link)
{
    // Saved lines name the device behind the COM item, as it was opened.
    Log.port_device = [](const QString &name) { return com_device(name); };
    link_.add_trace(&Log);
    link_.add_trace(&Frequency);
}

ServiceWindows::~ServiceWindows()
{
    // Unhooked before the members are destroyed, so the link keeps no pointer to a dead recorder;
    // the link must therefore outlive this object.
    link_.remove_trace(&Frequency);
    link_.remove_trace(&Log);
}

ExchangeLogWindow *ServiceWindows::Exchange_log()
{
    if (!logWindow_)
        logWindow_ = std::make_unique<ExchangeLogWindow>(Log);
    return logWindow_.get();
}

FrequencyChartWindow *ServiceWindows::Freq_chart()
{
    if (!chartWindow_)
        chartWindow_ = std::make_unique<FrequencyChartWindow>(Frequency);
    return chartWindow_.get();
}

void ServiceWindows::show_exchange_log()
{
    show_fitted(Exchange_log());
}

void ServiceWindows::show_freq_chart()
{
    show_fitted(Freq_chart());
}

void ServiceWindows::pace()
{
    // Tests the pointer itself, because Exchange_log() would make a window nobody has opened.
    if (logWindow_)
        logWindow_->pace();
    if (chartWindow_)
        chartWindow_->pace();
}
