// A serial port played by the test: it records what the link writes, tick by
// tick, and delivers the bytes the test makes arrive.
#pragma once

#include "link/com_port.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class ScriptedPort : public ComPort {
public:
    // Script.
    QString fail_open; // when not empty, Open throws ComPortError with this text
    int stamp = 0;     // tick number recorded with the bytes written

    // What happened.
    bool is_open = false;
    QStringList opened; // device names passed to Open, failed ones included
    int closes = 0;     // closes of an open port
    QByteArray waiting; // received bytes not yet read
    std::function<void(std::uint8_t byte)> on_write; // sees every byte written, open port or not

    void Open(const QString &device_name) override;
    void Close() override;
    void WriteChar(std::uint8_t byte) override;
    bool ReadChar(std::uint8_t &byte) override;
    QString Device() const override { return opened.isEmpty() ? QString() : opened.constLast(); }

    // The port fails by itself (a server gone): closed, and OnFailure told.
    void fail(const QString &why, PortProblem problem = PortProblem::Closed);

    // Bytes arrive from the adapter. An open port announces everything
    // waiting; a closed one drops them and raises nothing.
    void arrive(const QByteArray &bytes);
    // Raises the receive event with this count, however many bytes wait.
    void announce(std::int32_t count);

    // The writes, one entry per tick and port state: "51: 44 80 1d 02 00",
    // or "152 closed: 44 80 00 10 00" when written to the closed port.
    QStringList sent() const;
    void clear_sent() { writes_.clear(); }

private:
    struct Write {
        int stamp;
        bool open;
        QByteArray bytes;
    };
    std::vector<Write> writes_;
};
