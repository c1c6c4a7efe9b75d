// One port of the command line: its own port, its own settings record, its
// own ModuleLink and the link's clock (LinkDriver), the commands going
// through the window's menu handlers. The link's view shows nothing and
// answers every question "Да" (the user's command is the confirmation); what
// came of each step the session learns from the link's events alone.
//
// A session runs one task as a chain of steps (connect, the operation,
// disconnect) on the event loop of the program; many sessions run side by
// side in the same loop. Its result (PortResult) is what the report of the
// port is made of.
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
    bool dry_run = false;       // Write: only read the module and compare (Differs: a write would change it)
    int count = 0;              // Monitor: values to take; 0 for no limit
    int timeout_ms = 1000;      // how long the link waits for a reply
};

struct PortResult {
    enum class Status {
        Running,
        Done,
        Failed,      // error: the reason
        Differs,     // the module holds other settings than were written
        Interrupted, // a signal ended the task before its end
        Unconfirmed, // a write, reset or store went out and its confirmation did not come
                     // whole: the module may have taken it; error: why
    };
    Status status = Status::Running;
    QString error;      // what went wrong, in Russian
    QString hint;       // what the user can do about it; often empty
    QString error_code; // the same for machines: "no_answer", "port_busy", "interrupted", ...
    QString stage;      // the step that failed: "connect", "write", "verify", ...; empty when none did
    QString device;     // the device the port stands for on this machine ("COM1": "/dev/ttyUSB0")
    bool port_opened = false; // the port opened (what failed after that is the line's)
    std::optional<std::uint32_t> version;  // as the module reported it
    std::optional<std::uint32_t> freq;     // the last measured frequency
    std::optional<Settings_struct> read;   // the settings read (Read, and Write with verify)
    Settings_struct written{};             // Write: what was to be written
    int values = 0;                        // Monitor: readings taken
    // What the module confirmed: Write, its verification, Store, Reset.
    bool write_done = false;
    bool verified = false;
    bool store_done = false;
    bool reset_done = false;
};

class PortSession final : public LinkListener, public LinkTrace {
public:
    PortSession(QString port, SessionPlan plan);
    ~PortSession() override;
    PortSession(const PortSession &) = delete;
    PortSession &operator=(const PortSession &) = delete;

    const QString &port() const { return port_; }
    const SessionPlan &plan() const { return plan_; }
    const PortResult &result() const { return result_; }
    bool finished() const { return step_ == Step::Finished; }

    // Called when the session has finished, from the event loop.
    std::function<void(PortSession &)> on_finished;
    // Monitor: called with every frequency the module reports, and with
    // what has gone wrong when polls have failed several times in a row (once
    // for each such run of failures; the monitor goes on).
    std::function<void(PortSession &, std::uint32_t freq)> on_frequency;
    std::function<void(PortSession &, const QString &trouble)> on_poll_trouble;
    // Every frame and event of the link.
    std::function<void(const TraceEntry &)> on_trace;

    void start();
    // Ends the session as «Отключить» ends a connection: the reply owed is
    // awaited (at most the link's time-out), the closing request is sent and
    // the port closed. A task not complete by then is Interrupted, and its
    // message says what may have reached the module.
    void interrupt();
    // Ends the session at once: the port is closed without the closing
    // exchange (as when the window is closed).
    void abort();

    // LinkListener
    void link_event(const LinkEvent &event) override;

    // LinkTrace
    void trace(const TraceEntry &entry) override;

private:
    enum class Step { Idle, Connect, Write, Verify, Store, Reset, Read, WaitFreq, Monitor, Disconnect, Finished };

    void begin(Step step);
    void next();
    void advance();
    void fail(const QString &error, const QString &code, bool link_ends_itself);
    void fail_by(const LinkEvent &event, bool link_ends_itself);
    void end_connection();
    void finish();
    void clear_events();
    QString interrupted_text() const;
    QString sent_unconfirmed_text(Step step) const;
    static QString stage_name(Step step);
    qint64 step_patience() const;
    qint64 disconnect_patience() const;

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
    bool interrupted_ = false;
    int closing_attempts_ = 0;

    // What the link has told since the step began.
    bool connected_ = false;
    bool disconnected_ = false;
    bool read_done_ = false;
    bool write_done_ = false;
    int freq_count_ = 0;
    std::optional<LinkEvent> ended_;     // the connection ended by itself (not asked for)
    std::optional<LinkEvent> failed_;    // the step's operation failed
    std::optional<LinkEvent> poll_failed_; // a poll the adapter refused
    int spoilt_polls_ = 0;                 // polls in a row whose reply could not be taken
    bool poll_trouble_told_ = false;       // on_poll_trouble has been called for them
    // Module commands that went out without their confirmation yet.
    bool write_sent_ = false;
    bool store_sent_ = false;
    bool reset_sent_ = false;
};

// The stable English name of why a link's operation ended without its
// result: fault_name(), or for a port problem_name().
QString error_code_of(const LinkEvent &event);
