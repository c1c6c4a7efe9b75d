// The zr57ctl program run by a test, as a script would run it.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

struct Ctl_run {
    int code = -1; // exit status; -1 when it did not end by itself in time
    QString out;
    QString err;
};

// Runs zr57ctl with these arguments until it ends (a generous limit: a slow
// machine only makes it slower).
inline Ctl_run run_zr57ctl(const QString &program, const QStringList &arguments, int limit_ms = 60'000)
{
    QProcess process;
    process.start(program, arguments);
    Ctl_run run;
    if (!process.waitForFinished(limit_ms)) {
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        run.code = process.exitCode();
    }
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
