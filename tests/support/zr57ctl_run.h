// The zr57ctl program run by a test, as a script would run it.
#pragma once

#include "support/files.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <csignal>

#include <sys/types.h>
#include <unistd.h>

struct Ctl_run {
    int code = -1;   // exit status; -1 when it did not end by itself in time or was ended by a signal
    int signal = 0;  // the signal that ended it, if one did
    QString out;
    QString err;
};

struct Ctl_setting {
    QStringList environment{}; // "NAME=value", added to the test's own
    QString stdout_file{};   // standard output goes there (e.g. /dev/full) when given
    bool reader_gone = false; // standard output is a pipe whose reader has gone away
    int limit_ms = 60'000;
};

// Runs zr57ctl with these arguments until it ends (a generous limit: a slow
// machine only makes it slower).
inline Ctl_run run_zr57ctl(const QString &program, const QStringList &arguments, const Ctl_setting &setting = {})
{
    QProcess process;
    if (!setting.environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &variable : setting.environment)
            env.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        process.setProcessEnvironment(env);
    }
    if (!setting.stdout_file.isEmpty())
        process.setStandardOutputFile(setting.stdout_file);
    int pipe_ends[2] = {-1, -1};
    if (setting.reader_gone && ::pipe(pipe_ends) == 0) {
        ::close(pipe_ends[0]);
        const int writer = pipe_ends[1];
        process.setChildProcessModifier([writer] { ::dup2(writer, STDOUT_FILENO); });
    }
    process.start(program, arguments);
    Ctl_run run;
    if (!process.waitForFinished(setting.limit_ms)) {
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        run.code = process.exitCode();
    } else {
        run.signal = process.exitCode(); // the signal, for a process a signal ended
    }
    if (pipe_ends[1] >= 0)
        ::close(pipe_ends[1]);
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Runs a bash script with ZR57CTL naming the program: for what only a shell
// does (bytes that are no UTF-8 in a name, pipelines).
inline Ctl_run run_in_shell(const QString &program, const QString &script, const Ctl_setting &setting = {})
{
    Ctl_setting shell = setting;
    shell.environment << QStringLiteral("ZR57CTL=") + program;
    return run_zr57ctl(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), script}, shell);
}

// zr57ctl started in the background with a trace (a fresh file: what it
// holds is this run's only), for a test that acts at a chosen moment of its
// exchange or sends it signals then.
struct Background_run {
    QProcess process;
    QString trace;

    Background_run(const QString &program, const QStringList &arguments, const QString &trace_file)
        : trace(trace_file)
    {
        QFile::remove(trace_file);
        process.start(program, arguments + QStringList{QStringLiteral("--trace"), trace_file});
    }
    ~Background_run()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    Background_run(const Background_run &) = delete;
    Background_run &operator=(const Background_run &) = delete;

    // Waits until the trace holds `text`; false when it did not come.
    bool reached(const QString &text) const
    {
        const QDeadlineTimer deadline(30'000);
        while (!trace_text().contains(text)) {
            if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
                return false;
            QTest::qWait(10);
        }
        return true;
    }
    void send(int signal) const { ::kill(static_cast<pid_t>(process.processId()), signal); }
    bool ended() { return process.waitForFinished(30'000) && process.exitStatus() == QProcess::NormalExit; }
    QString trace_text() const { return QString::fromUtf8(read_file(trace)); }
};
