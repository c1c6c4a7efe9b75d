/*
 * Builds the JSON line that records a port's outcome and appends it to a report file that other
 * processes may be writing too. Lines queue in memory; each try opens the file anew, asks for the
 * lock without blocking, and then writes the whole queue, arms a timer for another try, or gives
 * up with a message. Written or given up, the queue ends in the same cleanup, which also wakes a
 * caller blocked in wait(). The retries are timer events, so they need a running event loop.
 */
#include "cli/report_file.h"

#include "base/system_errors.h"
#include "base/write_all.h"
#include "cli/output.h"
#include "cli/settings_report.h"
#include "cli/signals.h"
#include "settings/common_texts.h"
#include "settings/file_name.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSysInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {

namespace {

// How often a held lock is tried again, and from when the wait is said.
constexpr int retry_ms = 20;
constexpr qint64 say_waiting_after_ms = 1000;

// What zr57ctl says about its report, in one place.
namespace text {
QString cannot_append(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("zr57ctl", "отчёт %1 не открыть для дописывания: %2").arg(path, reason);
}
QString not_written(const QString &path, const QString &reason, const QStringList &ports)
{
    return QCoreApplication::translate("zr57ctl", "отчёт %1 не записан: %2 (нет строк портов %3)")
        .arg(path, reason, ports.join(QStringLiteral(", ")));
}
QString waiting(const QString &path, int patience_ms)
{
    return QCoreApplication::translate("zr57ctl", "отчёт %1 занят другой программой: жду до %2 с (Ctrl+C — не ждать)")
        .arg(path)
        .arg(patience_ms / 1000);
}
QString held_too_long(int patience_ms)
{
    return QCoreApplication::translate("zr57ctl", "другая программа держит его дольше %1 с").arg(patience_ms / 1000);
}
QString wait_stopped()
{
    return QCoreApplication::translate("zr57ctl", "ожидание прервано");
}
} // namespace text

// The report opened for appending; -1 with errno set when it cannot be.
// O_NONBLOCK lets a named pipe without a reader fail instead of hanging;
// the writes themselves block.
int open_for_appending(const QString &path)
{
    const int fd = ::open(file_name_to_system(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

QJsonValue text_or_null(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// The names shift here: "error" takes the machine code and "message" the Russian text, as in
// report_line().
QJsonObject attempt_json(int attempt, const PortResult &r)
{
    return {
        {QStringLiteral("attempt"), attempt},
        {QStringLiteral("status"), status_name(r.status)},
        {QStringLiteral("error"), text_or_null(r.error_code)},
        {QStringLiteral("message"), text_or_null(r.error)},
        {QStringLiteral("stage"), text_or_null(r.stage)},
    };
}

QString read_text(const QString &path)
{
    QFile file(path);
    // A missing attribute and a blank one both come back empty, which the caller takes as a reason
    // to look one level up.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

} // namespace

QString adapter_serial(const QString &device)
{
    if (device.isEmpty() || !device.startsWith(QLatin1Char('/')))
        return {};
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    if (name.isEmpty())
        return {};
    // The tty's device, then up through its parents to the USB device that
    // carries a serial number.
    QString dir = QFileInfo(QStringLiteral("/sys/class/tty/%1/device").arg(name)).canonicalFilePath();
    // The trailing slash bounds the climb: "/sys/devices/pci0000:00" is still tried, its parent
    // "/sys/devices" ends the loop. A tty without a device link gives an empty path, so the body
    // never runs.
    while (dir.startsWith(QLatin1String("/sys/devices/"))) {
        if (QString serial = read_text(dir + QStringLiteral("/serial")); !serial.isEmpty())
            return serial;
        dir = QFileInfo(dir).path();
    }
    return {};
}

QJsonObject report_line(const Cli_request &request, const Port_report &report,
                        const std::vector<PortResult> &earlier, const QDateTime &ended)
{
    const PortResult &r = report.result;
    const QDateTime when = ended.isValid() ? ended : QDateTime::currentDateTime();
    QJsonArray attempts;
    int attempt = 0;
    for (const PortResult &e : earlier)
        attempts.append(attempt_json(++attempt, e));
    attempts.append(attempt_json(++attempt, r));
    const bool write = report.task == Task::Write;
    QJsonObject fields = settings_values_json(r.written);
    fields.remove(QStringLiteral("Freq")); // measured, never written
    // A local QDateTime prints in ISO form without its zone; converting it to a fixed offset makes
    // the text carry one, such as +03:00.
    return {
        {QStringLiteral("time"), when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODateWithMs)},
        {QStringLiteral("host"), QSysInfo::machineHostName()},
        {QStringLiteral("port"), report.port},
        {QStringLiteral("device"), text_or_null(r.device)},
        {QStringLiteral("serial"), text_or_null(adapter_serial(r.device))},
        {QStringLiteral("command"), command_name(request.command)},
        {QStringLiteral("tool"), QStringLiteral("zr57ctl %1").arg(QCoreApplication::applicationVersion())},
        {QStringLiteral("ok"), r.status == PortResult::Status::Done},
        {QStringLiteral("status"), status_name(r.status)},
        {QStringLiteral("error"), text_or_null(r.error_code)},
        {QStringLiteral("message"), text_or_null(r.error)},
        {QStringLiteral("stage"), text_or_null(r.stage)},
        {QStringLiteral("version"),
         r.version ? QJsonValue(common_text::version_plain(*r.version)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("version_word"), r.version ? QJsonValue(qint64(*r.version)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("fields"), write ? QJsonValue(fields) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("dry_run"), report.dry_run},
        {QStringLiteral("verified"), write && report.verify ? QJsonValue(r.verified) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("stored"), write && report.store ? QJsonValue(r.store_done) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("attempts"), attempts},
    };
}

QString report_problem(const QString &path)
{
    const int fd = open_for_appending(path);
    if (fd < 0)
        return text::cannot_append(path, system_error_text(errno));
    ::close(fd);
    return {};
}

Report_writer::Report_writer(QString path, int patience_ms) : path_(std::move(path)), patience_ms_(patience_ms)
{
    retry_.setSingleShot(true);
    retry_.setInterval(retry_ms);
    QObject::connect(&retry_, &QTimer::timeout, &retry_, [this] { attempt(); });
}

Report_writer::~Report_writer() = default;

void Report_writer::append(const QString &port, const QJsonObject &line)
{
    waiting_lines_ += QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    waiting_ports_ << port;
    // While a retry is pending the line just joins the queue and shares its deadline: one added 9
    // s into a 10 s wait has about 1 s left.
    if (!retry_.isActive())
        attempt();
}

void Report_writer::stop_waiting()
{
    // Never reset: a later append() still gets its one try, and attempt() gives up at once if the
    // lock is held.
    stopped_ = true;
    if (!idle())
        give_up(text::wait_stopped());
}

void Report_writer::wait()
{
    // With an empty queue no settled() would come to quit the loop. Otherwise the retry timer is
    // running, since attempt() either settles the queue or starts it.
    if (idle())
        return;
    QEventLoop loop;
    on_settled_ = [&loop] { loop.quit(); };
    loop.exec();
    // The callback refers to the local loop, so it must not outlive this call.
    on_settled_ = nullptr;
}

// The lines waiting, in one write under the lock, or another try soon.
void Report_writer::attempt()
{
    if (idle())
        return;
    const int fd = open_for_appending(path_);
    if (fd < 0) {
        give_up(system_error_text(errno));
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close() may overwrite errno, so the reason is kept first.
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR) {
            give_up(system_error_text(error));
            return;
        }
        if (!waiting_.isValid())
            waiting_.start();
        if (stopped_) {
            give_up(text::wait_stopped());
            return;
        }
        // Counted from the first refusal, so a patience of 0 gives up on that same try, while
        // 10,000 ms with 20 ms between tries allows about 500.
        if (waiting_.elapsed() >= patience_ms_) {
            give_up(text::held_too_long(patience_ms_));
            return;
        }
        if (!said_waiting_ && waiting_.elapsed() >= say_waiting_after_ms) {
            said_waiting_ = true;
            print_error(text::waiting(path_, patience_ms_));
        }
        retry_.start();
        return;
    }
    int error = 0;
    {
        const Signals_held held; // the lines go whole or not at all
        struct stat before {};
        if (::fstat(fd, &before) != 0)
            error = errno;
        if (error == 0)
            error = base::write_all(fd, waiting_lines_);
        // EINVAL means the target, a pipe for instance, cannot be synced; that does not make the
        // write a failure.
        if (error == 0 && ::fdatasync(fd) != 0 && errno != EINVAL)
            error = errno;
        // The size was taken under the lock, so it marks the end of what earlier holders wrote:
        // 500 bytes plus 120 of a failed 300 go back to 500. A pipe has no size to restore, and
        // after a failed fstat() the zeroed mode skips the truncation, which would otherwise empty
        // the file.
        if (error != 0 && S_ISREG(before.st_mode))
            (void)::ftruncate(fd, before.st_size); // no part line left behind
        ::flock(fd, LOCK_UN);
        if (::close(fd) != 0 && error == 0)
            error = errno;
    }
    if (error != 0) {
        give_up(system_error_text(error));
        return;
    }
    waiting_lines_.clear();
    waiting_ports_.clear();
    settled();
}

void Report_writer::give_up(const QString &reason)
{
    // The ports are named before the lists are emptied; the whole queue is dropped, not just the
    // oldest line.
    print_error(text::not_written(path_, reason, waiting_ports_));
    failed_ = true;
    waiting_lines_.clear();
    waiting_ports_.clear();
    settled();
}

void Report_writer::settled()
{
    // stop_waiting() can get here with a retry still pending. Resetting the clock and the flag
    // gives the next held lock its full patience and its own notice.
    retry_.stop();
    waiting_.invalidate();
    said_waiting_ = false;
    if (on_settled_)
        on_settled_();
}

} // namespace cli
