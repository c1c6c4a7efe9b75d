// One port of the command line: its own serial port, its own settings record
// and its own ModuleLink, driven exactly as the window drives it — the 10 ms
// tick calls Timer1Timer, the 2000 ms guard calls Timer_TimeOutTimer, and
// the commands go through the window's menu handlers. The session is the
// link's view without widgets: the user's command is the confirmation, so
// every question is answered "Да"; the link's messages become the result of
// the port; the menu states tell when the module is connected and when the
// connection has ended; Data_out_form tells that a read has ended.
//
// A session runs one task as a chain of steps (connect, the operation,
// disconnect) on the event loop of the program; many sessions run side by
// side in the same loop.
#pragma once

#include "cli/device_port.h"
#include "link/link_trace.h"
#include "link/link_view.h"
#include "link/module_link.h"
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
    std::optional<std::uint32_t> version;  // as the module reported it
    std::optional<std::uint32_t> freq;     // the last measured frequency
    std::optional<Settings_struct> read;   // the settings read (Read, and Write with verify)
    Settings_struct written{};             // Write: what was written
};

class PortSession final : public LinkView, public LinkTrace {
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
    // Every frame and event of the link, the port opened named as the user
    // named it.
    std::function<void(const TraceEntry &)> on_trace;

    void start();
    // Ends the session at once: the port is closed (as when the window is
    // closed, without the disconnection exchange).
    void interrupt();

    // LinkView
    void Image_flash_visible(bool visible) override;
    void Timer_TimeOut_enabled(bool enabled) override;
    void Menu_enabled(LinkMenu item, bool enabled) override;
    bool Menu_sel_COM_checked(int n) const override;
    void Data_out_form() override;
    void out_data_freq() override;
    void out_data_version() override;
    int Data_form_in_struct() override;
    void Message(const QString &text, const QString &caption) override;
    bool Question(const QString &text, const QString &caption) override;

    // LinkTrace
    void trace(const TraceEntry &entry) override;

private:
    enum class Step { Idle, Connect, Write, Verify, Store, Reset, Read, WaitFreq, Monitor, Disconnect, Finished };

    void begin(Step step);
    void next();
    void advance();
    void fail(const QString &error, bool link_ends_itself);
    void finish();
    void clear_events();

    QString port_;
    SessionPlan plan_;
    PortResult result_;
    Settings_struct record_{};
    DevicePort device_;
    ModuleLink link_;
    QTimer tick_;
    QTimer guard_;
    QElapsedTimer step_clock_;
    qint64 step_limit_ms_ = 0; // 0: no limit
    std::vector<Step> steps_;
    std::size_t step_index_ = 0;
    Step step_ = Step::Idle;
    int com_item_ = 1;

    // What the link has told since the step began.
    bool connected_ = false;
    bool disconnected_ = false;
    bool read_done_ = false;
    bool version_seen_ = false;
    bool write_done_ = false;
    int freq_count_ = 0;
    QString link_error_;  // a message of the link
    QString reply_error_; // an error reply to the step's request
    QString poll_error_;  // an error reply to a frequency request
    bool last_sent_poll_ = false;
};
