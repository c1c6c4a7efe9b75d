// zr57ctl without a module: showing and comparing settings files, the help,
// and every kind of bad input, which ends with one message and status 2
// before any port is touched.
#include "settings/settings_file.h"
#include "support/files.h"
#include "support/sample_record.h"
#include "support/zr57ctl_run.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString program = QStringLiteral(ZR57CTL_PROGRAM);

Ctl_run ctl(const QStringList &arguments)
{
    return run_zr57ctl(program, arguments);
}

QJsonObject json_of(const QString &line)
{
    return QJsonDocument::fromJson(line.toUtf8()).object();
}

} // namespace

class TestZr57ctlOffline : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }

    QString saved(const QString &name, Settings_struct record) const
    {
        QString file = path(name);
        if (!write_settings_file(file, record))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }

private slots:
    void help_and_version()
    {
        const Ctl_run help = ctl({QStringLiteral("--help")});
        QCOMPARE(help.code, 0);
        for (const char *text : {"Использование: zr57ctl", "write -p ПОРТ ФАЙЛ", "--set ПОЛЕ=ЗНАЧЕНИЕ", "--verify",
                                 "--trace ФАЙЛ", "Код завершения", "LED_bright=Макс."})
            QVERIFY2(help.out.contains(QString::fromUtf8(text)), text);
        const Ctl_run version = ctl({QStringLiteral("--version")});
        QCOMPARE(version.code, 0);
        QVERIFY(version.out.startsWith(QStringLiteral("zr57ctl ")));
    }

    void show_prints_the_file_as_the_window_shows_it()
    {
        const QString file = saved(QStringLiteral("sample.z57"), sample_record());
        const Ctl_run run = ctl({QStringLiteral("show"), file});
        QCOMPARE(run.code, 0);
        QVERIFY(run.err.isEmpty());
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 26 + 4); // every field and the four group captions
        auto line_of = [&lines](const QString &field) {
            for (const QString &line : lines)
                if (line.endsWith(QLatin1Char(' ') + field))
                    return line.simplified();
            return QString();
        };
        QCOMPARE(line_of("Number_board"), QStringLiteral("Номер модуля (тип модуля) 019 Number_board"));
        QCOMPARE(line_of("Time_out_interf"),
                 QStringLiteral("Тайм-аут отсутствия данных с интерфейсов связи (сек.) 07.0 Time_out_interf"));
        QCOMPARE(line_of("CAN_speed"), QStringLiteral("Скорость обмена (кбит/с) 40 CAN_speed"));
        QCOMPARE(line_of("LED_Wait"),
                 QStringLiteral("Сост. индикатора при ожид. первых данных с интерф. связи 9ABCDEF0 LED_Wait"));
        QCOMPARE(line_of("Enable_out_error").section(QLatin1Char(' '), -2, -2), QStringLiteral("да"));
        QVERIFY(lines.contains(QStringLiteral("[Интерфейс CAN2.0B]")));
    }

    void show_applies_set_and_speaks_json()
    {
        const QString file = saved(QStringLiteral("sample.z57"), sample_record());
        const Ctl_run run = ctl({QStringLiteral("show"), file, QStringLiteral("--set"), QStringLiteral("Number_board=17"),
                                 QStringLiteral("--set"), QStringLiteral("RS485_rate=9600"), QStringLiteral("--json")});
        QCOMPARE(run.code, 0);
        const QJsonObject o = json_of(run.out);
        QCOMPARE(o[QStringLiteral("settings")][QStringLiteral("Number_board")].toInt(), 17);
        QCOMPARE(o[QStringLiteral("shown")][QStringLiteral("Number_board")].toString(), QStringLiteral("017"));
        QCOMPARE(o[QStringLiteral("shown")][QStringLiteral("RS485_rate")].toString(), QStringLiteral("9600"));
        QCOMPARE(o[QStringLiteral("settings")][QStringLiteral("LED_Stop")].toDouble(), double(0xFFFFFFFFu));
        QCOMPARE(read_file(file), read_file(saved(QStringLiteral("again.z57"), sample_record()))); // untouched
    }

    void diff_names_the_fields_that_differ()
    {
        Settings_struct other = sample_record();
        other.Number_board = 17;
        other.CAN_speed = 0;
        const QString a = saved(QStringLiteral("a.z57"), sample_record());
        const QString b = saved(QStringLiteral("b.z57"), other);

        const Ctl_run same = ctl({QStringLiteral("diff"), a, saved(QStringLiteral("a2.z57"), sample_record())});
        QCOMPARE(same.code, 0);
        QVERIFY(same.out.contains(QStringLiteral("совпадают")));

        const Ctl_run differ = ctl({QStringLiteral("diff"), a, b});
        QCOMPARE(differ.code, 3);
        const QStringList lines = differ.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3); // a heading and two fields
        QCOMPARE(lines.at(1), QStringLiteral("Number_board\t«Номер модуля (тип модуля)»\t019\t017"));
        QCOMPARE(lines.at(2), QStringLiteral("CAN_speed\t«Скорость обмена (кбит/с)»\t40\t1000"));

        const Ctl_run json = ctl({QStringLiteral("diff"), a, b, QStringLiteral("--json")});
        QCOMPARE(json.code, 3);
        const QJsonObject o = json_of(json.out);
        QCOMPARE(o[QStringLiteral("same")].toBool(), false);
        QCOMPARE(o[QStringLiteral("differences")][0][QStringLiteral("field")].toString(), QStringLiteral("Number_board"));
        QCOMPARE(o[QStringLiteral("differences")][0][QStringLiteral("b")].toInt(), 17);
    }

    void bad_input_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");

        const QString good = saved(QStringLiteral("good.z57"), sample_record());
        const QString port = path(QStringLiteral("no-such-port")); // never reached
        const QString shorter = path(QStringLiteral("short.z57"));
        write_file(shorter, read_file(good).left(40));
        const QString crc = path(QStringLiteral("crc.z57"));
        QByteArray changed = read_file(good);
        changed[19] = char(changed[19] ^ 1);
        write_file(crc, changed);
        Settings_struct no_address = sample_record();
        no_address.RS485_adres = 0;
        Settings_struct long_time = sample_record();
        long_time.Time_out_interf = 255;
        Settings_struct no_item = sample_record();
        no_item.LED_bright = 9;
        const QString w = QStringLiteral("write");
        const QString p = QStringLiteral("-p");
        const QString set = QStringLiteral("--set");

        QTest::newRow("no command") << QStringList{} << "не задана команда";
        QTest::newRow("unknown command") << QStringList{"flash"} << "неизвестная команда «flash»";
        QTest::newRow("unknown option") << QStringList{"info", "-p", port, "--fast"} << "fast";
        QTest::newRow("no port") << QStringList{"info"} << "нужен порт";
        QTest::newRow("no file") << QStringList{w, p, port} << "нужен файл настроек";
        QTest::newRow("glob unquoted") << QStringList{"info", "-p", "/dev/ttyUSB0", "/dev/ttyUSB1"}
                                       << "лишний аргумент «/dev/ttyUSB1»";
        QTest::newRow("glob matching nothing") << QStringList{"info", "-p", path("ttyNONE*")}
                                               << "не соответствует ни одному устройству";
        QTest::newRow("option of another command") << QStringList{"info", "-p", port, "--verify"}
                                                   << "--verify не относится к команде info";
        QTest::newRow("count not a number") << QStringList{"monitor", "-p", port, "--count", "x"} << "--count";
        QTest::newRow("json and csv") << QStringList{"monitor", "-p", port, "--json", "--csv"} << "--csv";
        QTest::newRow("one output file for two ports")
            << QStringList{"read", "-p", port, "-p", port + "2", "-o", path("x.z57")} << "папку";
        QTest::newRow("missing file") << QStringList{w, p, port, path("none.z57")} << "Файл не удается открыть.";
        QTest::newRow("short file") << QStringList{w, p, port, shorter}
                                    << "Файл поврежден, загрузка данных не выполнена.";
        QTest::newRow("wrong CRC") << QStringList{w, p, port, crc} << "Файл поврежден, загрузка данных не выполнена.";
        QTest::newRow("show damaged") << QStringList{"show", crc} << "Файл поврежден";
        QTest::newRow("diff damaged") << QStringList{"diff", good, crc} << "Файл поврежден";
        QTest::newRow("value the window refuses")
            << QStringList{w, p, port, saved("no-address.z57", no_address)}
            << "RS485_adres («Адрес модуля ЖР57 (1 - 247)»): Неверное значение адреса ЖР57 для интерфейса RS485.";
        QTest::newRow("value the window cannot show")
            << QStringList{w, p, port, saved("long.z57", long_time)} << "Time_out_interf";
        QTest::newRow("list value beyond its items")
            << QStringList{w, p, port, saved("no-item.z57", no_item)} << "окно не может показать это значение";
        QTest::newRow("set unknown field") << QStringList{w, p, port, good, set, "Board=1"} << "нет поля «Board»";
        QTest::newRow("set without value") << QStringList{w, p, port, good, set, "Number_board"} << "ПОЛЕ=ЗНАЧЕНИЕ";
        QTest::newRow("set out of range") << QStringList{w, p, port, good, set, "RS485_adres=248"}
                                          << "Неверное значение адреса ЖР57 для интерфейса RS485.";
        QTest::newRow("set no such item") << QStringList{w, p, port, good, set, "RS485_rate=115200"}
                                          << "нет такого пункта";
        QTest::newRow("set bad pattern") << QStringList{w, p, port, good, set, "LED_Stop=FFFF"}
                                         << "восемь шестнадцатеричных цифр";
        QTest::newRow("set the frequency") << QStringList{w, p, port, good, set, "Freq=1"} << "Freq";
        QTest::newRow("trace file not writable")
            << QStringList{"info", "-p", port, "--trace", path("no-dir/trace.log")} << "журнал обмена";
    }

    void bad_input()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Ctl_run run = ctl(arguments);
        QCOMPARE(run.code, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY2(run.err.startsWith(QStringLiteral("zr57ctl: ")), qPrintable(run.err));
    }
};

QTEST_MAIN(TestZr57ctlOffline)
#include "test_zr57ctl_offline.moc"
