// zr57ctl without a module: showing and comparing settings files, the help,
// and every kind of bad input, which ends with one message and status 2
// before any port is touched.
#include "cli/output_files.h"
#include "cli/signals.h"
#include "settings/settings_file.h"
#include "support/files.h"
#include "support/sample_record.h"
#include "support/zr57ctl_run.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>

#include <sys/stat.h>

namespace {

// ZR57CTL_PROGRAM has to expand to a string literal, since QStringLiteral takes nothing else. It
// names the executable that the tests start as a separate process.
const QString program = QStringLiteral(ZR57CTL_PROGRAM);

// Callers brace-initialise the setting by position: environment entries come first, as in
// {{"ZR57_LANG=en"}}, and a path for standard output second, as in {{}, "/dev/full"}. Changing the
// order of those members in Ctl_setting would change what these calls mean.
Ctl_run ctl(const QStringList &arguments, const Ctl_setting &setting = {})
{
    return run_zr57ctl(program, arguments, setting);
}

// Parses the whole text as one JSON document. Text that is no JSON, or a second document after the
// first, gives an empty object, so a later check sees 0 or an empty string and fails there, not
// here.
QJsonObject json_of(const QString &line)
{
    return QJsonDocument::fromJson(line.toUtf8()).object();
}

} // namespace

