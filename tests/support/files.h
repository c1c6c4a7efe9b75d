// Whole files read and written by the tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// The whole file; `unreadable` (empty unless given) when it cannot be opened.
inline QByteArray read_file(const QString &path, const QByteArray &unreadable = {})
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : unreadable;
}

// Replaces the file with `bytes`; the test fails when it cannot.
inline void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Another program's hold on a file: its exclusive lock (flock), created
// when missing, kept until released.
class Held_lock {
public:
    explicit Held_lock(const QString &path)
        : fd_(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666))
    {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0)
            qFatal("cannot lock %s", qPrintable(path));
    }
    ~Held_lock() { release(); }
    Held_lock(const Held_lock &) = delete;
    Held_lock &operator=(const Held_lock &) = delete;
    void release()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};
