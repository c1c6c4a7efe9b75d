// The tool end to end: the main window with its own serial port and its
// 10 ms tick, against the ux40-sim program on a pseudo-terminal, started
// afresh for every case. Boxes are answered in code; every wait has a limit
// of seconds. When a case fails, the simulator's frame log is printed.
#include "link/serial/serial_com_port.h"
#include "settings/settings_file.h"
#include "support/answered_boxes.h"
#include "support/files.h"
#include "support/sample_record.h"
#include "support/ux40_simulator.h"
#include "support/window_contents.h"
#include "support/connection_menus.h"
#include "ui/main/Zr57.h"
#include "ui/platform/menu_item.h"
#include "ui/platform/picture.h"
#include "ui/service/service_windows.h"
#include "ux40-sim/factory_image.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr int patience_ms = 10'000;

const QString write_question = QStringLiteral("Выполнить передачу параметров в модуль ЖР57?");
const QString done = QStringLiteral("Параметры успешно переданы в модуль ЖР57");

QByteArray image_of(Settings_struct record)
{
    QByteArray image(Settings_buf_size, '\0');
    Data_in_buf(record, reinterpret_cast<std::uint8_t *>(image.data()));
    return image;
}

QByteArray factory_image()
{
    const ux40::Image image = ux40::factory_image();
    return QByteArray(reinterpret_cast<const char *>(image.data()), qsizetype(image.size()));
}

QByteArray settings_file(Settings_struct record)
{
    const Settings_file_bytes bytes = settings_file_bytes(record);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// What a window shows, the measured frequency aside.
Window_contents settings_shown(const TMain &main)
{
    Window_contents shown = window_contents(main);
    shown.erase(QStringLiteral("MaskEdit_Freq_out"));
    return shown;
}

// What a window shows for the record in `image` with firmware `version`.
Window_contents settings_shown_for(const QByteArray &image, std::uint32_t version)
{
    Settings_struct record;
    Data_in_struct(record, reinterpret_cast<const std::uint8_t *>(image.constData()));
    TMain window(record);
    window.Version = version;
    window.Data_out_form();
    return settings_shown(window);
}

// CPU time the whole test process has used, in milliseconds.
qint64 cpu_ms()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return qint64(t.tv_sec) * 1000 + t.tv_usec / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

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

    const SerialComPort &port() const { return dynamic_cast<const SerialComPort &>(main.VaComm1); }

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
    // window shows the record of `image`.
    bool read_shows(const QByteArray &image)
    {
        Data_reset(settings);
        main.Data_out_form();
        const Window_contents expected = settings_shown_for(image, main.Version);
        main.N6->trigger();
        if (QTest::qWaitFor([&] { return settings_shown(main) == expected; }, patience_ms))
            return true;
        qInfo() << changes(expected, settings_shown(main));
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
        QTest::addColumn<QByteArray>("image");
        QTest::newRow("factory settings") << QByteArray() << factory_image();
        QTest::newRow("stored settings") << settings_file(sample_record()) << image_of(sample_record());
    }
    void reading()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, image);
        Bench bench;
        if (!stored.isEmpty()) {
            QFile file(bench.nvram());
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(stored) == stored.size());
        }
        QVERIFY(bench.start());
        QVERIFY(bench.connect());
        QVERIFY(bench.read_shows(image));
        Settings_struct expected;
        Data_in_struct(expected, reinterpret_cast<const std::uint8_t *>(image.constData()));
        expected.Freq = bench.settings.Freq; // measured, not stored
        QVERIFY(bench.settings == expected);
        QVERIFY(bench.texts().isEmpty());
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
        const QByteArray expected = image_of(sample_record()) + QByteArray::fromHex("6500");
        QCOMPARE(memory.left(0x2A).toHex(' '), expected.toHex(' '));
        QVERIFY(!QFile::exists(bench.nvram())); // written, not stored
    }

    // After a write, the module is reset or told to store its settings; then
    // the simulator is restarted on the same non-volatile file.
    void reset_and_store_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QByteArray>("kept"); // the image read after the command and after a restart
        QTest::addColumn<QByteArray>("file"); // the non-volatile file, empty for none
        QTest::newRow("reset") << "N8" << "Выполнить сброс модуля ЖР57?" << factory_image() << QByteArray();
        QTest::newRow("store") << "N9" << "Сохранить текущие настроки модуля ЖР57 \n\r в энергонезависимой памяти?"
                               << image_of(sample_record()) << settings_file(sample_record());
    }
    void reset_and_store()
    {
        QFETCH(QString, command);
        QFETCH(QString, question);
        QFETCH(QByteArray, kept);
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
        QVERIFY(bench.read_shows(factory_image()));
        QVERIFY(bench.disconnect());
        const QStringList frames = bench.frames();
        QVERIFY(frames.contains(QStringLiteral("rx 44 80 20 08 00"))); // the read's last request
        QCOMPARE(bench.logged_frames(), frames);
        QCOMPARE(bench.main.Service->Log.row(bench.main.Service->Log.first_number()).meaning(),
                 QStringLiteral("порт открыт: COM1"));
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
