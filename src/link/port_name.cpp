// Port names and the devices behind them.
#include "link/port_name.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QtGlobal>

QString PortName::text() const
{
    switch (kind) {
    case Kind::Tcp:
        return QStringLiteral("tcp://%1:%2").arg(host.contains(QLatin1Char(':')) ? u'[' + host + u']' : host)
            .arg(port);
    case Kind::Rfc2217:
        return QStringLiteral("rfc2217://%1:%2")
            .arg(host.contains(QLatin1Char(':')) ? u'[' + host + u']' : host)
            .arg(port);
    case Kind::Serial:
        break;
    }
    return device;
}

namespace {

// "tcp://HOST:PORT" and "rfc2217://HOST:PORT"; an IPv6 address in brackets.
std::optional<PortName> network_name(PortName::Kind kind, const QString &name, QString *error)
{
    const QUrl url(name, QUrl::StrictMode);
    // A missing port becomes -1 and fails the range check below; no default port is assumed.
    const int port = url.port(-1);
    const bool bare = url.path().isEmpty() && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty();
    if (!url.isValid() || url.host().isEmpty() || !bare) {
        if (error)
            *error =
                QCoreApplication::translate("port", "%1: ожидается адрес вида %2://ХОСТ:ПОРТ").arg(name, url.scheme());
        return std::nullopt;
    }
    if (port < 1 || port > 65535) {
        if (error)
            *error = QCoreApplication::translate("port", "%1: не указан номер порта TCP (1..65535)").arg(name);
        return std::nullopt;
    }
    PortName result;
    result.kind = kind;
    result.host = url.host();
    // The range check above keeps this cast from cutting the number.
    result.port = static_cast<std::uint16_t>(port);
    return result;
}

} // namespace

// Writes to error only on failure, and only when it is not null. Blanks are trimmed just for the
// empty test; the name goes on as given. Whatever lacks both network prefixes is taken as a
// device, without a check that it exists.
std::optional<PortName> resolve_port_name(const QString &name, QString *error)
{
    if (name.trimmed().isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("port", "пустое имя порта");
        return std::nullopt;
    }
    if (name.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive))
        return network_name(PortName::Kind::Tcp, name, error);
    if (name.startsWith(QLatin1String("rfc2217://"), Qt::CaseInsensitive))
        return network_name(PortName::Kind::Rfc2217, name, error);
    PortName result;
    result.device = com_device(name);
    return result;
}

QString port_identity(const QString &name)
{
    const std::optional<PortName> port = resolve_port_name(name);
    if (!port)
        return name;
    if (port->network())
        return QStringLiteral("%1:%2").arg(port->host.toLower()).arg(port->port);
    // Follows symbolic links, so a link and its target give one key. The result is empty when the
    // file does not exist, hence the absolute path as substitute.
    const QString target = QFileInfo(port->device).canonicalFilePath();
    return target.isEmpty() ? QFileInfo(port->device).absoluteFilePath() : target;
}

#ifndef Q_OS_WIN
namespace {

// A device file by any name the user gives it: a path from the root as it
// is; a relative path that exists from the working folder ("dev/line1",
// "./ux40"); any other name in the device folder ("ttyUSB0", "pts/3"), as
// the serial layer takes a short name.
QString device_path(const QString &name, const QString &dev_dir)
{
    if (name.startsWith(QLatin1Char('/')))
        return name;
    // An existing file in the working folder wins over a device of the same name.
    if (QFileInfo::exists(name) || name.startsWith(QLatin1String("./")) || name.startsWith(QLatin1String("../")))
        return QFileInfo(name).absoluteFilePath();
    return dev_dir + QLatin1Char('/') + name;
}

} // namespace
#endif

QString com_device(const QString &device_name, const QString &dev_dir)
{
#ifdef Q_OS_WIN
    Q_UNUSED(dev_dir);
    return device_name;
#else
    // Matches COM1 to COM999 in capitals; "com1", "COM0" and "COM01" are treated as ordinary
    // device names.
    static const QRegularExpression com_n(QStringLiteral("^COM([1-9][0-9]{0,2})$"));
    const QRegularExpressionMatch match = com_n.match(device_name);
    if (!match.hasMatch())
        return device_path(device_name, dev_dir);

    // For COM3 the variable is ZR57_COM3. Its value goes to device_path, so a COM name in it is
    // not mapped again.
    QString chosen = qEnvironmentVariable(qPrintable(QStringLiteral("ZR57_") + device_name));
    if (!chosen.isEmpty())
        return device_path(chosen, dev_dir);

    // COM numbers start at 1, device numbers at 0: COM3 tries ttyUSB2, then ttyACM2, and ends at
    // ttyS2 whether or not that exists.
    const QString index = QString::number(match.captured(1).toInt() - 1);
    for (const char *kind : {"ttyUSB", "ttyACM"}) {
        QString path = dev_dir + QLatin1Char('/') + QLatin1String(kind) + index;
        if (QFile::exists(path))
            return path;
    }
    return dev_dir + QStringLiteral("/ttyS") + index;
#endif
}
