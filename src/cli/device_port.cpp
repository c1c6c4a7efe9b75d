/*
 * Presents the serial port of one device, fixed at construction, by passing calls down to port_
 * and its news of received bytes up to OnRxChar.
 */
#include "cli/device_port.h"

#include "link/serial/com_device.h"

#include <QFile>

#include <sys/stat.h>

DevicePort::DevicePort(QString device) : device_(std::move(device))
{
    port_.OnRxChar = [this](std::int32_t count) {
        if (OnRxChar)
            OnRxChar(count);
    };
}

DevicePort::~DevicePort()
{
    // The handler captures this object, so it is removed before the members are destroyed.
    port_.OnRxChar = nullptr;
}

void DevicePort::Open(const QString &)
{
    // The name passed in is ignored. When stat() fails, port_.Open() is left to report the reason.
    const QByteArray path = QFile::encodeName(com_device(device_));
    struct stat info {};
    if (::stat(path.constData(), &info) == 0 && !S_ISCHR(info.st_mode))
        throw ComPortError(QStringLiteral("%1 не является последовательным портом (не терминал)").arg(device_).toStdString());
    port_.Open(device_);
}

void DevicePort::Close()
{
    port_.Close();
}

void DevicePort::WriteChar(std::uint8_t byte)
{
    port_.WriteChar(byte);
}

bool DevicePort::ReadChar(std::uint8_t &byte)
{
    return port_.ReadChar(byte);
}
