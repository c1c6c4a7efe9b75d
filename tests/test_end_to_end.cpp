// The tool end to end: the main window with its own serial port and its
// 10 ms tick, against the ux40-sim program on a pseudo-terminal, started
// afresh for every case. Boxes are answered in code; every wait has a limit
// of seconds. When a case fails, the simulator's frame log is printed.
#include "link/ports/machine_port.h"
#include "link/serial/serial_com_port.h"
#include "support/answered_boxes.h"
#include "support/connection_menus.h"
#include "support/files.h"
#include "support/sample_record.h"
#include "support/ux40_simulator.h"
#include "support/window_contents.h"
#include "ui/main/Zr57.h"
#include "ui/platform/combo_box.h"
#include "ui/platform/menu_item.h"
#include "ui/platform/picture.h"
#include "ui/service/service_windows.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>

namespace {

constexpr int patience_ms = 10'000;

const QString write_question = QStringLiteral("Выполнить передачу параметров в модуль ЖР57?");
const QString done = QStringLiteral("Параметры успешно переданы в модуль ЖР57");

// The bytes below are written out by hand from the layout of the module's
// parameter memory, and the texts from what the window is to show, so that
// a wrong offset, byte order or conversion in the program cannot agree with
// itself here.

// sample_record() as its 40-byte image: pattern codes most significant byte
// first, the 16-bit numbers least significant byte first, the frequency 0.
const QByteArray sample_image = QByteArray::fromHex(
    "01"             // 0x00 parameters may be changed over RS-485
    "12345678"       // 0x01 after power-on
    "9ABCDEF0"       // 0x05 waiting for data
    "00003F06"       // 0x09 data missing
    "0D C8 01 07"    // 0x0D time-out 7.0 s, pause 6.00 s, message on, brightness 7
    "F7 02 13"       // 0x11 address 247, 19200 bit/s, module 19
    "01 01 C6 FE 01" // 0x14 measuring, trailing edge, period 99.5 s, stop after 255, "тОб/мин"
    "FFFFFFFF"       // 0x19 shaft stopped
    "0000"           // 0x1D measured frequency
    "01 06 FF"       // 0x1F CAN on, 40 kbit/s, transmitter code 255
    "FFFF"           // 0x22 transmitter number 65535
    "24 06 03 02");  // 0x24 data code 36, offset 6, "float 4 байта", "##.##"

// The settings file of sample_record(): its image and the CRC-8/MAXIM of it.
const QByteArray sample_file = sample_image + QByteArray::fromHex("9A");

// What a window shows (window_contents), with every list's selected item by
// its text, and without the measured frequency.
using Texts = Window_contents;

Texts texts_shown(const TMain &main)
{
    Texts shown = window_contents(main);
    for (const ComboBox *list : main.findChildren<ComboBox *>())
        shown[list->objectName()] = list->currentText();
    shown.erase(QStringLiteral("MaskEdit_Freq_out"));
    return shown;
}

// The window after reading a module with the factory settings of ux40-sim
// (module number 057, "8888" after power-on).
const Texts factory_shown = {
    {"MaskEdit_Number_board", "057"},      {"MaskEdit_Version", "01.01"},
    {"Label_CAN2_0B", "hidden"},           {"CheckBox_RS485_set_param", "ticked"},
    {"Edit_LED_Start", "7F7F7F7F"},        {"MaskEdit_Time_start", "0.99"},
    {"Edit_LED_Wait", "40404040"},         {"CheckBox_Enable_out_error", "ticked"},
    {"MaskEdit_Time_out_interf", "02.0"},  {"Edit_LED_Err", "79505000"},
    {"ComboBox_LED_bright", "Макс."},      {"MaskEdit_RS485_adres", "001"},
    {"ComboBox_RS485_rate", "19200"},      {"CheckBox_Enable_measur_freq", "ticked"},
    {"ComboBox_Front_activ", "Передний"},  {"MaskEdit_Time_measur", "00.5"},
    {"MaskEdit_Time_out_stop", "004"},     {"ComboBox_Format_out", "Об/мин"},
    {"Edit_LED_Stop", "6D785C73"},         {"CheckBox_CAN_Enable", "clear"},
    {"ComboBox_CAN_speed", "250"},         {"MaskEdit_CAN_Code_modul", "001"},
    {"MaskEdit_CAN_Number_modul", "00001"}, {"MaskEdit_CAN_Data_code", "000"},
    {"MaskEdit_CAN_byte_offset", "0"},     {"ComboBox_CAN_Data_type", "unsigned int"},
    {"ComboBox_CAN_Data_format", "####"},
};

// The window after reading a module that holds sample_record().
const Texts sample_shown = {
    {"MaskEdit_Number_board", "019"},       {"MaskEdit_Version", "01.01"},
    {"Label_CAN2_0B", "hidden"},            {"CheckBox_RS485_set_param", "ticked"},
    {"Edit_LED_Start", "12345678"},         {"MaskEdit_Time_start", "6.00"},
    {"Edit_LED_Wait", "9ABCDEF0"},          {"CheckBox_Enable_out_error", "ticked"},
    {"MaskEdit_Time_out_interf", "07.0"},   {"Edit_LED_Err", "00003F06"},
    {"ComboBox_LED_bright", "7"},           {"MaskEdit_RS485_adres", "247"},
    {"ComboBox_RS485_rate", "19200"},       {"CheckBox_Enable_measur_freq", "ticked"},
    {"ComboBox_Front_activ", "Задний"},     {"MaskEdit_Time_measur", "99.5"},
    {"MaskEdit_Time_out_stop", "255"},      {"ComboBox_Format_out", "тОб/мин"},
    {"Edit_LED_Stop", "FFFFFFFF"},          {"CheckBox_CAN_Enable", "ticked"},
    {"ComboBox_CAN_speed", "40"},           {"MaskEdit_CAN_Code_modul", "255"},
    {"MaskEdit_CAN_Number_modul", "65535"}, {"MaskEdit_CAN_Data_code", "036"},
    {"MaskEdit_CAN_byte_offset", "6"},      {"ComboBox_CAN_Data_type", "float 4 байта"},
    {"ComboBox_CAN_Data_format", "##.##"},
};

// CPU time the whole test process has used, in milliseconds.
qint64 cpu_ms()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return qint64(t.tv_sec) * 1000 + t.tv_usec / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs `act` once, as the link reports its first frequency: the poll's
// exchange has just ended and the next poll is half a second away, so the
// requests that `act` leads to are counted from there.
class At_first_reading : public LinkListener {
public:
    At_first_reading(ModuleLink &link, std::function<void()> act) : link_(link), act_(std::move(act))
    {
        link_.add_listener(this);
    }
    ~At_first_reading() override { link_.remove_listener(this); }
    At_first_reading(const At_first_reading &) = delete;
    At_first_reading &operator=(const At_first_reading &) = delete;

