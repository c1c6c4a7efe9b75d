// One port of the command line: its own port, its own settings record, its
// own ModuleLink and the link's clock (LinkDriver), the commands going
// through the window's menu handlers. The link's view shows nothing and
// answers every question "Да" (the user's command is the confirmation); what
// came of each step the session learns from the link's events.
//
// A session runs one task as a chain of steps (connect, the operation,
// disconnect) on the event loop of the program; many sessions run side by
// side in the same loop.
#pragma once

#include "link/link_driver.h"
#include "link/link_events.h"
#include "link/link_trace.h"
#include "link/link_view.h"
#include "link/module_link.h"
#include "link/ports/machine_port.h"
#include "settings/settings_record.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

enum class Task {
    Info,    // connect, the version, one frequency, disconnect
    Read,    // the settings of the module
    Write,   // the given settings, then optionally verify and store
    Reset,   // "Сброс модуля"
    Store,   // "Сохранить текущую настройку в памяти"
    Monitor, // the frequency at every poll, until interrupted or `count` values
};

struct SessionPlan {
    Task task = Task::Info;
    Settings_struct to_write{}; // Write
    bool verify = false;        // Write: read back and compare
    bool store = false;         // Write: then store in non-volatile memory
    int count = 0;              // Monitor: values to take; 0 for no limit
};

struct PortResult {
    enum class Status {
        Running,
        Done,
        Failed,      // error: the reason
        Differs,     // the module holds other settings than were written
        Interrupted, // Ctrl+C
    };
    Status status = Status::Running;
    QString error;
    LinkFault fault = LinkFault::None;     // Failed: the link's reason, where the link gave one
    std::uint8_t code = 0;                 // with it: the adapter's error code or the write status
    std::optional<std::uint32_t> version;  // as the module reported it
    std::optional<std::uint32_t> freq;     // the last measured frequency
    std::optional<Settings_struct> read;   // the settings read (Read, and Write with verify)
    Settings_struct written{};             // Write: what was written
};

class PortSession final : public LinkListener, public LinkTrace {
public:
    PortSession(QString port, SessionPlan plan);
    ~PortSession() override;
    PortSession(const PortSession &) = delete;
    PortSession &operator=(const PortSession &) = delete;

    const QString &port() const { return port_; }
    const PortResult &result() const { return result_; }
    bool finished() const { return step_ == Step::Finished; }

    // Called when the session has finished, from the event loop.
    std::function<void(PortSession &)> on_finished;
    // Monitor: called with every frequency the module reports.
    std::function<void(PortSession &, std::uint32_t freq)> on_frequency;
    // Every frame and event of the link.
    std::function<void(const TraceEntry &)> on_trace;

    void start();
    // Ends the session at once: the port is closed (as when the window is
    // closed, without the disconnection exchange).
    void interrupt();

    // LinkListener
    void link_event(const LinkEvent &event) override;

    // LinkTrace
    void trace(const TraceEntry &entry) override;

private:
    enum class Step { Idle, Connect, Write, Verify, Store, Reset, Read, WaitFreq, Monitor, Disconnect, Finished };

    void begin(Step step);
    void next();
    void advance();
    void fail(const QString &error, bool link_ends_itself, LinkFault fault = LinkFault::None,
              std::uint8_t code = 0);
    void finish();
    void clear_events();

    QString port_;
    SessionPlan plan_;
    PortResult result_;
    Settings_struct record_{};
    MachinePort device_;
    NullLinkView view_;
    ModuleLink link_;
    std::optional<LinkDriver> driver_; // from start() on
    QElapsedTimer step_clock_;
    qint64 step_limit_ms_ = 0; // 0: no limit
    std::vector<Step> steps_;
    std::size_t step_index_ = 0;
    Step step_ = Step::Idle;

    // What the link has told since the step began.
    bool connected_ = false;
    bool disconnected_ = false;
    bool read_done_ = false;
    bool write_done_ = false;
    int freq_count_ = 0;
    std::optional<LinkEvent> ended_;     // the connection ended by itself (not asked for)
    std::optional<LinkEvent> failed_;    // the step's operation failed
    std::optional<LinkEvent> poll_failed_;
};
