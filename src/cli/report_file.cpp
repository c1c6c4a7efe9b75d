#include "cli/report_file.h"

#include "base/system_errors.h"
#include "base/write_all.h"
#include "cli/settings_report.h"
#include "cli/signals.h"
#include "settings/common_texts.h"
#include "settings/file_name.h"

#include <QCoreApplication>
#include <QDir>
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

// What zr57ctl says about its report, in one place.
namespace text {
QString not_written(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("zr57ctl", "отчёт %1 не записан: %2").arg(path, reason);
}
} // namespace text

QJsonValue text_or_null(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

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

QString append_report(const QString &path, const QList<QJsonObject> &lines)
{
    QByteArray bytes;
    for (const QJsonObject &line : lines)
        bytes += QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';

    const Signals_held held; // the lines go whole or not at all
    const int fd = ::open(file_name_to_system(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY,
                          0666);
    if (fd < 0)
        return text::not_written(path, system_error_text(errno));
    int error = 0;
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) {
            error = errno;
            break;
        }
    struct stat before {};
    if (error == 0 && ::fstat(fd, &before) != 0)
        error = errno;
    if (error == 0)
        error = base::write_all(fd, bytes); // a signal notwithstanding
    if (error == 0 && ::fdatasync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (error != 0 && S_ISREG(before.st_mode))
        (void)::ftruncate(fd, before.st_size); // no part line left behind
    ::flock(fd, LOCK_UN);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error == 0 ? QString() : text::not_written(path, system_error_text(error));
}

} // namespace cli
