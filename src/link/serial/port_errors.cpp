// Error texts of the serial port.
#include "link/serial/port_errors.h"

#include "link/port_name.h"

#include <QCoreApplication>
#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>

#include <grp.h>
#include <sys/stat.h>
#endif

namespace {

#ifdef Q_OS_WIN
constexpr int last_system_code = 2000;
constexpr int busy_code = ERROR_ACCESS_DENIED;
constexpr int invalid_code = ERROR_INVALID_PARAMETER;
constexpr int other_code = ERROR_GEN_FAILURE;
#else
constexpr int last_system_code = 255;
constexpr int busy_code = EBUSY;
constexpr int invalid_code = EINVAL;
constexpr int other_code = EIO;
#endif

QString system_text(int system_code)
{
#ifdef Q_OS_WIN
    return qt_error_string(system_code);
#else
    return QString::fromLocal8Bit(std::strerror(system_code));
#endif
}

#ifndef Q_OS_WIN
// The group that owns the device file; empty when unknown.
QString device_group(const QString &device)
{
    struct stat info {};
    if (::stat(QFile::encodeName(device).constData(), &info) != 0)
        return {};
    const group *owner = ::getgrgid(info.st_gid);
    return owner ? QString::fromLocal8Bit(owner->gr_name) : QString();
}
#endif

QString error_suffix(int system_code)
{
    return QStringLiteral(" (Error %1, %2)").arg(system_code).arg(system_text(system_code));
}

} // namespace

QString device_not_found_text(const QString &device_name)
{
    return QStringLiteral("Specified device not found (%1).").arg(device_name);
}

QString open_failed_text(const QString &device_name, int system_code)
{
    return QStringLiteral("Can't open specified device ") + device_name + error_suffix(system_code);
}

QString step_failed_text(const QString &step, const QString &device_name, int system_code)
{
    return QStringLiteral("Can't ") + step + QStringLiteral(" of specified device ") + device_name +
           error_suffix(system_code);
}

// QSerialPort keeps the system's text of a failed call, made by
// qt_error_string(code), but not the code itself: the code is the one whose
// text that is. Failures of QSerialPort's own (the lock file of a port held
// elsewhere, a setting the driver cannot take) carry no system text and get
// the code that comes nearest.
int system_error_code(const QSerialPort &port)
{
    const QString text = port.errorString();
    for (int code = 1; code <= last_system_code; ++code)
        if (qt_error_string(code) == text)
            return code;
    switch (port.error()) {
    case QSerialPort::PermissionError:
        return busy_code;
    case QSerialPort::UnsupportedOperationError:
        return invalid_code;
    default:
        return other_code;
    }
}

PortProblem open_problem(QSerialPort::SerialPortError error, int system_code)
{
    if (error == QSerialPort::DeviceNotFoundError)
        return PortProblem::NotFound;
#ifdef Q_OS_WIN
    // A port that another program holds is refused as access denied.
    if (system_code == ERROR_ACCESS_DENIED || system_code == ERROR_SHARING_VIOLATION)
        return PortProblem::Busy;
    if (system_code == ERROR_FILE_NOT_FOUND)
        return PortProblem::NotFound;
#else
    switch (system_code) {
    case EACCES:
    case EPERM:
        return PortProblem::NoPermission;
    case EBUSY:
        return PortProblem::Busy; // held by the exclusive flag or the lock file of another program
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return PortProblem::NotFound;
    default:
        break;
    }
#endif
    return PortProblem::Other;
}

QString port_problem_hint(PortProblem problem, const QString &device_name, const QString &device)
{
    // COM1..COM4 stand for a device of this machine (a short name or a
    // relative path is the device itself).
    const bool alias = device_name.startsWith(QLatin1String("COM")) && com_device(device_name) != device_name;
    switch (problem) {
    case PortProblem::NotFound:
        if (alias)
            return QCoreApplication::translate("port", "%1 на этой машине — устройство %2, а его нет. Подключите "
                                                       "адаптер UX40 или укажите его устройство в переменной ZR57_%1.")
                .arg(device_name, device);
        return QCoreApplication::translate("port", "Устройства %1 нет. Подключите адаптер UX40 или проверьте имя: "
                                                   "подключённые адаптеры видны в /dev/serial/by-id/.")
            .arg(device);
    case PortProblem::NoPermission: {
#ifdef Q_OS_WIN
        return QCoreApplication::translate("port", "Система не даёт открыть %1: проверьте права на порт.").arg(device);
#else
        const QString group = device_group(device);
        if (group.isEmpty() || group == QLatin1String("root"))
            return QCoreApplication::translate("port",
                                               "Система не даёт открыть %1: проверьте права на устройство (ls -l %1).")
                .arg(device);
        return QCoreApplication::translate("port", "%1 открывают только члены группы %2. Добавьте себя в неё: "
                                                   "sudo adduser $USER %2 — и войдите в систему заново.")
            .arg(device, group);
#endif
    }
    case PortProblem::Busy:
#ifdef Q_OS_WIN
        return QCoreApplication::translate("port", "%1 занят другой программой: закройте её и повторите.").arg(device);
#else
        return QCoreApplication::translate("port", "%1 занят другой программой. Часто это ModemManager, который "
                                                   "проверяет только что подключённые порты: подождите несколько "
                                                   "секунд и повторите. Кто держит порт, покажет команда fuser -v %1.")
            .arg(device);
#endif
    default:
        break;
    }
    return {};
}
