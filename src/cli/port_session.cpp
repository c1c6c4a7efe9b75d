#include "cli/port_session.h"

#include "base/system_errors.h"
#include "cli/settings_report.h"
#include "link/link_texts.h"
#include "link/port_name.h"

#include <algorithm>
#include <exception>

#include <QCoreApplication>

namespace {

// A step that waits for the module gives up after this: the link's own
// time-out ends a silent exchange after a second, so this only catches a
// reply that the link ignores (an unexpected one) and that ends nothing.
constexpr qint64 step_patience_ms = 5000;
// How long the end of the connection may take before the port is closed
// without it: the reply still owed (at most the link's time-out of a
// second), then the closing exchange.
constexpr qint64 disconnect_patience_ms = 3000;
// A closing exchange spoilt by a late reply is tried again, once.
constexpr int closing_tries = 2;
// Polls in a row whose replies could not be taken before it is said.
constexpr int spoilt_polls_told = 3;

// Whether a module command whose frame went out and that failed so may
// still have reached the module: anything but the adapter's own word that
// it did not (an error reply, a refusal, no module, a line that only echoes).
bool may_have_reached(const QString &code)
{
    static const QStringList not_reached{QStringLiteral("adapter_error"), QStringLiteral("refused"),
                                         QStringLiteral("module_not_found"), QStringLiteral("mode_unsupported"),
                                         QStringLiteral("echo")};
    return !not_reached.contains(code);
}

// A port's own account of a failure names the port first ("tcp://10.0.0.5:4001:
// сервер закрыл соединение"); the report of the port names it already.
QString without_port(const QString &text, const QString &device)
{
    const QString prefix = device + QStringLiteral(": ");
    return !device.isEmpty() && text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

// What a port that would not open comes to, in Russian whatever the locale,
// naming the device the port stands for when that is another name.
QString port_failure_text(const ComPortError &error, const QString &port, const QString &device)
{
    QString own = without_port(QString::fromLocal8Bit(error.what()), device);
    if (const std::optional<PortName> name = resolve_port_name(port); name && name->network())
        return own; // the server's account: no device of this machine
    const QString which = device.isEmpty() || device == port ? QString() : QLatin1Char(' ') + device;
    const int code = error.system_code();
    const QString reason =
        code != 0 ? QCoreApplication::translate("zr57ctl", ": %1 (ошибка %2)").arg(system_error_text(code)).arg(code)
                  : QString();
    switch (error.problem()) {
    case PortProblem::NotFound:
        return QCoreApplication::translate("zr57ctl", "устройство%1 не найдено").arg(which);
    case PortProblem::NoPermission:
        return QCoreApplication::translate("zr57ctl", "нет доступа к устройству%1%2").arg(which, reason);
    case PortProblem::Busy:
        return QCoreApplication::translate("zr57ctl", "устройство%1 занято другой программой").arg(which);
    case PortProblem::NotSerial:
        return which.isEmpty()
                   ? QCoreApplication::translate("zr57ctl", "не последовательный порт (не терминал)")
                   : QCoreApplication::translate("zr57ctl", "%1 — не последовательный порт (не терминал)").arg(device);
    case PortProblem::Other:
        if (code != 0)
            return QCoreApplication::translate("zr57ctl", "устройство%1 не открывается%2").arg(which, reason);
        break;
    default:
        break;
    }
    // The port's own account, already in Russian (a name that names no
    // port).
    return own;
}

} // namespace

QString PortSession::stage_name(Step step)
{
    switch (step) {
    case Step::Connect:
        return QStringLiteral("connect");
    case Step::Write:
        return QStringLiteral("write");
    case Step::Verify:
        return QStringLiteral("verify");
    case Step::Store:
        return QStringLiteral("store");
    case Step::Reset:
        return QStringLiteral("reset");
    case Step::Read:
        return QStringLiteral("read");
    case Step::WaitFreq:
    case Step::Monitor:
        return QStringLiteral("poll");
    case Step::Disconnect:
        return QStringLiteral("disconnect");
    case Step::Idle:
    case Step::Finished:
        break;
    }
    return {};
}

// The patience above scales with the link's own: a longer wait for a reply
// waits longer for the step too.
qint64 PortSession::step_patience() const
{
    return std::max<qint64>(step_patience_ms, 5 * qint64(plan_.timeout_ms));
}

qint64 PortSession::disconnect_patience() const
{
    return std::max<qint64>(disconnect_patience_ms, 3 * qint64(plan_.timeout_ms));
}

QString error_code_of(const LinkEvent &event)
{
    return QString::fromLatin1(event.fault == LinkFault::PortFailed ? problem_name(event.problem)
                                                                    : fault_name(event.fault));
}

PortSession::PortSession(QString port, SessionPlan plan)
    : port_(std::move(port)), plan_(plan), link_(record_, device_, view_)
{
    link_.answer_timeout_limit = std::max<std::int32_t>(1, (plan_.timeout_ms + ModuleLink::tick_ms - 1) / ModuleLink::tick_ms);
    // A program before may have left a reply owed on the line.
    link_.set_stale_reply_dropped(true);
    link_.set_port_name(port_);
    link_.add_trace(this);
    link_.add_listener(this);
    if (const std::optional<PortName> name = resolve_port_name(port_))
        result_.device = name->text();

    steps_.push_back(Step::Connect);
    switch (plan_.task) {
    case Task::Info:
        steps_.push_back(Step::WaitFreq);
        break;
    case Task::Read:
        steps_.push_back(Step::Read);
        break;
    case Task::Write:
        if (plan_.dry_run) {
            steps_.push_back(Step::Read);
            break;
        }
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
    step_limit_ms_ = step_patience();
    switch (step) {
    case Step::Connect:
        try {
            link_.MainMenu_connectClick();
            result_.device = device_.Device();
            result_.port_opened = true;
        } catch (const ComPortError &e) {
            // The port is closed and nothing is pending: nothing to wait for.
            result_.status = PortResult::Status::Failed;
            result_.error = port_failure_text(e, port_, result_.device);
            result_.hint = e.hint();
            result_.error_code = QString::fromLatin1(problem_name(e.problem()));
            result_.stage = stage_name(step);
            finish();
        } catch (const std::exception &e) {
            result_.status = PortResult::Status::Failed;
            result_.error = QString::fromLocal8Bit(e.what());
            result_.error_code = QString::fromLatin1(problem_name(PortProblem::Other));
            result_.stage = stage_name(step);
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
        end_connection();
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

// Ends the connection as the window's "Отключить" does, unless it has ended.
void PortSession::end_connection()
{
    step_ = Step::Disconnect;
    step_index_ = steps_.size() - 1;
    step_clock_.start();
    step_limit_ms_ = disconnect_patience();
    if (disconnected_ || !link_.port_open()) {
        finish();
        return;
    }
    ++closing_attempts_;
    link_.Main_menu_disconClick();
}

// The link has ended the connection itself (its time-out, an adapter error)
// or is ending it ("Модуль ЖР57 не обнаружен."): only wait for the end.
// Otherwise the session ends the connection as the window's "Отключить"
// does.
void PortSession::fail(const QString &error, const QString &code, bool link_ends_itself)
{
    if (result_.status == PortResult::Status::Running) {
        result_.status = PortResult::Status::Failed;
        result_.error = error;
        result_.error_code = code;
        result_.stage = stage_name(step_);
        const char *what = nullptr;
        switch (step_) {
        case Step::Write:
            what = QT_TRANSLATE_NOOP("zr57ctl", "запись не выполнена");
            break;
        case Step::Read:
            what = QT_TRANSLATE_NOOP("zr57ctl", "чтение не выполнено");
            break;
        case Step::Verify:
            what = QT_TRANSLATE_NOOP("zr57ctl", "проверка не выполнена");
            break;
        case Step::Store:
            what = QT_TRANSLATE_NOOP("zr57ctl", "сохранение в энергонезависимой памяти не выполнено");
            break;
        case Step::Reset:
            what = QT_TRANSLATE_NOOP("zr57ctl", "сброс не выполнен");
            break;
        default:
            break;
        }
        const bool went_out = (step_ == Step::Write && write_sent_) || (step_ == Step::Store && store_sent_)
                              || (step_ == Step::Reset && reset_sent_);
        if (went_out && may_have_reached(code)) {
            result_.status = PortResult::Status::Unconfirmed;
            result_.error = QStringLiteral("%1: %2").arg(sent_unconfirmed_text(step_), error);
        } else if (what) {
            result_.error = QStringLiteral("%1: %2").arg(QCoreApplication::translate("zr57ctl", what), error);
        }
    }
    if (link_ends_itself) {
        step_ = Step::Disconnect;
        step_index_ = steps_.size() - 1;
        step_clock_.start();
        step_limit_ms_ = disconnect_patience();
        if (disconnected_)
            finish();
        return;
    }
    end_connection();
}

void PortSession::fail_by(const LinkEvent &event, bool link_ends_itself)
{
    fail(link_text::fault_text(event.fault, event.code, without_port(event.detail, result_.device)),
         error_code_of(event), link_ends_itself);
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
    if (result_.status == PortResult::Status::Interrupted)
        result_.error = interrupted_text();
    if (on_finished)
        QTimer::singleShot(0, [this] {
            if (on_finished)
                on_finished(*this);
        });
}

// A module command that went out without its confirmation.
QString PortSession::sent_unconfirmed_text(Step step) const
{
    switch (step) {
    case Step::Store:
        return QCoreApplication::translate("zr57ctl", "запрос сохранения отправлен, подтверждение не получено");
    case Step::Reset:
        return QCoreApplication::translate("zr57ctl", "запрос сброса отправлен, подтверждение не получено");
    default:
        return QCoreApplication::translate("zr57ctl", "образ отправлен, подтверждение не получено");
    }
}

// What may have reached the module by the end of an interrupted task.
QString PortSession::interrupted_text() const
{
    // A command to the module: not sent, sent and not confirmed, confirmed.
    auto command = [](bool sent, bool done, const char *done_text) {
        if (done)
            return QCoreApplication::translate("zr57ctl", done_text);
        return sent ? QString() : QCoreApplication::translate("zr57ctl", "модуль не изменён");
    };
    QStringList said;
    switch (plan_.task) {
    case Task::Write:
        if (!write_sent_) {
            said << QCoreApplication::translate("zr57ctl", "модуль не изменён");
        } else if (!result_.write_done) {
            said << sent_unconfirmed_text(Step::Write);
        } else {
            said << QCoreApplication::translate("zr57ctl", "настройки записаны");
            if (plan_.verify)
                said << (result_.verified ? QCoreApplication::translate("zr57ctl", "проверены")
                                          : QCoreApplication::translate("zr57ctl", "не проверены"));
            if (plan_.store && result_.store_done)
                said << QCoreApplication::translate("zr57ctl", "сохранены в энергонезависимой памяти");
            else if (plan_.store && store_sent_)
                said << sent_unconfirmed_text(Step::Store);
            else if (plan_.store)
                said << QCoreApplication::translate("zr57ctl", "в энергонезависимой памяти не сохранены");
        }
        break;
    case Task::Reset:
        said << command(reset_sent_, result_.reset_done, QT_TRANSLATE_NOOP("zr57ctl", "модуль сброшен"));
        if (said.constLast().isEmpty())
            said.last() = sent_unconfirmed_text(Step::Reset);
        break;
    case Task::Store:
        said << command(store_sent_, result_.store_done,
                        QT_TRANSLATE_NOOP("zr57ctl", "настройки сохранены в энергонезависимой памяти"));
        if (said.constLast().isEmpty())
            said.last() = sent_unconfirmed_text(Step::Store);
        break;
    case Task::Info:
    case Task::Read:
    case Task::Monitor:
        break;
    }
    return said.isEmpty() ? QCoreApplication::translate("zr57ctl", "прервано")
                          : QCoreApplication::translate("zr57ctl", "прервано: ") + said.join(QStringLiteral(", "));
}

void PortSession::interrupt()
{
    if (step_ == Step::Finished || step_ == Step::Disconnect || interrupted_)
        return;
    interrupted_ = true;
    if (result_.status == PortResult::Status::Running) {
        result_.status = PortResult::Status::Interrupted;
        result_.error_code = QStringLiteral("interrupted");
        result_.stage = stage_name(step_);
    }
    end_connection();
}

void PortSession::abort()
{
    if (step_ == Step::Finished)
        return;
    if (result_.status == PortResult::Status::Running) {
        result_.status = PortResult::Status::Interrupted;
        result_.error_code = QStringLiteral("interrupted");
        result_.stage = stage_name(step_);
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
        if (disconnected_ || !link_.port_open()) {
            finish();
        } else if (overdue) {
            link_.Status_no_connect();
            finish();
        }
        return;
    }

    if (ended_) {
        fail_by(*ended_, true);
        return;
    }
    if (failed_) {
        // "Модуль ЖР57 не обнаружен.": the link ends the connection itself.
        fail_by(*failed_, failed_->fault == LinkFault::ModuleNotFound);
        return;
    }
    if (disconnected_) {
        fail(QCoreApplication::translate("zr57ctl", "соединение с модулем прервано"), QStringLiteral("connection_lost"),
             true);
        return;
    }
    if (poll_failed_ && (step_ == Step::WaitFreq || step_ == Step::Monitor)) {
        fail_by(*poll_failed_, false);
        return;
    }
    if (spoilt_polls_ >= spoilt_polls_told) {
        const QString why = link_text::fault_text(LinkFault::BadReply);
        if (step_ == Step::WaitFreq) {
            fail(why, QString::fromLatin1(fault_name(LinkFault::BadReply)), false);
            return;
        }
        if (step_ == Step::Monitor && !poll_trouble_told_) {
            poll_trouble_told_ = true;
            if (on_poll_trouble)
                on_poll_trouble(*this, QCoreApplication::translate("zr57ctl", "частота не получена %1 раза подряд: %2")
                                           .arg(spoilt_polls_)
                                           .arg(why));
        }
    }

    switch (step_) {
    case Step::Connect:
        if (connected_)
            return next();
        break;
    case Step::Read:
        if (read_done_ && plan_.task == Task::Write && !differing_fields(plan_.to_write, *result_.read).isEmpty()) {
            // write --dry-run: the write would change the module.
            result_.status = PortResult::Status::Differs;
            result_.error = QCoreApplication::translate("zr57ctl", "запись изменила бы настройки модуля");
            result_.error_code = QStringLiteral("would_change");
            result_.stage = stage_name(step_);
        }
        if (read_done_)
            return next();
        break;
    case Step::Verify:
        if (read_done_) {
            if (!differing_fields(plan_.to_write, *result_.read).isEmpty()) {
                result_.status = PortResult::Status::Differs;
                result_.error = QCoreApplication::translate("zr57ctl", "модуль хранит не то, что было записано");
                result_.error_code = QStringLiteral("verify_differs");
                result_.stage = stage_name(step_);
                end_connection(); // nothing is stored then
                return;
            }
            result_.verified = true;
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
        fail(QCoreApplication::translate("zr57ctl", "модуль не завершил операцию: нет ожидаемого ответа"),
             QStringLiteral("unfinished"), false);
}

void PortSession::link_event(const LinkEvent &event)
{
    switch (event.kind) {
    case LinkEvent::Kind::Started:
        write_sent_ = write_sent_ || event.op == LinkOp::Write;
        store_sent_ = store_sent_ || event.op == LinkOp::Store;
        reset_sent_ = reset_sent_ || event.op == LinkOp::Reset;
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
        spoilt_polls_ = 0;
        poll_trouble_told_ = false;
        if (step_ == Step::Monitor) {
            ++result_.values;
            if (on_frequency)
                on_frequency(*this, event.value);
        }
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
        result_.write_done = result_.write_done || event.op == LinkOp::Write;
        result_.store_done = result_.store_done || event.op == LinkOp::Store;
        result_.reset_done = result_.reset_done || event.op == LinkOp::Reset;
        break;
    case LinkEvent::Kind::Failed:
        if (event.op == LinkOp::Poll) {
            // An adapter's error ends the watch; a poll reply that could not
            // be taken is only no reading, until several come in a row.
            if (event.fault == LinkFault::BadReply)
                ++spoilt_polls_;
            else if (!poll_failed_)
                poll_failed_ = event;
        } else if (event.op == LinkOp::Disconnect) {
            // A late reply taken for the closing one: close again.
            if (step_ == Step::Disconnect && closing_attempts_ < closing_tries && link_.port_open()) {
                ++closing_attempts_;
                link_.Main_menu_disconClick();
            }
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
