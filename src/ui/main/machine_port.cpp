#include "ui/main/machine_port.h"

namespace {

// Stands in until the serial layer is in place: no device can be opened.
class NoSerialPorts : public ComPort {
public:
    void Open(const QString &device_name) override
    {
        throw ComPortError(QStringLiteral("Specified device not found (%1).").arg(device_name).toStdString());
    }
    void Close() override {}
    void WriteChar(std::uint8_t) override {}
    bool ReadChar(std::uint8_t &) override { return false; }
};

} // namespace

std::unique_ptr<ComPort> make_serial_port()
{
    return std::make_unique<NoSerialPorts>();
}
