// The ux40-sim program run by a test: the adapter and the module on a new
// pseudo-terminal, started and stopped as a person would in a terminal.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// Starts the simulator program that `process` is set up for and returns the
// device it announces on its first line; empty when it announced none within
// several seconds.
QString start_simulator(QProcess &process);

class Ux40Simulator {
public:
    explicit Ux40Simulator(QString program) : program_(std::move(program)) {}
    ~Ux40Simulator() { stop(); }
    Ux40Simulator(const Ux40Simulator &) = delete;
    Ux40Simulator &operator=(const Ux40Simulator &) = delete;

    // Starts the program with --log and these options, stopping a run that
    // is still going first. Returns the device it announces, empty when it
    // announced none within several seconds.
    QString start(const QStringList &options);

    // Ends the run with SIGTERM and waits for it. Returns the memory the
    // program dumped on its way out (256 bytes with --dump-on-exit), empty
    // when there was none.
    QByteArray stop();

    // Whether the run has ended by itself within `ms`, and its exit status.
    bool ended_within(int ms);
    int exit_code() const { return process_.exitCode(); }

    // Everything the program logged on stderr in all its runs so far.
    QString log();

private:
    QString program_;
    QProcess process_;
    QByteArray log_;
};
