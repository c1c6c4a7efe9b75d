// The device files behind the port names.
#include "link/serial/com_device.h"

#include <QFile>
#include <QRegularExpression>
#include <QtGlobal>

QString com_device(const QString &device_name, const QString &dev_dir)
{
#ifdef Q_OS_WIN
    Q_UNUSED(dev_dir);
    return device_name;
#else
    // Matches COM1 to COM999 without leading zeros, so the number below always converts and the
    // index stays within 0 to 998.
    static const QRegularExpression com_n(QStringLiteral("^COM([1-9][0-9]{0,2})$"));
    const QRegularExpressionMatch match = com_n.match(device_name);
    if (!match.hasMatch())
        return device_name;

    // The variable's value is returned without checking that the device exists, so a wrong one
    // shows up only on opening.
    QString chosen = qEnvironmentVariable(qPrintable(QStringLiteral("ZR57_") + device_name));
    if (!chosen.isEmpty())
        return chosen;

    // COM numbers start at 1 and device files at 0: COM3 looks for ttyUSB2, then ttyACM2.
    const QString index = QString::number(match.captured(1).toInt() - 1);
    for (const char *kind : {"ttyUSB", "ttyACM"}) {
        QString path = dev_dir + QLatin1Char('/') + QLatin1String(kind) + index;
        if (QFile::exists(path))
            return path;
    }
    return dev_dir + QStringLiteral("/ttyS") + index;
#endif
}
