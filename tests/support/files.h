// Whole files read and written by the tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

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