    void link_event(const LinkEvent &event) override
    {
        if (event.kind == LinkEvent::Kind::Frequency && act_)
            std::exchange(act_, nullptr)();
    }

private:
    ModuleLink &link_;
    std::function<void()> act_;
};

// Counts how often a widget is shown and hidden again.
class Blinks : public QObject {
public:
    explicit Blinks(QWidget *widget) { widget->installEventFilter(this); }
    int lit = 0;
    int out = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ShowToParent)
            ++lit;
        else if (event->type() == QEvent::HideToParent)
            ++out;
        return false;
    }
};

// The window on its own serial port, the simulator behind COM 1, boxes
// answered "Да".
struct Bench {
    QTemporaryDir dir;
    Ux40Simulator sim{QStringLiteral(UX40_SIM_PROGRAM)};
    Answered_boxes boxes{BoxAnswer::Yes};
    Settings_struct settings;
    TMain main{settings};

    ~Bench()
    {
        if (QTest::currentTestFailed())
            qInfo().noquote() << "ux40-sim log:\n" << sim.log();
    }

    // The simulator's non-volatile copy.
    QString nvram() const { return dir.filePath(QStringLiteral("module.z57")); }

    // (Re)starts the simulator with these options and nvram(), and points
    // COM 1 at the device it announces.
    bool start(const QStringList &options = {})
    {
        const QString device = sim.start(options + QStringList{QStringLiteral("--nvram"), nvram()});
        qputenv("ZR57_COM1", device.toLocal8Bit());
        return device.startsWith(QStringLiteral("/dev/"));
    }

