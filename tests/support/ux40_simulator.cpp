#include "support/ux40_simulator.h"

#include <QDeadlineTimer>

namespace {

constexpr int patience_ms = 10'000;

// "00: 01 7f 7f ..." lines, 16 bytes each, as bytes.
QByteArray parse_dump(const QByteArray &text)
{
    QByteArray memory;
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        memory += QByteArray::fromHex(line.mid(colon + 1));
    }
    return memory;
}

} // namespace

QString start_simulator(QProcess &process)
{
    process.start();
    if (!process.waitForStarted(patience_ms))
        return {};
    const QDeadlineTimer deadline(patience_ms);
    while (!process.canReadLine() && process.state() == QProcess::Running && !deadline.hasExpired())
        process.waitForReadyRead(int(deadline.remainingTime()));
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

QString Ux40Simulator::start(const QStringList &options)
{
    stop();
    process_.setProgram(program_);
    process_.setArguments(QStringList{QStringLiteral("--log")} + options);
    return start_simulator(process_);
}

QByteArray Ux40Simulator::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return {};
    process_.terminate();
    if (!process_.waitForFinished(patience_ms)) {
        process_.kill();
        process_.waitForFinished(patience_ms);
    }
    log();
    return parse_dump(process_.readAllStandardOutput());
}

bool Ux40Simulator::ended_within(int ms)
{
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(ms);
}

QString Ux40Simulator::log()
{
    // What the program has written by now, whether or not the event loop
    // has run since: the simulator logs a frame before it answers it, so the
    // frames of a zr57ctl that has had its answers are all here.
    if (process_.state() == QProcess::Running)
        process_.waitForReadyRead(0);
    log_ += process_.readAllStandardError();
    return QString::fromLocal8Bit(log_);
}
