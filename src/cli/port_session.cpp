#include "cli/port_session.h"

#include "cli/settings_report.h"
#include "link/link_texts.h"

#include <exception>

namespace {

// A step that waits for the module gives up after this: the link's own
// time-out ends a silent exchange after a second, so this only catches a
// reply that the link ignores (an unexpected one) and that ends nothing.
constexpr qint64 step_patience_ms = 5000;
// How long the end of the connection may take before the port is closed
// without it.
constexpr qint64 disconnect_patience_ms = 3000;

} // namespace

PortSession::PortSession(QString port, SessionPlan plan)
    : port_(std::move(port)), plan_(plan), link_(record_, device_, view_)
{
    link_.set_port_name(port_);
    link_.add_trace(this);
    link_.add_listener(this);

    steps_.push_back(Step::Connect);
    switch (plan_.task) {
    case Task::Info:
        steps_.push_back(Step::WaitFreq);
        break;
    case Task::Read:
        steps_.push_back(Step::Read);
        break;
    case Task::Write:
        steps_.push_back(Step::Write);
        if (plan_.verify)
            steps_.push_back(Step::Verify);
        if (plan_.store)
            steps_.push_back(Step::Store);
        break;
    case Task::Reset:
        steps_.push_back(Step::Reset);
        break;
    case Task::Store:
        steps_.push_back(Step::Store);
        break;
    case Task::Monitor:
        steps_.push_back(Step::Monitor);
        break;
    }
    steps_.push_back(Step::Disconnect);
    result_.written = plan_.to_write;
}

PortSession::~PortSession()
{
    link_.remove_trace(this);
    link_.remove_listener(this);
}

void PortSession::start()
{
    driver_.emplace(link_);
    QObject::connect(&*driver_, &LinkDriver::ticked, [this] { advance(); });
    step_index_ = 0;
    begin(steps_.front());
}

void PortSession::clear_events()
{
    read_done_ = false;
    write_done_ = false;
    freq_count_ = 0;
    failed_.reset();
}

void PortSession::begin(Step step)
{
    step_ = step;
    clear_events();
    step_clock_.start();
    step_limit_ms_ = step_patience_ms;
    switch (step) {
    case Step::Connect:
        try {
            link_.MainMenu_connectClick();
        } catch (const std::exception &e) {
            // The port is closed and nothing is pending: nothing to wait for.
            result_.status = PortResult::Status::Failed;
            result_.error = QString::fromLocal8Bit(e.what());
            result_.fault = LinkFault::PortFailed;
            finish();
        }
        break;
    case Step::Read:
    case Step::Verify:
        link_.N6Click();
        break;
    case Step::Write:
        record_ = plan_.to_write;
        link_.N7Click();
        break;
    case Step::Store:
        link_.N9Click();
        break;
    case Step::Reset:
        link_.N8Click();
        break;
    case Step::WaitFreq:
        break;
    case Step::Monitor:
        step_limit_ms_ = 0; // until interrupted or enough values
        break;
    case Step::Disconnect:
        step_limit_ms_ = disconnect_patience_ms;
        if (disconnected_)
            finish();
        else
            link_.Main_menu_disconClick();
        break;
    case Step::Idle:
    case Step::Finished:
        break;
    }
}

void PortSession::next()
{
    ++step_index_;
    if (step_index_ < steps_.size())
        begin(steps_[step_index_]);
    else
        finish();
}

// The link has ended the connection itself (its time-out, an adapter error)
// or is ending it ("Модуль ЖР57 не обнаружен."): only wait for the end.
// Otherwise the session ends the connection as the window's "Отключить"
// does.
void PortSession::fail(const QString &error, bool link_ends_itself, LinkFault fault, std::uint8_t code)
{
    if (result_.status == PortResult::Status::Running) {
        result_.status = PortResult::Status::Failed;
        result_.error = error;
        result_.fault = fault;
        result_.code = code;
        const char *what = nullptr;
        switch (step_) {
        case Step::Write:
            what = "запись не выполнена";
            break;
        case Step::Read:
            what = "чтение не выполнено";
            break;
        case Step::Verify:
            what = "проверка не выполнена";
            break;
        case Step::Store:
            what = "сохранение в энергонезависимой памяти не выполнено";
            break;
        case Step::Reset:
            what = "сброс не выполнен";
            break;
        default:
            break;
        }
        if (what)
            result_.error = QStringLiteral("%1: %2").arg(QString::fromUtf8(what), error);
    }
    if (disconnected_) {
        finish();
        return;
    }
    step_ = Step::Disconnect;
    step_index_ = steps_.size() - 1;
    step_clock_.start();
    step_limit_ms_ = disconnect_patience_ms;
    if (!link_ends_itself)
        link_.Main_menu_disconClick();
}