    const MachinePort &port() const { return dynamic_cast<const MachinePort &>(main.VaComm1); }

    QString menus() const { return connection_menus(main); }

    // The frames in the simulator's log, without their times: "rx 10 28 30".
    QStringList frames()
    {
        QStringList frames;
        for (const QString &line : sim.log().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line.contains(QStringLiteral(" rx ")) || line.contains(QStringLiteral(" tx ")))
                frames << line.section(QLatin1Char(' '), 1);
        return frames;
    }

    // The last n of them.
    QStringList last_frames(int n)
    {
        const QStringList all = frames();
        return all.mid(all.size() - n);
    }

    // The frames in the window's exchange log, as the simulator logs them:
    // what the tool sent the simulator received ("rx"), and the other way.
    QStringList logged_frames() const
    {
        QStringList frames;
        const ExchangeLog &log = main.Service->Log;
        for (qint64 n = log.first_number(); n < log.end_number(); ++n) {
            const LogRow &row = log.row(n);
            if (row.kind == TraceKind::Sent || row.kind == TraceKind::Received)
                frames << (row.kind == TraceKind::Sent ? QStringLiteral("rx ") : QStringLiteral("tx "))
                              + QString::fromLatin1(row.bytes.toHex(' '));
        }
        return frames;
    }

    QStringList texts() const { return boxes.texts(); }

    // "Подключить"; true once the module has been found and its firmware
    // version read.
    bool connect()
    {
        main.MainMenu_connect->trigger();
        return QTest::qWaitFor(
            [this] { return menus() == QStringLiteral("discon control") && main.Version != 0; }, patience_ms);
    }

    // "Отключить"; true once the window is back in its disconnected state.
    bool disconnect()
    {
        main.Main_menu_discon->trigger();
        return QTest::qWaitFor([this] { return menus() == QStringLiteral("connect COMs"); }, patience_ms);
    }

    // A command of the menu "Действие" with its question answered "Да";
    // true once the module has confirmed it with the success message.
    bool confirmed(QAction *command, const QString &question)
    {
        boxes.boxes.clear();
        command->trigger();
        return QTest::qWaitFor([&] { return texts() == QStringList{question, done}; }, patience_ms);
    }

    // "Загрузить настройки в модуль" with the record shown in the window.
    bool written(const Settings_struct &record)
    {
        settings = record;
        main.Data_out_form();
        return confirmed(main.N7, write_question);
    }

