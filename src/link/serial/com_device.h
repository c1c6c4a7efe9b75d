// Which device the port names "COM1" to "COM4" open.
#pragma once

#include <QString>

// The device that opening `device_name` opens now.
//
// On Windows the names are the system's own and come back unchanged. On other
// systems "COM<n>" is the device file named by the environment variable
// ZR57_COM<n> when it is set and not empty; otherwise the first of
// ttyUSB<n-1>, ttyACM<n-1> and ttyS<n-1> in `dev_dir` that exists, else
// ttyS<n-1> there. Any other name is taken as the device itself.
//
// `dev_dir` is where the device files live: /dev, but for tests.
QString com_device(const QString &device_name, const QString &dev_dir = QStringLiteral("/dev"));
