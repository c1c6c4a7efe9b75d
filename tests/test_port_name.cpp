// The device files behind "COM1" to "COM4".
#include "link/port_name.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks which device path a port name leads to, and when two names count as one port. Each row
// sets up what the lookup depends on, such as files in a temporary device folder, ZR57_COM
// variables or a working folder, and then calls com_device or port_identity. The environment and
// the current folder belong to the whole process, so the variables are cleared around each row.
// For the same reason the tests that change folder go back before they compare, because a failed
// QCOMPARE returns at once.
class TestPortName : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // A variable set in the shell that runs the tests would win over the files in the device
        // folder and change the expected paths.
        for (int n = 1; n <= 4; ++n)
            qunsetenv(qPrintable(QStringLiteral("ZR57_COM%1").arg(n)));
    }
    // Qt Test calls this after a failed row too, so a variable does not outlive the row that set
    // it.
    void cleanup() { init(); }

    void device_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("present"); // files in the device folder
        QTest::addColumn<QStringList>("env");     // variables set, "NAME=value"
        QTest::addColumn<QString>("expected");    // "@" stands for the device folder

        const QStringList all{"ttyUSB0", "ttyACM0", "ttyS0", "ttyUSB1", "ttyACM1", "ttyS1"};
        const QStringList none;
        // COMn looks for index n - 1, first as ttyUSB, then ttyACM, then ttyS. With no file found
        // it still gives the ttyS name, so COM4 becomes ttyS3.
        QTest::newRow("nothing there") << "COM1" << none << none << "@/ttyS0";
        QTest::newRow("COM4, nothing there") << "COM4" << none << none << "@/ttyS3";
        QTest::newRow("serial port") << "COM1" << QStringList{"ttyS0"} << none << "@/ttyS0";
        QTest::newRow("ACM before serial") << "COM1" << QStringList{"ttyACM0", "ttyS0"} << none << "@/ttyACM0";
        QTest::newRow("USB before all") << "COM1" << all << none << "@/ttyUSB0";
        QTest::newRow("COM2 takes index 1") << "COM2" << all << none << "@/ttyUSB1";
        QTest::newRow("ACM alone") << "COM3" << QStringList{"ttyACM2"} << none << "@/ttyACM2";
        // COM1 needs index 0; the two files present have index 1, so the result is the ttyS0
        // fallback, although no such file exists.
        QTest::newRow("other indexes do not count") << "COM1" << QStringList{"ttyUSB1", "ttyACM1"} << none
                                                    << "@/ttyS0";
        QTest::newRow("variable wins") << "COM1" << all << QStringList{"ZR57_COM1=/dev/pts/7"} << "/dev/pts/7";
        QTest::newRow("variable need not exist") << "COM2" << none << QStringList{"ZR57_COM2=/nowhere/tty"}
                                                 << "/nowhere/tty";
        QTest::newRow("variable of another port") << "COM2" << all << QStringList{"ZR57_COM1=/dev/pts/7"}
                                                  << "@/ttyUSB1";
        QTest::newRow("empty variable counts as unset") << "COM1" << all << QStringList{"ZR57_COM1="} << "@/ttyUSB0";
        QTest::newRow("other names as they are") << "/dev/ttyUSB5" << all << none << "/dev/ttyUSB5";
    }
    void device()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows opens its own COM1 to COM4");
#endif
        QFETCH(QString, name);
        QFETCH(QStringList, present);
        QFETCH(QStringList, env);
        QFETCH(QString, expected);
        // A new folder for each row, removed at its end, so files of one row are not found by the
        // next.
        QTemporaryDir dev;
        QVERIFY(dev.isValid());
        for (const QString &file : present) {
            // Opening for writing creates the file. Empty plain files will do, since the lookup
            // goes by the name being there.
            QFile f(dev.filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        for (const QString &variable : env) {
            // Split at the first '=': in "ZR57_COM1=/dev/pts/7" it is at 9, so left(9) is the name
            // and mid(10) the value. With nothing after it the value is empty.
            const qsizetype eq = variable.indexOf(QLatin1Char('='));
            qputenv(qPrintable(variable.left(eq)), variable.mid(eq + 1).toLocal8Bit());
        }
        // The folder's name is known only at run time, so "@" is filled in here and not in the
        // table.
        QCOMPARE(com_device(name, dev.path()), expected.replace(QLatin1Char('@'), dev.path()));
    }

    // Other names are the device itself, each coming to one path: a short
    // name is in the device folder, as the serial layer takes it, but a
    // relative path that exists is that file.
    void names_of_a_device_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // "@": the device folder, "~": the working folder
        QTest::newRow("from the root") << "/dev/ttyUSB5" << "/dev/ttyUSB5";
        QTest::newRow("short name") << "ttyUSB5" << "@/ttyUSB5";
        QTest::newRow("short name in a folder") << "pts/3" << "@/pts/3";
        // This file is created in the working folder below, so it wins over the device folder;
        // "pts/3" does not exist there and goes to the device folder.
        QTest::newRow("relative path that exists") << "dev/line1" << "~/dev/line1";
        QTest::newRow("dot path need not exist") << "./ux40" << "~/ux40";
        // The variable's value, "pts/7", is itself resolved as a short name and not returned as it
        // stands.
        QTest::newRow("variable with a short name") << "COM1" << "@/pts/7";
    }
    void names_of_a_device()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows names its ports itself");
#endif
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QTemporaryDir dev;
        QTemporaryDir work;
        QVERIFY(dev.isValid() && work.isValid());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        QVERIFY(QDir(work.path()).mkpath(QStringLiteral("dev")));
        // A relative path, so it has to come after setCurrent to land in the temporary folder.
        QFile line(QStringLiteral("dev/line1"));
        QVERIFY(line.open(QIODevice::WriteOnly));
        qputenv("ZR57_COM1", "pts/7");
        const QString device = com_device(name, dev.path());
        // Also done before work is destroyed, so that the process does not stand in a folder being
        // removed.
        QDir::setCurrent(before);
        QCOMPARE(device, expected.replace(QLatin1Char('@'), dev.path()).replace(QLatin1Char('~'), work.path()));
    }

    // Two names of one device are one port; of two devices, two.
    void one_device_under_several_names_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("same");
        QTest::newRow("short name") << "/dev/null" << "null" << true;
        QTest::newRow("link") << "/dev/null" << "~/link" << true;
        QTest::newRow("relative link") << "/dev/null" << "link" << true;
        QTest::newRow("COM1") << "/dev/null" << "COM1" << true;
        // Host names do not depend on case, so capitals must not make a second port.
        QTest::newRow("network host in capitals") << "tcp://Plant-Box:4001" << "tcp://plant-box:4001" << true;
        QTest::newRow("two devices") << "/dev/null" << "/dev/zero" << false;
        // Host and port number decide; the protocol used to reach them does not.
        QTest::newRow("two kinds of network port") << "tcp://plant-box:4001" << "rfc2217://plant-box:4001" << true;
    }
    void one_device_under_several_names()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows names its ports itself");
#endif
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, same);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        // Makes "link" in the working folder point to /dev/null; the rows name it both by full
        // path and relatively.
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), QStringLiteral("link")));
        qputenv("ZR57_COM1", "/dev/null");
        second.replace(QLatin1Char('~'), work.path());
        // Worked out while the working folder is still current, since the name "link" is resolved
        // against it.
        const bool got = port_identity(first) == port_identity(second);
        QDir::setCurrent(before);
        QCOMPARE(got, same);
    }
};

QTEST_GUILESS_MAIN(TestPortName)
#include "test_port_name.moc"