    // "Прочитать настройки из модуля" into a cleared window; true once the
    // window shows `expected`.
    bool read_shows(const Texts &expected)
    {
        Data_reset(settings);
        main.Data_out_form();
        main.N6->trigger();
        if (QTest::qWaitFor([&] { return texts_shown(main) == expected; }, patience_ms))
            return true;
        qInfo() << changes(expected, texts_shown(main));
        return false;
    }
};

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { qunsetenv("ZR57_COM1"); }

    void connecting_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("warning");
        QTest::newRow("firmware with CAN") << QStringList{} << "01.01" << false;
        QTest::newRow("firmware without CAN") << QStringList{"--no-can"} << "01.00" << true;
    }
    void connecting()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, version);
        QFETCH(bool, warning);
        Bench bench;
        QVERIFY(bench.start(options));
        const Blinks lamp(bench.main.Image_flash);
        QVERIFY(bench.connect());
        QVERIFY(bench.port().IsOpen());
        QTRY_COMPARE_WITH_TIMEOUT(bench.main.MaskEdit_Version->text(), version, patience_ms);
        QCOMPARE(!bench.main.Label_CAN2_0B->isHidden(), warning);

        // The poll lights the lamp; its reply puts it out and shows the frequency.
        QTRY_VERIFY_WITH_TIMEOUT(lamp.out >= 1, patience_ms);
        const QString first = bench.main.MaskEdit_Freq_out->text();
        QVERIFY2(first.toInt() > 0, qPrintable(first));
        QTRY_VERIFY_WITH_TIMEOUT(lamp.out >= 3, patience_ms);
        QVERIFY(lamp.lit >= 3);
        QTRY_VERIFY_WITH_TIMEOUT(bench.main.MaskEdit_Freq_out->text() != first, patience_ms);
        QVERIFY(bench.main.MaskEdit_Freq_out->text().toInt() > 0);
        QVERIFY(bench.texts().isEmpty());
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("stored"); // the simulator's non-volatile file, empty for none
        QTest::addColumn<Texts>("shown");
        QTest::newRow("factory settings") << QByteArray() << factory_shown;
        QTest::newRow("stored settings") << sample_file << sample_shown;
    }
    void reading()
    {
        QFETCH(QByteArray, stored);
        QFETCH(Texts, shown);
        Bench bench;
        if (!stored.isEmpty())
            write_file(bench.nvram(), stored);
        QVERIFY(bench.start());
        QVERIFY(bench.connect());
        QVERIFY(bench.read_shows(shown));
        if (!stored.isEmpty()) {
            Settings_struct expected = sample_record();
            expected.Freq = bench.settings.Freq; // measured, not stored
            QVERIFY(bench.settings == expected);
        }
        QVERIFY(bench.texts().isEmpty());
    }

    // The third chunk of a read comes split by a gap: its first part is a
    // short reply. The window keeps what it showed, says so in one box, and
    // the next read shows the module's settings. Requests: the handshake's
    // four, the first poll, then the read's three.
    void reading_cut_short()
    {
        Bench bench;
        QVERIFY(bench.start({"--split=8"}));
        bench.settings = sample_record();
        bench.main.Data_out_form();
        const Texts before = texts_shown(bench.main);
        const At_first_reading read(bench.main.Link, [&bench] { bench.main.N6->trigger(); });
        QVERIFY(bench.connect());
        QTRY_COMPARE_WITH_TIMEOUT(bench.texts(), QStringList{"Ответ модуля UX40 не подходит к запросу"}, patience_ms);
        QCOMPARE(bench.boxes.boxes[0].caption, QStringLiteral("Ошибка связи"));
        QVERIFY(bench.sim.log().contains(QStringLiteral("rx 44 80 20 08 00")));
        QCOMPARE(changes(before, texts_shown(bench.main)), QStringList{"MaskEdit_Version: 00.00 -> 01.01"});
        QCOMPARE(bench.menus(), QStringLiteral("discon control"));

        // The rest of the split reply comes 60 ms after its first part, to
        // no request, and is dropped.
        QTest::qWait(200);
        bench.boxes.boxes.clear();
        QVERIFY(bench.read_shows(factory_shown));
        QVERIFY(bench.texts().isEmpty());
    }

    // The first poll's reply comes split by a gap: its first part is a
    // short reply and no reading; no box comes for it. The next poll shows
    // a reading. The handshake makes four requests, the poll is the fifth.
    void frequency_cut_short()
    {
        Bench bench;
        QVERIFY(bench.start({"--split=5"}));
        const QString shown = bench.main.MaskEdit_Freq_out->text();
        const Blinks lamp(bench.main.Image_flash);
        QVERIFY(bench.connect());
        QTRY_VERIFY_WITH_TIMEOUT(lamp.out >= 1, patience_ms);
        QCOMPARE(bench.main.MaskEdit_Freq_out->text(), shown);
        QVERIFY(bench.sim.log().contains(QStringLiteral("tx 44 80 1d\n")));
        QTRY_VERIFY_WITH_TIMEOUT(lamp.out >= 2, patience_ms);
        QVERIFY(bench.main.MaskEdit_Freq_out->text() != shown);
        QCOMPARE(bench.texts(), QStringList());
        QCOMPARE(bench.menus(), QStringLiteral("discon control"));
    }

    void writing()
    {
        Bench bench;
        QVERIFY(bench.start({"--rpm", "0", "--rpm-swing", "0", "--dump-on-exit"}));
        QVERIFY(bench.connect());
        QVERIFY(bench.written(sample_record()));
        const QByteArray memory = bench.sim.stop();
        QCOMPARE(memory.size(), 256);
        // the image as the window holds it, then the firmware word
        const QByteArray expected = sample_image + QByteArray::fromHex("6500");
        QCOMPARE(memory.left(0x2A).toHex(' '), expected.toHex(' '));
        QVERIFY(!QFile::exists(bench.nvram())); // written, not stored
    }

    // After a write, the module is reset or told to store its settings; then
    // the simulator is restarted on the same non-volatile file.
    void reset_and_store_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("question");
        QTest::addColumn<Texts>("kept"); // what reading shows after the command and after a restart
        QTest::addColumn<QByteArray>("file"); // the non-volatile file, empty for none
        QTest::newRow("reset") << "N8" << "Выполнить сброс модуля ЖР57?" << factory_shown << QByteArray();
        QTest::newRow("store") << "N9" << "Сохранить текущие настроки модуля ЖР57 \n\r в энергонезависимой памяти?"
                               << sample_shown << sample_file;
    }
    void reset_and_store()
    {
        QFETCH(QString, command);
        QFETCH(QString, question);
        QFETCH(Texts, kept);
        QFETCH(QByteArray, file);
        Bench bench;
        QVERIFY(bench.start());
        QVERIFY(bench.connect());
        QVERIFY(bench.written(sample_record()));
        QVERIFY(bench.confirmed(bench.main.findChild<QAction *>(command), question));
        QVERIFY(bench.read_shows(kept));
        QCOMPARE(read_file(bench.nvram()).toHex(' '), file.toHex(' '));

        QVERIFY(bench.disconnect());
        QVERIFY(bench.start());
        QVERIFY(bench.connect());
        QVERIFY(bench.read_shows(kept));
    }

    void disconnecting()
    {
        Bench bench;
        QVERIFY(bench.start());
        QVERIFY(bench.connect());
        QTRY_VERIFY_WITH_TIMEOUT(bench.sim.log().contains(QStringLiteral("rx 44 80 1d 02 00")), patience_ms);
        QVERIFY(bench.disconnect());
        QVERIFY(!bench.port().IsOpen());
        QVERIFY(bench.main.Image_flash->isHidden());
        QCOMPARE(bench.last_frames(2), (QStringList{"rx 10 28 30", "tx 10 28 00"}));
        // Nothing goes out any more: no poll within two of its periods.
        const qsizetype logged = bench.sim.log().size();
        QTest::qWait(1100);
        QCOMPARE(bench.sim.log().size(), logged);
        QVERIFY(bench.texts().isEmpty());
    }

    // The exchange log holds what went over the line, as the simulator saw
    // it, in order.
    void exchange_log_matches_the_simulator()
    {
        Bench bench;
        QVERIFY(bench.start());
        QVERIFY(bench.connect());
        QVERIFY(bench.read_shows(factory_shown));
        QVERIFY(bench.disconnect());
        const QStringList frames = bench.frames();
        QVERIFY(frames.contains(QStringLiteral("rx 44 80 20 08 00"))); // the read's last request
        QCOMPARE(bench.logged_frames(), frames);
        // The port is named by the device COM 1 opened.
        QCOMPARE(bench.main.Service->Log.row(bench.main.Service->Log.first_number()).meaning(),
                 QStringLiteral("порт открыт: ") + qEnvironmentVariable("ZR57_COM1"));
    }

    // A fault of the adapter or the line ends the connection with one
    // message; then the tool stays idle.
    void link_faults_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sim_exit"); // the simulator's exit status, -1 while it runs on
        QTest::newRow("no adapter answer") << QStringList{"--no-answer"} << "Нет ответа от модуля UX40" << -1;
        QTest::newRow("module missing") << QStringList{"--no-module"} << "Модуль ЖР57 не обнаружен." << -1;
        QTest::newRow("mode not supported")
            << QStringList{"--mode-unsupported"} << "Режим работы не поддерживается модулем UX40" << -1;
        // The first read is the version's, in the handshake.
        QTest::newRow("hang-up in a read") << QStringList{"--hang-up"} << "Нет ответа от модуля UX40" << 3;
    }
    void link_faults()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, text);
        QFETCH(int, sim_exit);
        Bench bench;
        QVERIFY(bench.start(options));
        QElapsedTimer wall;
        wall.start();
        const qint64 cpu_before = cpu_ms();
        bench.main.MainMenu_connect->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(bench.texts(), QStringList{text}, patience_ms);
        QCOMPARE(bench.boxes.boxes[0].caption, QStringLiteral("Ошибка связи"));
        QTRY_COMPARE_WITH_TIMEOUT(bench.menus(), QStringLiteral("connect COMs"), patience_ms);
        QVERIFY(!bench.port().IsOpen());
        QVERIFY(bench.main.Image_flash->isHidden());

        QTest::qWait(1200); // longer than a reply time-out: no second message
        QCOMPARE(bench.texts(), QStringList{text});
        // From the fault on, nothing spins, on the dead line or after it.
        const qint64 cpu = cpu_ms() - cpu_before;
        QVERIFY2(cpu * 5 < wall.elapsed(),
                 qPrintable(QStringLiteral("busy: %1 ms of CPU in %2 ms").arg(cpu).arg(wall.elapsed())));
        if (sim_exit >= 0) {
            QVERIFY(bench.sim.ended_within(patience_ms));
            QCOMPARE(bench.sim.exit_code(), sim_exit);
        }
    }

    // A port that cannot be opened: the error box, then "Подключить" again
    // once the guard has run out.
    void failed_opening_data()
    {
        QTest::addColumn<bool>("held"); // COM 1 is the simulator's, held by another port; else a missing device
        QTest::addColumn<QString>("text");
        QTest::newRow("device not found") << false << "Specified device not found (COM1).";
        QTest::newRow("port held")
            << true
            << QStringLiteral("Can't open specified device COM1 (Error %1, %2)")
                   .arg(EBUSY)
                   .arg(QString::fromLocal8Bit(std::strerror(EBUSY)));
    }
    void failed_opening()
    {
        QFETCH(bool, held);
        QFETCH(QString, text);
        Bench bench;
        SerialComPort holder;
        if (held) {
            QVERIFY(bench.start());
            holder.Open(QStringLiteral("COM1"));
        } else {
            qputenv("ZR57_COM1", bench.dir.filePath(QStringLiteral("ttyUSB9")).toLocal8Bit());
        }
        QElapsedTimer since;
        since.start();
        bench.main.MainMenu_connect->trigger();
        QCOMPARE(bench.texts(), QStringList{text});
        QCOMPARE(bench.boxes.boxes[0].icon, BoxIcon::Stop);
        QCOMPARE(bench.menus(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(bench.menus(), QStringLiteral("connect COMs"), patience_ms);
        QVERIFY2(since.elapsed() >= 1500, qPrintable(QString::number(since.elapsed())));
        QVERIFY(!bench.port().IsOpen());
        QCOMPARE(bench.texts(), QStringList{text});
    }
};

QTEST_MAIN(TestEndToEnd)
#include "test_end_to_end.moc"
