// The port of a front end on this machine: it opens whatever the user names
// (port_name.h), choosing the kind of port by the name at every Open.
#pragma once

#include "link/com_port.h"

#include <memory>

class MachinePort final : public ComPort {
public:
    MachinePort();
    ~MachinePort() override;
    MachinePort(const MachinePort &) = delete;
    MachinePort &operator=(const MachinePort &) = delete;

    // Throws ComPortError for a name that names no port, for a path that
    // is no character device, and whatever the port of that kind throws.
    void Open(const QString &device_name) override;
    void Close() override;
    void WriteChar(std::uint8_t byte) override;
    void Flush() override;
    bool ReadChar(std::uint8_t &byte) override;
    QString Device() const override;

    bool IsOpen() const { return open_; }

private:
    std::unique_ptr<ComPort> port_;
    QString name_;
    bool open_ = false;
};
