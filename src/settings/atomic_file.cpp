// Whole files written through a temporary file and a rename.
#include "settings/atomic_file.h"

#ifdef Q_OS_WIN
#include <QFileInfo>
#include <QSaveFile>
#else
#include "base/system_errors.h"
#include "base/write_all.h"
#include "settings/file_name.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN

// The file a save under `path` replaces: a link is followed to the file it
// names, even one that does not exist yet, so that the link stays a link.
QString final_target(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 64 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

#else

// The folder part of a name, "." for a bare name.
QByteArray folder_of(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : name.left(slash);
}

// The same for the bytes of the name as the system has them.
QByteArray final_target(const QByteArray &path)
{
    QByteArray name = path;
    for (int depth = 0; depth < 64; ++depth) {
        struct stat info {};
        if (::lstat(name.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return name;
        QByteArray target(static_cast<qsizetype>(PATH_MAX), Qt::Uninitialized);
        const ssize_t length = ::readlink(name.constData(), target.data(), static_cast<size_t>(target.size()));
        if (length < 0 || length >= target.size())
            return path;
        target.truncate(length);
        name = target.startsWith('/') ? target : folder_of(name) + '/' + target;
    }
    return path;
}

#endif

#ifndef Q_OS_WIN

bool failed(int code, QString *error)
{
    if (error)
        *error = system_error_text(code);
    return false;
}

// A temporary file beside the target, removed again unless it was renamed.
class Temporary_file {
public:
    Temporary_file() = default;
    ~Temporary_file()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.isEmpty())
            ::unlink(name_.constData());
    }
    Temporary_file(const Temporary_file &) = delete;
    Temporary_file &operator=(const Temporary_file &) = delete;

    // Creates "<target>.XXXXXX", a name not taken yet; -1 with errno set when
    // it cannot.
    int create(const QByteArray &target, mode_t mode)
    {
        static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            QByteArray name = target + '.';
            for (int i = 0; i < 6; ++i)
                name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
            fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ >= 0) {
                name_ = name;
                return fd_;
            }
            if (errno != EEXIST)
                return -1;
        }
        return -1;
    }

    // Closes the file; -1 with errno set when the system reports a failure,
    // which may be a delayed write error.
    int close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd);
    }

    // Puts the file in place of `target`; from then on it is no longer ours.
    int rename_to(const QByteArray &target)
    {
        if (::rename(name_.constData(), target.constData()) != 0)
            return -1;
        name_.clear();
        return 0;
    }

private:
    int fd_ = -1;
    QByteArray name_;
};

// Makes the rename itself durable. Some file systems cannot flush a folder;
// the file is in place by now either way, so the outcome does not decide.
void flush_folder(const QByteArray &target)
{
    const int fd = ::open(folder_of(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

#endif

} // namespace

#ifdef Q_OS_WIN

// Unbuffered, so that a failing write shows in write()'s result; commit()
// flushes the file to the disk before it replaces the target.
bool write_file_atomically(const QString &path, QByteArrayView bytes, QString *error)
{
    QSaveFile file(final_target(path));
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
        file.write(bytes.data(), bytes.size()) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    file.cancelWriting();
    return false;
}

#else

bool write_file_atomically(const QString &path, QByteArrayView bytes, QString *error)
{
    const QByteArray target = final_target(file_name_to_system(path));
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return failed(errno, error);
    if (exists && !S_ISREG(old.st_mode))
        return failed(S_ISDIR(old.st_mode) ? EISDIR : EINVAL, error);
    // A file its owner has made read-only stays as it is.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return failed(errno, error);

    // Until it is complete the new file is readable by its owner only.
    Temporary_file temporary;
    const int fd = temporary.create(target, exists ? S_IRUSR | S_IWUSR : 0666);
    if (fd < 0)
        return failed(errno, error);
    if (const int code = base::write_all(fd, bytes); code != 0)
        return failed(code, error);
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0)
        return failed(errno, error);
    if (::fsync(fd) != 0 || temporary.close() != 0 || temporary.rename_to(target) != 0)
        return failed(errno, error);
    flush_folder(target);
    return true;
}

#endif
