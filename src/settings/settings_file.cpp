#include "settings/settings_file.h"

#include "base/system_errors.h"
#include "settings/atomic_file.h"
#include "settings/crc8.h"
#include "settings/file_name.h"

#include <QCoreApplication>
#include <QFile>

#ifdef Q_OS_WIN
#include <QFileInfo>
#else
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifndef Q_OS_WIN
// Why a file of this kind holds no settings; empty for a plain file.
QString kind_reason(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QCoreApplication::translate("settings_file", "это каталог, а не файл");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("settings_file", "это именованный канал, а не файл");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("settings_file", "это устройство, а не файл");
    return QCoreApplication::translate("settings_file", "это не обычный файл");
}
#endif

// Opens `path` for reading when it is a plain file. Anything else is refused
// before it is read: opening a named pipe would wait for a writer, and a
// device may never end. `reason` says why it was refused.
bool open_plain_file(const QString &path, QFile &file, QString &reason)
{
#ifdef Q_OS_WIN
    file.setFileName(path);
    if (QFileInfo(path).isDir()) {
        reason = QCoreApplication::translate("settings_file", "это каталог, а не файл");
        return false;
    }
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return false;
    }
    return true;
#else
    // The file opened is the file tested, whatever happens to the name in
    // between. Without O_NONBLOCK opening a pipe would wait; a plain file
    // ignores it.
    const int fd = ::open(file_name_to_system(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        reason = system_error_text(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        reason = system_error_text(errno);
    } else if (!S_ISREG(st.st_mode)) {
        reason = kind_reason(st.st_mode);
    } else if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        return true;
    } else {
        reason = file.errorString();
    }
    ::close(fd);
    return false;
#endif
}

} // namespace

QString settings_file_name(const QString &chosen)
{
    static const QString extension = QStringLiteral(".z57");
    return chosen.contains(extension, Qt::CaseSensitive) ? chosen : chosen + extension;
}

Settings_file_bytes settings_file_bytes(Settings_struct &record)
{
    Settings_file_bytes bytes{};
    Data_in_buf(record, bytes.data());
    Crc8 crc; // a new accumulator starts cleared
    crc.crc8_compute(bytes.data(), Settings_buf_size);
    bytes[Settings_buf_size] = crc.crc8_acc;
    return bytes;
}

bool settings_file_intact(const std::uint8_t *bytes, std::size_t count)
{
    if (count != Settings_file_size)
        return false;
    // Over the image and its own CRC the CRC comes out 0.
    Crc8 crc;
    crc.crc8_compute(bytes, Settings_file_size);
    return crc.crc8_acc == 0;
}

bool write_settings_file(const QString &path, Settings_struct &record, QString *error)
{
    if (const QString problem = settings_file_target_problem(path); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    const Settings_file_bytes bytes = settings_file_bytes(record);
    return write_file_atomically(path, QByteArrayView(bytes.data(), qsizetype(bytes.size())), error);
}

QString settings_file_target_problem(const QString &path)
{
#ifdef Q_OS_WIN
    const QFileInfo target(path);
    if (!target.exists())
        return {};
    if (target.isDir())
        return QCoreApplication::translate("settings_file", "это каталог, а не файл");
    if (!target.isFile())
        return QCoreApplication::translate("settings_file", "это не обычный файл");
    return {};
#else
    const QByteArray name = file_name_to_system(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return errno == ENOENT ? QString() : system_error_text(errno);
    if (!S_ISREG(st.st_mode))
        return kind_reason(st.st_mode);
    if (::access(name.constData(), W_OK) != 0)
        return system_error_text(errno);
    return {};
#endif
}

Open_result read_settings_file(const QString &path, Settings_struct &record, QString *reason)
{
    QFile file;
    QString why;
    if (!open_plain_file(path, file, why)) {
        if (reason)
            *reason = why;
        return Open_result::Cannot_open;
    }
    Settings_file_bytes bytes{};
    std::size_t count = 0;
    while (count < bytes.size()) {
        const qint64 got = file.read(reinterpret_cast<char *>(bytes.data() + count),
                                     static_cast<qint64>(bytes.size() - count));
        if (got <= 0)
            break;
        count += static_cast<std::size_t>(got);
    }
    file.close();
    if (!settings_file_intact(bytes.data(), count))
        return Open_result::Damaged;
    Data_in_struct(record, bytes.data());
    return Open_result::Loaded;
}
