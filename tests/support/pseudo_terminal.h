// A pseudo-terminal standing in for a serial line: the program opens the
// slave as its port, the test plays the far end on the master.
#pragma once

#include <QByteArray>
#include <QString>

#include <termios.h>

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool ok() const { return master_ >= 0; }
    QString slave_path() const { return slave_path_; }

    // The far end sends.
    void send(const QByteArray &bytes);
    // Everything the far end has received so far, after taking what waits.
    QByteArray received();
    // The far end goes away, like an unplugged adapter.
    void hang_up();

    // The line settings of the slave, as the program that opened it left
    // them (bit rate, character size, parity, flow control, modes).
    bool slave_settings(termios &settings) const;

    // Opens the slave in raw mode a second time, as a program that used the
    // line before would hold it; slave_input() then tells how many received
    // bytes wait there unread.
    bool hold_slave();
    int slave_input() const;

private:
    int master_ = -1;
    int held_slave_ = -1;
    QString slave_path_;
    QByteArray received_;
};
