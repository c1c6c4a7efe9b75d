// The ux40-sim program run by a test: the adapter and the module on a new
// pseudo-terminal, started and stopped as a person would in a terminal.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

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

    // Everything the program logged on stderr in all its runs so far, up
    // to this moment.
    QString log();

private:
    QString program_;
    QProcess process_;
    QByteArray log_;
};

// The simulators a test starts, each on a pseudo-terminal of its own; they
// stop with it (or when the test lets `sims` go).
struct Ux40Simulators {
    explicit Ux40Simulators(QString program) : program(std::move(program)) {}

    // The device of a newly started simulator; the test ends if none starts.
    QString start(const QStringList &options = {})
    {
        sims.push_back(std::make_unique<Ux40Simulator>(program));
        QString device = sims.back()->start(options);
        if (device.isEmpty())
            qFatal("ux40-sim did not start");
        return device;
    }
    // Whether any of them has received a frame.
    bool any_frame()
    {
        for (const auto &sim : sims)
            if (sim->log().contains(QStringLiteral(" rx ")))
                return true;
        return false;
    }

    QString program;
    std::vector<std::unique_ptr<Ux40Simulator>> sims;
};
