#include "cli/port_session.h"

#include "cli/settings_report.h"
#include "link/trace_text.h"

#include <QRegularExpression>

#include <exception>

namespace {

// A step that waits for the module gives up after this: the link's own
// time-out ends a silent exchange after a second, so this only catches a
// reply that the link ignores (an unexpected one) and that ends nothing.
constexpr qint64 step_patience_ms = 5000;
// How long the end of the connection may take before the port is closed
// without it.
constexpr qint64 disconnect_patience_ms = 3000;

const QString success_text = QStringLiteral("Параметры успешно переданы в модуль ЖР57");
const QString success_caption = QStringLiteral("Сообщение");

} // namespace

PortSession::PortSession(QString port, SessionPlan plan)
    : port_(std::move(port)), plan_(plan), device_(port_), link_(record_, device_, *this)
{
    static const QRegularExpression com_n(QStringLiteral("^COM([1-4])$"));
    const QRegularExpressionMatch match = com_n.match(port_);
    if (match.hasMatch())
        com_item_ = match.captured(1).toInt();

    tick_.setTimerType(Qt::PreciseTimer);
    tick_.setInterval(10);
    QObject::connect(&tick_, &QTimer::timeout, [this] {
        link_.Timer1Timer();
        advance();
    });
    guard_.setInterval(2000);
    QObject::connect(&guard_, &QTimer::timeout, [this] {
        link_.Timer_TimeOutTimer();
        advance();
    });
    link_.add_trace(this);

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
    tick_.stop();
    guard_.stop();
}

void PortSession::start()
{
    tick_.start();
    step_index_ = 0;
    begin(steps_.front());
}

void PortSession::clear_events()
{
    read_done_ = false;
    write_done_ = false;
    freq_count_ = 0;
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
void PortSession::fail(const QString &error, bool link_ends_itself)
{
    if (result_.status == PortResult::Status::Running) {
        result_.status = PortResult::Status::Failed;
        result_.error = error;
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
    tick_.stop();
    guard_.stop();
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

    if (!link_error_.isEmpty()) {
        fail(link_error_, true);
        return;
    }
    if (!reply_error_.isEmpty()) {
        fail(reply_error_, false);
        return;
    }
    if (disconnected_) {
        fail(QStringLiteral("соединение с модулем прервано"), true);
        return;
    }
    if (!poll_error_.isEmpty() && (step_ == Step::WaitFreq || step_ == Step::Monitor)) {
        fail(poll_error_, false);
        return;
    }

    switch (step_) {
    case Step::Connect:
        if (connected_ && version_seen_)
            return next();
        break;
    case Step::Read:
        if (read_done_) {
            result_.read = record_;
            return next();
        }
        break;
    case Step::Verify:
        if (read_done_) {
            result_.read = record_;
            if (!differing_fields(plan_.to_write, record_).isEmpty()) {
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

void PortSession::Image_flash_visible(bool)
{
}

void PortSession::Timer_TimeOut_enabled(bool enabled)
{
    if (enabled)
        guard_.start();
    else
        guard_.stop();
}

void PortSession::Menu_enabled(LinkMenu item, bool enabled)
{
    // "Действие" comes with the connection, "Подключить" back with its end.
    if (item == LinkMenu::Main_menu_control && enabled) {
        connected_ = true;
        disconnected_ = false;
    } else if (item == LinkMenu::MainMenu_connect && enabled) {
        connected_ = false;
        disconnected_ = true;
    }
}

bool PortSession::Menu_sel_COM_checked(int n) const
{
    return n == com_item_;
}

void PortSession::Data_out_form()
{
    read_done_ = true;
}

void PortSession::out_data_freq()
{
    result_.freq = record_.Freq;
    ++freq_count_;
    if (step_ == Step::Monitor && on_frequency)
        on_frequency(*this, record_.Freq);
}

void PortSession::out_data_version()
{
    result_.version = link_.Version;
    version_seen_ = true;
}

// The record already holds what is to be written, checked before.
int PortSession::Data_form_in_struct()
{
    return 1;
}

void PortSession::Message(const QString &text, const QString &caption)
{
    if (text == success_text && caption == success_caption)
        write_done_ = true;
    else if (link_error_.isEmpty())
        link_error_ = text;
}

bool PortSession::Question(const QString &, const QString &)
{
    return true;
}

void PortSession::trace(const TraceEntry &entry)
{
    if (entry.kind == TraceKind::Sent) {
        last_sent_poll_ = trace_is_poll(entry);
    } else if (entry.kind == TraceKind::Received && trace_is_error(entry)) {
        QString &error = last_sent_poll_ ? poll_error_ : reply_error_;
        if (error.isEmpty())
            error = QStringLiteral("модуль UX40 ответил ошибкой (%1: %2)")
                        .arg(hex_text(entry.bytes), reply_meaning(entry.bytes));
    }
    if (!on_trace)
        return;
    if (entry.kind == TraceKind::PortOpened) {
        TraceEntry named = entry;
        named.text = port_;
        on_trace(named);
    } else {
        on_trace(entry);
    }
}
