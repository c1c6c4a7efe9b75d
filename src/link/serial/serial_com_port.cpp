// Opening, closing, sending and receiving on the serial port.
#include "link/serial/serial_com_port.h"

#include "link/port_name.h"
#include "link/serial/port_errors.h"

#include <QIODevice>

#include <algorithm>
#include <limits>

namespace {

// The settings, made one by one once the device is open so that a failure
// names its step. Devices without modem lines, pseudo-terminals among them,
// refuse the DTR and RTS calls as unsupported; that refusal is no failure.
struct Step {
    const char *name;
    bool (*make)(QSerialPort &port);
    bool modem_line;
};

constexpr Step steps[] = {
    {"set baud rate", [](QSerialPort &port) { return port.setBaudRate(QSerialPort::Baud19200); }, false},
    {"set data bits", [](QSerialPort &port) { return port.setDataBits(QSerialPort::Data8); }, false},
    {"set parity", [](QSerialPort &port) { return port.setParity(QSerialPort::NoParity); }, false},
    {"set stop bits", [](QSerialPort &port) { return port.setStopBits(QSerialPort::OneStop); }, false},
    {"set flow control", [](QSerialPort &port) { return port.setFlowControl(QSerialPort::NoFlowControl); },
     false},
    {"clear DTR", [](QSerialPort &port) { return port.setDataTerminalReady(false); }, true},
    {"clear RTS", [](QSerialPort &port) { return port.setRequestToSend(false); }, true},
    {"clear input buffer", [](QSerialPort &port) { return port.clear(QSerialPort::Input); }, false},
};

} // namespace

SerialComPort::SerialComPort() = default;

SerialComPort::~SerialComPort()
{
    Close();
}

void SerialComPort::Open(const QString &device_name)
{
    Close();
    const QString device = com_device(device_name);
    port_.setPortName(device);
    if (!port_.open(QIODevice::ReadWrite)) {
        const int code = system_error_code(port_);
        const PortProblem problem = open_problem(port_.error(), code);
        const QString hint = port_problem_hint(problem, device_name, device);
        if (port_.error() == QSerialPort::DeviceNotFoundError)
            throw ComPortError(device_not_found_text(device_name).toStdString(), problem, hint, code);
        throw ComPortError(open_failed_text(device_name, code).toStdString(), problem, hint, code);
    }
    configure(device_name);
    device_ = device;
    events_ = {
        QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] { received(); }),
        QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                         [this](QSerialPort::SerialPortError error) { failed(error); }),
    };
}

void SerialComPort::configure(const QString &device_name)
{
    for (const Step &step : steps) {
        if (step.make(port_))
            continue;
        if (step.modem_line && port_.error() == QSerialPort::UnsupportedOperationError) {
            port_.clearError();
            continue;
        }
        const int code = system_error_code(port_);
        port_.close();
        throw ComPortError(step_failed_text(QLatin1String(step.name), device_name, code).toStdString(),
                           PortProblem::Other, {}, code);
    }
}

// Nothing reaches the link after this: the events are disconnected before the
// device closes, and received() looks at the port's state besides.
void SerialComPort::Close()
{
    for (const QMetaObject::Connection &event : events_)
        QObject::disconnect(event);
    if (port_.isOpen())
        port_.close();
}

void SerialComPort::WriteChar(std::uint8_t byte)
{
    if (port_.isOpen())
        port_.putChar(static_cast<char>(byte));
}

bool SerialComPort::ReadChar(std::uint8_t &byte)
{
    char c = 0;
    if (!port_.isOpen() || !port_.getChar(&c))
        return false;
    byte = static_cast<std::uint8_t>(c);
    return true;
}

bool SerialComPort::IsOpen() const
{
    return port_.isOpen();
}

void SerialComPort::received()
{
    const qint64 count = std::min<qint64>(port_.bytesAvailable(), std::numeric_limits<std::int32_t>::max());
    if (port_.isOpen() && count > 0 && OnRxChar)
        OnRxChar(static_cast<std::int32_t>(count));
}

// A device that has gone away keeps reporting its failure on every turn of
// the event loop until it is closed, so it is closed at the first report.
void SerialComPort::failed(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::ResourceError:
        Close();
        break;
    default:
        break;
    }
}
