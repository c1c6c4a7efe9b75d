// The menu «Сервис» of the main window: the exchange log and the frequency
// chart. Both record from the moment this object exists, listening to the
// link's trace and events; their windows are made the first time they are
// opened and live on, hidden, when closed. The owner calls pace() right
// after every tick of the link, and the open windows show what has come in
// then, between two ticks.
#pragma once

#include "ui/service/exchange_log.h"
#include "ui/service/frequency_series.h"

#include <memory>

class ExchangeLogWindow;
class FrequencyChartWindow;
class ModuleLink;

class ServiceWindows {
public:
    explicit ServiceWindows(ModuleLink &link);
    ~ServiceWindows();
    ServiceWindows(const ServiceWindows &) = delete;
    ServiceWindows &operator=(const ServiceWindows &) = delete;

    ExchangeLog Log;
    FrequencySeries Frequency;

    // The windows, made when first asked for.
    ExchangeLogWindow *Exchange_log();
    FrequencyChartWindow *Freq_chart();

    // «Журнал обмена», «График частоты»: shows the window, or brings it to
    // the front.
    void show_exchange_log();
    void show_freq_chart();

    // Right after a tick: the open windows catch up when they are due.
    void pace();

    // The recorders hear the link (from the start), or stop hearing it.
    void listen();
    void stop_listening();

private:
    ModuleLink &link_;
    std::unique_ptr<ExchangeLogWindow> logWindow_;
    std::unique_ptr<FrequencyChartWindow> chartWindow_;
};
