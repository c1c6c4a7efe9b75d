/*
 * Passes reads, writes and flushes to an inner port, which Open creates anew to suit the kind of
 * name it is given. Events travel the other way, from the inner port's callbacks to this object's
 * own handlers. Close leaves the inner port in place, and the next successful choice of a port
 * replaces it.
 */
#include "link/ports/machine_port.h"

#include "link/port_name.h"
#include "link/ports/network_com_port.h"
#include "link/serial/serial_com_port.h"

#include <QCoreApplication>
#include <QFile>

#include <optional>

#include <sys/stat.h>

MachinePort::MachinePort() = default;

MachinePort::~MachinePort()
{
    Close();
}

namespace {

std::unique_ptr<ComPort> make_port(const PortName &name)
{
    if (name.network())
        return std::make_unique<NetworkComPort>();
    return std::make_unique<SerialComPort>();
}

} // namespace

void MachinePort::Open(const QString &device_name)
{
    Close();
    QString error;
    const std::optional<PortName> name = resolve_port_name(device_name, &error);
    if (!name)
        throw ComPortError(error.toStdString(), PortProblem::BadName);
    if (name->kind == PortName::Kind::Serial) {
        const QByteArray path = QFile::encodeName(name->device);
        struct stat info {};
        // A path that stat cannot reach is let through, so the inner port's Open deals with it.
        if (::stat(path.constData(), &info) == 0 && !S_ISCHR(info.st_mode))
            throw ComPortError(
                QCoreApplication::translate("port", "%1 не является последовательным портом (не терминал)")
                    .arg(device_name)
                    .toStdString(),
                PortProblem::NotSerial);
    }
    port_ = make_port(*name);
    // The callbacks are set before the inner Open, since a network port can already send notes
    // while it negotiates.
    port_->OnRxChar = [this](std::int32_t count) {
        if (OnRxChar)
            OnRxChar(count);
    };
    port_->OnFailure = [this](const QString &why, PortProblem problem) {
        // Cleared first, so that the handler finds IsOpen() false.
        open_ = false;
        if (OnFailure)
            OnFailure(why, problem);
    };
    port_->OnNote = [this](const QString &note) {
        if (OnNote)
            OnNote(note);
    };
    name_ = device_name;
    port_->Open(device_name);
    // Reached only when the inner Open did not throw; a failed opening leaves IsOpen() false.
    open_ = true;
}

void MachinePort::Close()
{
    if (port_)
        port_->Close();
    open_ = false;
}

void MachinePort::WriteChar(std::uint8_t byte)
{
    if (port_)
        port_->WriteChar(byte);
}

void MachinePort::Flush()
{
    if (port_)
        port_->Flush();
}

bool MachinePort::ReadChar(std::uint8_t &byte)
{
    return port_ && port_->ReadChar(byte);
}

QString MachinePort::Device() const
{
    return port_ ? port_->Device() : name_;
}