void PortSession::finish()
{
    if (step_ == Step::Finished)
        return;
    if (driver_) {
        driver_->Timer1().stop();
        driver_->Timer_TimeOut().stop();
    }
    step_ = Step::Finished;
    if (result_.status == PortResult::Status::Running)
        result_.status = PortResult::Status::Done;
    if (on_finished)
        QTimer::singleShot(0, [this] {
            if (on_finished)
                on_finished(*this);
        });
}

void PortSession::interrupt()
{
    if (step_ == Step::Finished)
        return;
    if (result_.status == PortResult::Status::Running) {
        result_.status = PortResult::Status::Interrupted;
        result_.error = QStringLiteral("прервано");
    }
    link_.Status_no_connect();
    finish();
}

// After every tick and guard event: has the step come to its end?
void PortSession::advance()
{
    if (step_ == Step::Finished || step_ == Step::Idle)
        return;
    const bool overdue = step_limit_ms_ > 0 && step_clock_.elapsed() > step_limit_ms_;

    if (step_ == Step::Disconnect) {
        if (disconnected_) {
            finish();
        } else if (overdue) {
            link_.Status_no_connect();
            finish();
        }
        return;
    }

    if (ended_) {
        fail(link_text::fault_text(ended_->fault, ended_->code, ended_->detail), true, ended_->fault, ended_->code);
        return;
    }
    if (failed_) {
        // "Модуль ЖР57 не обнаружен.": the link ends the connection itself.
        fail(link_text::fault_text(failed_->fault, failed_->code, failed_->detail),
             failed_->fault == LinkFault::ModuleNotFound, failed_->fault, failed_->code);
        return;
    }
    if (disconnected_) {
        fail(QStringLiteral("соединение с модулем прервано"), true);
        return;
    }
    if (poll_failed_ && (step_ == Step::WaitFreq || step_ == Step::Monitor)) {
        fail(link_text::fault_text(poll_failed_->fault, poll_failed_->code), false, poll_failed_->fault,
             poll_failed_->code);
        return;
    }

    switch (step_) {
    case Step::Connect:
        if (connected_)
            return next();
        break;
    case Step::Read:
        if (read_done_)
            return next();
        break;
    case Step::Verify:
        if (read_done_) {
            if (!differing_fields(plan_.to_write, *result_.read).isEmpty()) {
                result_.status = PortResult::Status::Differs;
                result_.error = QStringLiteral("модуль хранит не то, что было записано");
                fail(result_.error, false); // nothing is stored then
                return;
            }
            return next();
        }
        break;
    case Step::Write:
    case Step::Store:
    case Step::Reset:
        if (write_done_)
            return next();
        break;
    case Step::WaitFreq:
        if (freq_count_ > 0)
            return next();
        break;
    case Step::Monitor:
        if (plan_.count > 0 && freq_count_ >= plan_.count)
            return next();
        break;
    default:
        break;
    }
    if (overdue)
        fail(QStringLiteral("модуль не завершил операцию: нет ожидаемого ответа"), false);
}

void PortSession::link_event(const LinkEvent &event)
{
    switch (event.kind) {
    case LinkEvent::Kind::Started:
        break;
    case LinkEvent::Kind::Connected:
        connected_ = true;
        disconnected_ = false;
        result_.version = event.value;
        break;
    case LinkEvent::Kind::ConnectionEnded:
        connected_ = false;
        disconnected_ = true;
        if (event.fault != LinkFault::AskedFor && event.fault != LinkFault::Closed && !ended_)
            ended_ = event;
        break;
    case LinkEvent::Kind::Frequency:
        result_.freq = event.value;
        ++freq_count_;
        if (step_ == Step::Monitor && on_frequency)
            on_frequency(*this, event.value);
        break;
    case LinkEvent::Kind::SettingsRead: {
        Settings_struct read{};
        Data_in_struct(read, event.image.data());
        result_.read = read;
        read_done_ = true;
        break;
    }
    case LinkEvent::Kind::Done:
        write_done_ = true;
        break;
    case LinkEvent::Kind::Failed:
        if (event.op == LinkOp::Poll) {
            // An adapter's error ends the watch; a poll reply that came
            // short is only no reading.
            if (!poll_failed_ && event.fault != LinkFault::BadReply)
                poll_failed_ = event;
        } else if (!failed_) {
            failed_ = event;
        }
        break;
    }
}

void PortSession::trace(const TraceEntry &entry)
{
    if (on_trace)
        on_trace(entry);
}
