/*
 * Lists the serial ports Qt finds and judges whether a device can be opened, without opening it.
 * found_ports joins two sources, Qt's port list and the links in by_id_dir, by comparing canonical
 * paths. probe_port goes through its checks in order and returns at the first that fails, looking
 * for a holder in lock files and then among the descriptors under /proc. Nothing is cached or
 * reserved, so an answer describes only the moment of the call.
 */
#include "link/ports/found_ports.h"

#include "base/system_errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

QString FoundPort::vid_pid() const
{
    if (!vendor_id || !product_id)
        return {};
    // Each number is padded with zeros to four hex digits: 1027 and 24577 give "0403:6001".
    return QStringLiteral("%1:%2")
        .arg(*vendor_id, 4, 16, QLatin1Char('0'))
        .arg(*product_id, 4, 16, QLatin1Char('0'));
}

QString FoundPort::summary() const
{
    QStringList parts;
    // Empty parts and repeats are skipped, so a manufacturer equal to the description appears
    // once.
    for (const QString &part : {description, manufacturer, serial_number, vid_pid()})
        if (!part.isEmpty() && !parts.contains(part))
            parts << part;
    if (!stable_name.isEmpty())
        parts << device;
    return parts.join(QStringLiteral(", "));
}

std::vector<FoundPort> found_ports(const QString &by_id_dir)
{
    // Stable names: the links in by_id_dir, by the device they lead to.
    QList<QPair<QString, QString>> stable; // device, link
    const QDir by_id(by_id_dir);
    // QDir::System is needed for links that lead to device files, which QDir::Files alone leaves
    // out. Sorting by name settles which link is used when several lead to one device: the search
    // below stops at the first.
    for (const QFileInfo &link : by_id.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        if (link.isSymLink())
            stable.append({link.canonicalFilePath(), link.absoluteFilePath()});

    std::vector<FoundPort> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        FoundPort port;
        port.device = info.systemLocation();
        port.description = info.description();
        port.manufacturer = info.manufacturer();
        port.serial_number = info.serialNumber();
        if (info.hasVendorIdentifier())
            port.vendor_id = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            port.product_id = info.productIdentifier();
        const QString target = QFileInfo(port.device).canonicalFilePath();
        for (const auto &[device, link] : stable)
            if (device == target) {
                port.stable_name = link;
                break;
            }
        ports.push_back(port);
    }
    // This is plain string order, so "/dev/ttyUSB10" comes before "/dev/ttyUSB2".
    std::sort(ports.begin(), ports.end(),
              [](const FoundPort &a, const FoundPort &b) { return a.device < b.device; });
    return ports;
}

namespace {

// A process that is running now.
bool running(pid_t pid)
{
    // Signal 0 delivers nothing and only tests that the process exists. EPERM means it exists but
    // this user may not signal it, so it counts as running. The pid > 0 test must come first,
    // because kill takes zero and negative values as groups of processes.
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// The pid in a UUCP lock file of the device (/var/lock/LCK..ttyUSB0), held
// by a running program; 0 when there is none.
pid_t lock_holder(const QString &device)
{
    const QString base = QFileInfo(device).fileName();
    for (const QString &dir : {QStringLiteral("/var/lock"), QStringLiteral("/run/lock")}) {
        QFile lock(QStringLiteral("%1/LCK..%2").arg(dir, base));
        if (!lock.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = lock.read(64);
        bool ok = false;
        // A failed parse leaves pid at 0, so a file that is neither a number nor at least 4 bytes
        // long names no holder.
        pid_t pid = text.trimmed().toInt(&ok);
        if (!ok && text.size() >= 4) // the binary form: a 4-byte pid
            std::memcpy(&pid, text.constData(), sizeof pid);
        // A lock left behind by a program that has ended, or held by this process, does not count,
        // and the search goes on to the next directory.
        if (running(pid) && pid != ::getpid())
            return pid;
    }
    return 0;
}

// A process other than this one with the device open, among those whose
// descriptors this user may read; 0 when there is none.
pid_t open_by(const QString &device)
{
    struct stat wanted {};
    if (::stat(QFile::encodeName(device).constData(), &wanted) != 0)
        return 0;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const pid_t pid = entry.toInt(&ok);
        if (!ok || pid == ::getpid())
            continue;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
            struct stat info {};
            // stat follows the descriptor's link to the file behind it. Comparing device numbers
            // instead of paths finds the device under whatever name the other process opened it.
            if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &info) == 0 &&
                S_ISCHR(info.st_mode) && info.st_rdev == wanted.st_rdev)
                return pid;
        }
    }
    return 0;
}

// When comm cannot be read, for instance because the process has just ended, the bare pid is the
// answer.
QString program_of(pid_t pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return QString::number(pid);
    return QStringLiteral("%1 %2").arg(QString::fromLocal8Bit(comm.readAll().trimmed())).arg(pid);
}

} // namespace

PortAvailability probe_port(const QString &device)
{
    PortAvailability result;
    const QByteArray path = QFile::encodeName(device);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        result.problem = errno == EACCES ? PortProblem::NoPermission : PortProblem::NotFound;
        result.reason = errno == EACCES ? QCoreApplication::translate("found_ports", "нет доступа к устройству: %1 (ошибка %2)")
                                              .arg(system_error_text(errno))
                                              .arg(errno)
                                        : QCoreApplication::translate("found_ports", "устройство не найдено");
        return result;
    }
    if (!S_ISCHR(info.st_mode)) {
        result.problem = PortProblem::NotSerial;
        result.reason = QCoreApplication::translate("found_ports", "не последовательный порт");
        return result;
    }
    if (::access(path.constData(), R_OK | W_OK) != 0) {
        const int code = errno;
        result.problem = PortProblem::NoPermission;
        result.reason = QCoreApplication::translate("found_ports", "нет доступа к устройству: %1 (ошибка %2)").arg(system_error_text(code)).arg(code);
        return result;
    }
    // The lock files come first because they take two lookups at most, while open_by walks the
    // processes and their descriptors.
    pid_t holder = lock_holder(device);
    if (holder == 0)
        holder = open_by(device);
    if (holder != 0) {
        result.problem = PortProblem::Busy;
        result.reason = QCoreApplication::translate("found_ports", "устройство занято другой программой (%1)").arg(program_of(holder));
        return result;
    }
    result.available = true;
    return result;
}