// Most tests here write their input files into one temporary directory, run the real program
// through ctl() and compare its exit status and texts. Two work in the test's own process instead,
// calling the cli functions directly: output_file_names() and signals_wait_for_a_file(). Qt Test
// runs the private slots in order of declaration and calls a slot's _data twin first for its rows.
// The directory lives as long as the test object, so files of one test are still there in the
// next, and each test writes the ones it reads.
class TestZr57ctlOffline : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Only joins the name to the directory and creates nothing, which is why the tests can also
    // use it for names that must not exist, such as none.z57 or ttyNONE.
    QString path(const QString &name) const { return dir_.filePath(name); }

    // Writes a settings file and returns its path, replacing a file of that name from an earlier
    // test. The record is a copy, so the caller's stays as it was. A failure ends the run with
    // qFatal, because QVERIFY contains a plain return and does not compile in a function that
    // returns a value.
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
        // The phrases are UTF-8 in the source, hence fromUtf8. QVERIFY2 gets the phrase itself as
        // its message, so a failure names the one missing from the help.
        for (const char *text : {"Использование: zr57ctl", "write -p ПОРТ ФАЙЛ", "--set ПОЛЕ=ЗНАЧЕНИЕ", "--verify",
                                 "--trace ФАЙЛ", "Код завершения", "LED_bright=Макс."})
            QVERIFY2(help.out.contains(QString::fromUtf8(text)), text);
        const Ctl_run version = ctl({QStringLiteral("--version")});
        QCOMPARE(version.code, 0);
        // Only the program's name and the space after it are fixed, so a new version number does
        // not break the test.
        QVERIFY(version.out.startsWith(QStringLiteral("zr57ctl ")));
    }

    void show_prints_the_file_as_the_window_shows_it()
    {
        const QString file = saved(QStringLiteral("sample.z57"), sample_record());
        const Ctl_run run = ctl({QStringLiteral("show"), file});
        QCOMPARE(run.code, 0);
        QVERIFY(run.err.isEmpty());
        // Empty parts are dropped, so the newline at the end and blank lines do not enter the
        // count below.
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 26 + 4); // every field and the four group captions
        // Finds a field's line by the name at its end. The space put before the name keeps a
        // longer name with the same ending from matching. simplified() reduces the column padding
        // to single spaces, so the expected texts do not depend on column widths. A field that is
        // not there gives an empty string, and the comparison fails.
        auto line_of = [&lines](const QString &field) {
            for (const QString &line : lines)
                if (line.endsWith(QLatin1Char(' ') + field))
                    return line.simplified();
            return QString();
        };
        // The number 19 is shown with three digits, as 019; the JSON test below sees both forms,
        // 17 under "settings" and "017" under "shown".
        QCOMPARE(line_of("Number_board"), QStringLiteral("Номер модуля (тип модуля) 019 Number_board"));
        QCOMPARE(line_of("Time_out_interf"),
                 QStringLiteral("Тайм-аут отсутствия данных с интерфейсов связи (сек.) 07.0 Time_out_interf"));
        QCOMPARE(line_of("CAN_speed"), QStringLiteral("Скорость обмена (кбит/с) 40 CAN_speed"));
        QCOMPARE(line_of("LED_Wait"),
                 QStringLiteral("Сост. индикатора при ожид. первых данных с интерф. связи 9ABCDEF0 LED_Wait"));
        // Counting from the end, section -1 is the field's name and -2 the value, so the caption,
        // which has spaces of its own, does not have to be spelled out here.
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
        // "settings" carries the stored number and "shown" the text for people. A list field such
        // as RS485_rate is set by the text of its item, and the same text comes back under
        // "shown".
        QCOMPARE(o[QStringLiteral("settings")][QStringLiteral("Number_board")].toInt(), 17);
        QCOMPARE(o[QStringLiteral("shown")][QStringLiteral("Number_board")].toString(), QStringLiteral("017"));
        QCOMPARE(o[QStringLiteral("shown")][QStringLiteral("RS485_rate")].toString(), QStringLiteral("9600"));
        // Read as a double because 0xFFFFFFFF, 4294967295, does not fit an int: toInt() would
        // return its default of 0. A double holds 32-bit numbers exactly.
        QCOMPARE(o[QStringLiteral("settings")][QStringLiteral("LED_Stop")].toDouble(), double(0xFFFFFFFFu));
        // --set changes what show prints, not the file. The file is compared byte for byte with a
        // fresh one of the same record, which relies on the writer giving equal bytes for equal
        // records.
        QCOMPARE(read_file(file), read_file(saved(QStringLiteral("again.z57"), sample_record()))); // untouched
    }

    void diff_names_the_fields_that_differ()
    {
        Settings_struct other = sample_record();
        other.Number_board = 17;
        // This 0 is the item's place in the list of speeds, not a speed: the output below shows it
        // as 1000, where the sample record shows 40.
        other.CAN_speed = 0;
        const QString a = saved(QStringLiteral("a.z57"), sample_record());
        const QString b = saved(QStringLiteral("b.z57"), other);

        // Two files with different names and equal records, so that the answer rests on the
        // content and not on the paths.
        const Ctl_run same = ctl({QStringLiteral("diff"), a, saved(QStringLiteral("a2.z57"), sample_record())});
        QCOMPARE(same.code, 0);
        QVERIFY(same.out.contains(QStringLiteral("совпадают")));

        const Ctl_run differ = ctl({QStringLiteral("diff"), a, b});
        // Differences have a status of their own, 3, so a script can tell them from a failure (1)
        // and from bad input (2).
        QCOMPARE(differ.code, 3);
        const QStringList lines = differ.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3); // a heading and two fields
        // Four columns divided by tabs: the field, its caption in quotation marks, the value in
        // the first file and the value in the second. The fields come in the order of the record,
        // not in that of the assignments above.
        QCOMPARE(lines.at(1), QStringLiteral("Number_board\t«Номер модуля (тип модуля)»\t019\t017"));
        QCOMPARE(lines.at(2), QStringLiteral("CAN_speed\t«Скорость обмена (кбит/с)»\t40\t1000"));

        const Ctl_run json = ctl({QStringLiteral("diff"), a, b, QStringLiteral("--json")});
        QCOMPARE(json.code, 3);
        const QJsonObject o = json_of(json.out);
        QCOMPARE(o[QStringLiteral("same")].toBool(), false);
        QCOMPARE(o[QStringLiteral("differences")][0][QStringLiteral("field")].toString(), QStringLiteral("Number_board"));
        // As with show, JSON gives the stored number: 17 here, where the text line has 017.
        QCOMPARE(o[QStringLiteral("differences")][0][QStringLiteral("b")].toInt(), 17);
    }

    // Builds the files once, then lists the rows. A row holds a command line and a part of the
    // message expected for it. The rows keep only paths, so the files have to stay in place until
    // the last row has run.
    void bad_input_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");

        const QString good = saved(QStringLiteral("good.z57"), sample_record());
        const QString port = path(QStringLiteral("no-such-port")); // never reached
        // A settings file cut to its first 40 bytes, to be refused as damaged.
        const QString shorter = path(QStringLiteral("short.z57"));
        write_file(shorter, read_file(good).left(40));
        const QString crc = path(QStringLiteral("crc.z57"));
        QByteArray changed = read_file(good);
        // One bit of byte 19 is flipped and the length stays the same, so this file cannot be
        // refused for its size as short.z57 can.
        changed[19] = char(changed[19] ^ 1);
        write_file(crc, changed);
        // This record and the next two are written by saved() as whole files, so they pass the
        // check for damage and are refused for one value each: an address of 0 where 1 to 247 is
        // allowed, a time too long to show, and a list index past the last item.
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
        // What the program gets when the shell expands /dev/ttyUSB* itself: -p takes the first
        // name and the second is left over as an argument that info has no use for. In the next
        // row the pattern arrives unexpanded and the program looks for matches itself.
        QTest::newRow("glob unquoted") << QStringList{"info", "-p", "/dev/ttyUSB0", "/dev/ttyUSB1"}
                                       << "лишний аргумент «/dev/ttyUSB1»";
        QTest::newRow("glob matching nothing") << QStringList{"info", "-p", path("ttyNONE*")}
                                               << "не соответствует ни одному устройству";
        QTest::newRow("option of another command") << QStringList{"info", "-p", port, "--verify"}
                                                   << "--verify не относится к команде info";
        QTest::newRow("count not a number") << QStringList{"monitor", "-p", port, "--count", "x"} << "--count";
        QTest::newRow("json and csv") << QStringList{"monitor", "-p", port, "--json", "--csv"} << "--csv";
        // Two ports need a folder for their files, and x.z57 is not one. The message is looked for
        // by its word for "folder".
        QTest::newRow("one output file for two ports")
            << QStringList{"read", "-p", port, "-p", port + "2", "-o", path("x.z57")} << "папку";
        QTest::newRow("missing file") << QStringList{w, p, port, path("none.z57")}
                                      << "Файл не удается открыть (нет такого файла или каталога).";
        QTest::newRow("a folder for a file") << QStringList{w, p, port, dir_.path()}
                                             << "Файл не удается открыть (это каталог, а не файл).";
        // Opening /dev/null succeeds and reading it gives no bytes, so without a look at the kind
        // of file it would pass for an empty, damaged one.
        QTest::newRow("a device for a file") << QStringList{"show", "/dev/null"}
                                             << "/dev/null: Файл не удается открыть (это устройство, а не файл).";
        // A plain open of a named pipe for reading waits until somebody writes to it. Nobody does
        // here, so a program that opened it before looking at its kind would hang. The same pipe
        // serves as an output name further down.
        const QString pipe = path(QStringLiteral("pipe.z57"));
        ::mkfifo(QFile::encodeName(pipe).constData(), 0600);
        QTest::newRow("a pipe for a file") << QStringList{"diff", pipe, good}
                                           << "Файл не удается открыть (это именованный канал, а не файл).";
        QTest::newRow("short file") << QStringList{w, p, port, shorter}
                                    << "Файл поврежден, загрузка данных не выполнена.";
        QTest::newRow("wrong CRC") << QStringList{w, p, port, crc} << "Файл поврежден, загрузка данных не выполнена.";
        QTest::newRow("show damaged") << QStringList{"show", crc} << "Файл поврежден";
        // The damaged file comes second, after a good one, so the row shows that diff checks both
        // of its files.
        QTest::newRow("diff damaged") << QStringList{"diff", good, crc} << "Файл поврежден";
        QTest::newRow("value the window refuses")
            << QStringList{w, p, port, saved("no-address.z57", no_address)}
            << "RS485_adres («Адрес модуля ЖР57 (1 - 247)»): Неверное значение адреса ЖР57 для интерфейса RS485.";
        QTest::newRow("value the window cannot show")
            << QStringList{w, p, port, saved("long.z57", long_time)} << "Time_out_interf";
        QTest::newRow("list value beyond its items")
            << QStringList{w, p, port, saved("no-item.z57", no_item)} << "окно не может показать это значение";
        QTest::newRow("set unknown field") << QStringList{w, p, port, good, set, "Board=1"} << "нет поля «Board»";
        // The fields offered are those that can be set: the measured
        // frequency (between LED_Stop and CAN_Enable in the record) is not.
        QTest::newRow("set unknown field, the fields offered")
            << QStringList{w, p, port, good, set, "Nmber_board=1"} << "LED_Stop, CAN_Enable,";
        QTest::newRow("set without value") << QStringList{w, p, port, good, set, "Number_board"} << "ПОЛЕ=ЗНАЧЕНИЕ";
        // 248 is the first value above the range.
        QTest::newRow("set out of range") << QStringList{w, p, port, good, set, "RS485_adres=248"}
                                          << "Неверное значение адреса ЖР57 для интерфейса RS485 (от 1 до 247).";
        // The first three could slip through a lenient conversion as 100, 16 and 17, which are all
        // valid module numbers, so the range check would not stop them. The text itself has to be
        // refused.
        for (const char *typed : {"1e2", "0x10", "17abc", "-5"})
            QTest::addRow("set %s, no number", typed)
                << QStringList{w, p, port, good, set, QStringLiteral("Number_board=") + QLatin1String(typed)}
                << QStringLiteral("«%1» — не число").arg(QLatin1String(typed));
        // The window's hint says "от 0.00 до 8.30"; the pause stops at 255
        // steps of 30 ms, which 7.67 is the last text of.
        for (const char *typed : {"8.30", "7.68"})
            QTest::addRow("set Time_start=%s, beyond what is taken", typed)
                << QStringList{w, p, port, good, set, QStringLiteral("Time_start=") + QLatin1String(typed)}
                << "Неверное значение длительности паузы после включения питания (от 0.00 до 7.67).";
        // The limit comes from the text the field can hold and not from its steps: 99.9 is no
        // multiple of half a second.
        QTest::newRow("set a half-second field beyond its mask") << QStringList{w, p, port, good, set, "Time_measur=100"}
                                                                 << "(от 0.5 до 99.9)";
        QTest::newRow("set no such item") << QStringList{w, p, port, good, set, "RS485_rate=115200"}
                                          << "нет такого пункта";
        // The pattern has to be written out in full: four digits are refused, not padded to eight.
        QTest::newRow("set bad pattern") << QStringList{w, p, port, good, set, "LED_Stop=FFFF"}
                                         << "восемь шестнадцатеричных цифр";
        QTest::newRow("set the frequency") << QStringList{w, p, port, good, set, "Freq=1"} << "Freq";
        // no-dir is never created, so opening the trace fails with the system's reason, which the
        // message carries in Russian.
        QTest::newRow("trace file not writable")
            << QStringList{"info", "-p", port, "--trace", path("no-dir/trace.log")}
            << "журнал обмена " + path("no-dir/trace.log") + " не открыт: нет такого файла или каталога";
        // An empty name is what a script passes for "$PORT" when the variable is not set. It is
        // refused here and in the two rows after it with the option named.
        QTest::newRow("empty port name") << QStringList{"info", "-p", ""} << "-p «»: пустое имя порта";
        QTest::newRow("empty output name") << QStringList{"read", "-p", port, "-o", ""} << "-o: пустое имя файла";
        QTest::newRow("empty trace name") << QStringList{"info", "-p", port, "--trace", ""} << "--trace: пустое имя";
        QTest::newRow("output folder missing") << QStringList{"read", "-p", port, "-o", path("no-dir/x.z57")}
                                               << "не удалось записать файл " + path("no-dir/x.z57") + ": папка "
                                                      + path("no-dir") + " недоступна";
        // good is a regular file, so nothing can be created beneath it.
        QTest::newRow("output in a file's place") << QStringList{"read", "-p", port, "-o", good + "/x"}
                                                  << "не папка";
        // An -o that cannot take a settings file is refused before any port
        // opens.
        QTest::newRow("output to a named pipe") << QStringList{"read", "-p", port, "-o", pipe}
                                                << "не удалось записать файл " + pipe + ": это именованный канал, а не файл";
        // With -o naming a folder, the file for /dev/ttyB is ttyB.z57, and a pipe already stands
        // under that name. It belongs to the second port on purpose: a check of the first port's
        // file alone would miss it.
        const QString pipes = path(QStringLiteral("pipes"));
        QDir(dir_.path()).mkpath(QStringLiteral("pipes"));
        ::mkfifo(QFile::encodeName(pipes + QStringLiteral("/ttyB.z57")).constData(), 0600);
        QTest::newRow("output folder with a pipe in a port's place")
            << QStringList{"read", "-p", "/dev/ttyA", "-p", "/dev/ttyB", "-o", pipes}
            << "не удалось записать файл " + pipes + "/ttyB.z57: это именованный канал, а не файл";
        // So is a report that cannot be appended to.
        QTest::newRow("report folder missing")
            << QStringList{"info", "-p", port, "--report", path("no-dir/r.jsonl")}
            << "отчёт " + path("no-dir/r.jsonl") + " не открыть для дописывания: нет такого файла или каталога";
        QTest::newRow("report in a folder's place") << QStringList{"info", "-p", port, "--report", dir_.path()}
                                                    << "отчёт " + dir_.path() + " не открыть для дописывания: ";
        QTest::newRow("report under a file") << QStringList{"info", "-p", port, "--report", good + "/r.jsonl"}
                                             << "не открыть для дописывания: ";
        // The two names differ as text, but both end in ttyX and neither has a folder to tell them
        // apart, so one file would overwrite the other.
        QTest::newRow("two ports, one file name") << QStringList{"read", "-p", "ttyX", "-p", "/ttyX", "-o", dir_.path()}
                                                  << "дали бы одно имя файла";
        QTest::newRow("diff port without a port") << QStringList{"diff", good, "port:"} << "после port: нужен порт";
        QTest::newRow("diff one port twice") << QStringList{"diff", "port:" + port, "port:" + port} << "один порт";
    }

    // Status 2 also shows that no port was tried: the port in these rows does not exist, and
    // trying to open a missing port ends with status 1, as the "missing port" row of
    // english_on_request_data() expects. Standard output has to stay empty, so that a script
    // reading it does not take an error for data.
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

    // read -o with several ports: a file per port, named so that no two
    // ports share one.
    void output_file_names_data()
    {
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<QStringList>("names"); // in the folder; empty with an error
        QTest::newRow("last parts differ") << QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1"}
                                           << QStringList{"ttyUSB0.z57", "ttyUSB1.z57"};
        // Two ports end in usb-A-port0 and get the folder above put in front, by-id or by-path.
        // ttyS0 is unique already and keeps its short name.
        QTest::newRow("same last part")
            << QStringList{"/dev/serial/by-id/usb-A-port0", "/dev/serial/by-path/usb-A-port0", "/dev/ttyS0"}
            << QStringList{"by-id_usb-A-port0.z57", "by-path_usb-A-port0.z57", "ttyS0.z57"};
        // The last parts are a_b, b and b. One folder more turns both b into a_b, which is the
        // first port's name, so the names are unique only with a further folder: x_a_b, y_a_b and
        // z_a_b.
        QTest::newRow("names with the joining character")
            << QStringList{"/x/a_b", "/y/a/b", "/z/a/b"} << QStringList{"x_a_b.z57", "y_a_b.z57", "z_a_b.z57"};
        QTest::newRow("nothing left to tell them by") << QStringList{"COM1", "/COM1"} << QStringList{};
        // A colon cannot stay in these names: the one before the TCP port becomes an underscore,
        // and those inside an IPv6 address become hyphens, so fe80::1 gives fe80--1 without its
        // brackets. The host is put in lower case, Box as box.
        QTest::newRow("network ports by kind, host and TCP port")
            << QStringList{"tcp://10.0.0.5:4001", "tcp://10.0.0.5:4002", "rfc2217://10.0.0.5:4001",
                           "tcp://[fe80::1]:4001", "tcp://Box:4001", "/dev/ttyUSB0"}
            << QStringList{"tcp_10.0.0.5_4001.z57",  "tcp_10.0.0.5_4002.z57", "rfc2217_10.0.0.5_4001.z57",
                           "tcp_fe80--1_4001.z57", "tcp_box_4001.z57", "ttyUSB0.z57"};
    }

    // Calls the naming function directly, without starting the program, so the ports need not
    // exist.
    void output_file_names()
    {
        QFETCH(QStringList, ports);
        QFETCH(QStringList, names);
        const cli::Output_files out = cli::output_files(dir_.path(), ports);
        QStringList expected;
        for (const QString &name : names)
            expected << QDir(dir_.path()).filePath(name);
        QCOMPARE(out.files, expected);
        // Either there are names or there is an error, never both and never neither. For a row
        // without names the comparison above also requires that no files are returned beside the
        // error.
        QCOMPARE(out.error.isEmpty(), !names.isEmpty());
    }

    // zr57ctl speaks Russian under every locale, the system's reasons too,
    // unless English is asked for (english_on_request).
    void russian_under_every_locale_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << QStringList{"show", path("none.z57")}
                                      << "Файл не удается открыть (нет такого файла или каталога).";
        QTest::newRow("missing port") << QStringList{"info", "-p", path("ttyNONE")} << "устройство не найдено";
        QTest::newRow("bad option") << QStringList{"info", "--fast"} << "fast";
    }

    void russian_under_every_locale()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QStringList said;
        // Each row runs under all four locales, and the texts are collected to be compared with
        // each other at the end.
        for (const char *locale : {"C", "C.UTF-8", "ru_RU.UTF-8", "en_US.UTF-8"}) {
            const QString lang = QString::fromLatin1(locale);
            // LC_ALL overrides LANG and the single LC_ variables. LANGUAGE is emptied because
            // gettext prefers its list to the locale, so a value from the developer's own session
            // could change the messages.
            const Ctl_run run = ctl(arguments, {{"LANG=" + lang, "LC_ALL=" + lang, "LANGUAGE="}});
            QVERIFY2(run.err.contains(message), qPrintable(lang + ": " + run.err));
            said << run.err;
        }
        // One text left after removing duplicates means that standard error was the same in all
        // four runs, beyond the part that the row looks for.
        said.removeDuplicates();
        QCOMPARE(said.size(), 1);
    }

    // English on request, by --lang en or ZR57_LANG=en: the help, an offline
    // command's output and every kind of message, with no Russian left; the
    // --json output stays what it is in Russian.
    void english_on_request_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said"); // in the output or on standard error
        const QString file = saved(QStringLiteral("sample.z57"), sample_record());
        Settings_struct other = sample_record();
        // The second file differs from the sample in this field, so that diff has a caption to
        // print in English and ends with 3.
        other.LED_bright = 0;
        const QString b = saved(QStringLiteral("b.z57"), other);
        // Put before the command in most rows; "show" has it after the command and written with an
        // equals sign, so both places and both spellings are covered.
        const QStringList en{"--lang", "en"};
        QTest::newRow("help") << en + QStringList{"--help"} << QStringList() << 0 << "Usage: zr57ctl COMMAND [OPTIONS]";
        QTest::newRow("show") << QStringList{"show", file, "--lang=en"} << QStringList() << 0
                              << "Module number (module type)";
        QTest::newRow("show by ZR57_LANG")
            << QStringList{"show", file} << QStringList{"ZR57_LANG=en"} << 0 << "[CAN2.0B interface]";
        QTest::newRow("diff") << en + QStringList{"diff", file, b} << QStringList() << 3 << "Display brightness";
        // In English, --set takes the English texts too: "Min." for an item of a list and "no" for
        // a switch.
        QTest::newRow("set in English") << en + QStringList{"show",  file,           "--set", "LED_bright=Min.",
                                                            "--set", "CAN_Enable=no"}
                                        << QStringList() << 0 << "Min.";
        QTest::newRow("bad --set") << en + QStringList{"show", file, "--set", "Front_activ=up"} << QStringList() << 2
                                   << "Front_activ (\"Active pulse edge\"): no such item; the items: Rising, Falling";
        QTest::newRow("--set out of range") << en + QStringList{"show", file, "--set", "Number_board=0"}
                                            << QStringList() << 2 << "Invalid module number (1 to 255).";
        QTest::newRow("missing file") << en + QStringList{"show", path("none.z57")} << QStringList() << 2
                                      << "The file cannot be opened (no such file or folder).";
        QTest::newRow("missing port") << en + QStringList{"info", "-p", path("ttyNONE")} << QStringList() << 1
                                      << "device not found";
        QTest::newRow("bad command") << QStringList{"erase"} << QStringList{"ZR57_LANG=en"} << 2
                                     << "unknown command \"erase\"";
        QTest::newRow("bad option") << en + QStringList{"info", "--fast"} << QStringList() << 2 << "fast";
        // The refusal comes in Russian, since no known language was chosen. That is why the test
        // leaves this row out of its search for Russian letters.
        QTest::newRow("unknown language")
            << QStringList{"--lang", "de", "--help"} << QStringList() << 2 << "язык «de» неизвестен";
    }

    void english_on_request()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(int, code);
        QFETCH(QString, said);
        const Ctl_run run = ctl(arguments, {environment});
        QCOMPARE(run.code, code);
        // The help goes to standard output and errors to standard error. Joined, they are searched
        // in one go, both for the expected text and for leftovers of Russian.
        const QString all = run.out + run.err;
        QVERIFY2(all.contains(said), qPrintable(all));
        if (!arguments.contains(QStringLiteral("de"))) {
            // U+0400 to U+04FF is the Cyrillic block. Its letters take one UTF-16 unit each, so
            // looking at single QChars is enough. The angle quotation marks lie outside the block,
            // at U+00AB and U+00BB, and need the check of their own below.
            const bool russian = std::any_of(all.begin(), all.end(),
                                             [](QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF; });
            QVERIFY2(!russian, qPrintable(all));
            QVERIFY2(!all.contains(QChar(u'«')) && !all.contains(QChar(u'»')), qPrintable(all)); // English quotes
        }
    }

    // Programs read the JSON, so a success has to be the same byte for byte in both languages. For
    // a failure the keys, the error code and the status stay the same, and only "message", which
    // is for people, is translated.
    void json_whatever_the_language()
    {
        const QString file = saved(QStringLiteral("sample.z57"), sample_record());
        const QStringList show{"show", file, "--json"};
        const Ctl_run russian = ctl(show);
        const Ctl_run english = ctl(show + QStringList{"--lang", "en"});
        QCOMPARE(english.code, 0);
        QCOMPARE(english.out, russian.out);
        const QStringList missing{"info", "-p", path("ttyNONE"), "--json"};
        const QJsonObject ru = json_of(ctl(missing).out);
        const QJsonObject en = json_of(ctl(missing, {{"ZR57_LANG=en"}}).out);
        QCOMPARE(en.keys(), ru.keys());
        QCOMPARE(en[QStringLiteral("error")], ru[QStringLiteral("error")]);
        QCOMPARE(en[QStringLiteral("status")], ru[QStringLiteral("status")]);
        QVERIFY(en[QStringLiteral("message")] != ru[QStringLiteral("message")]);
    }

    // A port that does not open is told with the device it stands for and
    // what to do about it.
    void port_failures_name_the_device()
    {
        // Never created, so opening it fails. The variable ZR57_COM4 makes COM4 stand for this
        // path, whatever ports the machine has.
        const QString device = path(QStringLiteral("ttyUSB9"));
        const Ctl_run run = ctl({QStringLiteral("info"), QStringLiteral("-p"), QStringLiteral("COM4")},
                                {{QStringLiteral("ZR57_COM4=") + device}});
        QCOMPARE(run.code, 1);
        // The whole of standard error is compared: one line with the failure and an indented one
        // with the advice. A single arg() fills in the device at both places marked %1.
        QCOMPARE(run.err, QStringLiteral("COM4: устройство %1 не найдено\n"
                                         "  COM4 на этой машине — устройство %1, а его нет. Подключите адаптер UX40 "
                                         "или укажите его устройство в переменной ZR57_COM4.\n")
                              .arg(device));
    }

    // Output that cannot be written is no success; a reader that went away
    // ends the program quietly, as SIGPIPE ends programs.
    void output_that_is_not_written()
    {
        const QString file = saved(QStringLiteral("sample.z57"), sample_record());
        // A default record, unlike the sample, so that diff has differences to print.
        const QString other = saved(QStringLiteral("other.z57"), Settings_struct{});
        for (const QStringList &arguments : {QStringList{"show", file}, QStringList{"show", file, "--json"},
                                             QStringList{"diff", file, other}, QStringList{"--help"}}) {
            // Linux lets a program open /dev/full but fails each write to it with "no space left
            // on device". The failed write has to win over the command's own result: diff ends
            // with 1 here, not with the 3 for differences.
            const Ctl_run full = ctl(arguments, {{}, QStringLiteral("/dev/full")});
            QCOMPARE(full.code, 1);
            QCOMPARE(full.err, QStringLiteral("zr57ctl: стандартный вывод не записан: нет места на устройстве\n"));
        }
        Ctl_setting reader_gone;
        reader_gone.reader_gone = true;
        const Ctl_run pipe = ctl({QStringLiteral("show"), file}, reader_gone);
        // The program must be ended by the signal itself and not exit with a status, and it must
        // leave no message behind.
        QCOMPARE(pipe.signal, SIGPIPE);
        QCOMPARE(pipe.err, QString());
    }

    // File names are taken as the system gives them, UTF-8 or not.
    void names_that_are_no_utf8()
    {
        const QString file = saved(QStringLiteral("sample.z57"), sample_record());
        // The byte 0xFF occurs nowhere in UTF-8, so a QString argument could not carry it; the
        // shell makes the name with $'...' instead. The status is kept before rm, which would
        // replace it with its own. A failing cd or cp ends the && chain and also lands in that
        // status.
        const Ctl_run run = run_in_shell(
            program, QStringLiteral("cd '%1' && cp '%2' $'bad\\xff.z57' && \"$ZR57CTL\" show $'bad\\xff.z57' --json; "
                                    "status=$?; rm $'bad\\xff.z57'; exit $status")
                         .arg(dir_.path(), file));
        QCOMPARE(run.code, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        QCOMPARE(json_of(run.out)[QStringLiteral("settings")][QStringLiteral("Number_board")].toInt(), 19);

        // The same kind of name for a file that does not exist: the ordinary message and status 2
        // are expected, as for a name in UTF-8.
        const Ctl_run missing = run_in_shell(program, QStringLiteral("\"$ZR57CTL\" show $'%1/gone\\xff.z57'")
                                                          .arg(dir_.path()));
        QCOMPARE(missing.code, 2);
        QVERIFY(missing.err.contains(QStringLiteral("нет такого файла")));
    }

    // A signal that comes while read -o writes its file waits until the
    // file is whole or gone: the program is not ended half way, and the
    // signal is taken afterwards.
    void signals_wait_for_a_file()
    {
        // Runs in the test's own process, where SIGHUP would by default end the whole test. This
        // object therefore has to exist before the signal is raised and outlive the inner block,
        // in which the signal is held back.
        const cli::Interruptions interruptions({});
        {
            // The hold lasts as long as this object, so the closing brace of the block is what
            // lets the signal through. Inside the block signal_taken() still gives 0, and after it
            // the number of the signal.
            const cli::Signals_held held;
            ::raise(SIGHUP);
            QCOMPARE(cli::signal_taken(), 0);
        }
        QCOMPARE(cli::signal_taken(), SIGHUP);
    }
};

// The class is declared in a .cpp file, so the code that moc generates for Q_OBJECT has to be
// included after it; without that the program does not link.
QTEST_MAIN(TestZr57ctlOffline)
#include "test_zr57ctl_offline.moc"
