// The device files behind "COM1" to "COM4".
#include "link/port_name.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPortName : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        for (int n = 1; n <= 4; ++n)
            qunsetenv(qPrintable(QStringLiteral("ZR57_COM%1").arg(n)));
    }
    void cleanup() { init(); }

    void device_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("present"); // files in the device folder
        QTest::addColumn<QStringList>("env");     // variables set, "NAME=value"
        QTest::addColumn<QString>("expected");    // "@" stands for the device folder

        const QStringList all{"ttyUSB0", "ttyACM0", "ttyS0", "ttyUSB1", "ttyACM1", "ttyS1"};
        const QStringList none;
        QTest::newRow("nothing there") << "COM1" << none << none << "@/ttyS0";
        QTest::newRow("COM4, nothing there") << "COM4" << none << none << "@/ttyS3";
        QTest::newRow("serial port") << "COM1" << QStringList{"ttyS0"} << none << "@/ttyS0";
        QTest::newRow("ACM before serial") << "COM1" << QStringList{"ttyACM0", "ttyS0"} << none << "@/ttyACM0";
        QTest::newRow("USB before all") << "COM1" << all << none << "@/ttyUSB0";
        QTest::newRow("COM2 takes index 1") << "COM2" << all << none << "@/ttyUSB1";
        QTest::newRow("ACM alone") << "COM3" << QStringList{"ttyACM2"} << none << "@/ttyACM2";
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
        QTemporaryDir dev;
        QVERIFY(dev.isValid());
        for (const QString &file : present) {
            QFile f(dev.filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        for (const QString &variable : env) {
            const qsizetype eq = variable.indexOf(QLatin1Char('='));
            qputenv(qPrintable(variable.left(eq)), variable.mid(eq + 1).toLocal8Bit());
        }
        QCOMPARE(com_device(name, dev.path()), expected.replace(QLatin1Char('@'), dev.path()));
    }
};

QTEST_GUILESS_MAIN(TestPortName)
#include "test_port_name.moc"
