// Settings files: the CRC-8, the 41-byte format, and saving and opening them
// from the main window's "Файл" menu.
#include "settings/crc8.h"
#include "settings/settings_file.h"
#include "support/answered_boxes.h"
#include "support/files.h"
#include "support/sample_record.h"
#include "support/window_contents.h"
#include "ui/main/Zr57.h"
#include "ui/platform/mask_edit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Window {
    Settings_struct settings;
    TMain main{settings};
};

// CRC-8/MAXIM bit by bit, as the polynomial defines it.
std::uint8_t crc_by_bits(const std::uint8_t *data, std::size_t length)
{
    std::uint8_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? std::uint8_t((crc >> 1) ^ 0x8C) : std::uint8_t(crc >> 1);
    }
    return crc;
}

// What the tests here read from a file that cannot be opened.
const QByteArray cannot_open = "<cannot open>";

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Saves `record` from a window that shows it, choosing `chosen` in the
// dialog. Gives the boxes shown.
std::vector<BoxRequest> save_record(const QString &chosen, const Settings_struct &record)
{
    Window w;
    w.settings = record;
    w.main.Data_out_form();
    const Answered_boxes boxes;
    const Answered_dialogs dialogs(chosen);
    w.main.N3Click();
    return boxes.boxes;
}

// Saves sample_record() with 1500 in the frequency field. Gives the texts
// of the boxes shown.
QStringList save_sample(const QString &chosen)
{
    Settings_struct record = sample_record();
    record.Freq = 1500;
    QStringList texts;
    for (const BoxRequest &box : save_record(chosen, record))
        texts << box.text;
    return texts;
}

// The bytes of sample_record() saved under a name ending in ".z57".
QByteArray saved_sample(const QString &path)
{
    const QStringList boxes = save_sample(path);
    return boxes.isEmpty() ? read_file(path, cannot_open) : "<box: " + boxes.join(' ').toUtf8() + '>';
}

// Set in the child process of save_on_full_disk: the file it saves over.
constexpr char full_disk_target[] = "ZR57_TEST_FULL_DISK_TARGET";

// Saves a record other than the one in `path` over it; the save must be
// reported as failed.
void save_refused(const QString &path)
{
    Settings_struct other = sample_record();
    other.Number_board = 77;
    const std::vector<BoxRequest> boxes = save_record(path, other);
    QCOMPARE(boxes.size(), std::size_t(1));
    QCOMPARE(boxes[0].text, QStringLiteral("Файл не удается сохранить."));
    QCOMPARE(boxes[0].caption, QStringLiteral("Ошибка!"));
}

// Keeps opening the named pipe for writing until stopped. Opening a pipe for
// reading waits for a writer; this one comes, so that such a wait ends and
// shows as a wrong message rather than a test that never ends.
class Pipe_writer {
public:
    explicit Pipe_writer(const QString &path)
        : thread_([this, name = QFile::encodeName(path)] {
              while (!stop_) {
                  const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (fd >= 0)
                      ::close(fd);
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          })
    {
    }
    ~Pipe_writer()
    {
        stop_ = true;
        thread_.join();
    }
    Pipe_writer(const Pipe_writer &) = delete;
    Pipe_writer &operator=(const Pipe_writer &) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void crc8()
    {
        const char check[] = "123456789";
        Crc8 crc;
        crc.crc8_compute(reinterpret_cast<const std::uint8_t *>(check), 9);
        QCOMPARE(crc.crc8_acc, std::uint8_t(0xA1));
        for (unsigned i = 0; i < 256; ++i) {
            const auto byte = std::uint8_t(i);
            QCOMPARE(crc8_table[i], crc_by_bits(&byte, 1));
        }
        crc.crc8_acc = 0x5A; // a length of 0 changes nothing
        crc.crc8_compute(nullptr, 0);
        QCOMPARE(crc.crc8_acc, std::uint8_t(0x5A));
    }

    // Image, then its CRC; packing clears the frequency.
    void file_bytes()
    {
        Settings_struct record = sample_record();
        record.Freq = 1500;
        const Settings_file_bytes bytes = settings_file_bytes(record);
        Settings_struct packed = sample_record();
        std::uint8_t image[Settings_buf_size];
        Data_in_buf(packed, image);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(bytes.data()), 40),
                 QByteArray(reinterpret_cast<const char *>(image), 40));
        QCOMPARE(bytes[40], crc_by_bits(image, 40));
        QCOMPARE(bytes[29] | bytes[30], 0);
        QCOMPARE(record.Freq, 0u);
        QVERIFY(settings_file_intact(bytes.data(), bytes.size()));
        const Settings_file_bytes zeros{}; // the CRC of 40 zero bytes is 0
        QVERIFY(settings_file_intact(zeros.data(), zeros.size()));
        QVERIFY(!settings_file_intact(bytes.data(), 40));
    }

    // A CRC of 8 bits catches every error within 8 bits: each value of each
    // byte, the CRC byte included.
    void every_single_byte_change_is_damage()
    {
        Settings_struct record = sample_record();
        const Settings_file_bytes good = settings_file_bytes(record);
        for (std::size_t at = 0; at < good.size(); ++at)
            for (unsigned change = 1; change < 256; ++change) {
                Settings_file_bytes bad = good;
                bad[at] ^= std::uint8_t(change);
                if (settings_file_intact(bad.data(), bad.size()))
                    QFAIL(qPrintable(QStringLiteral("byte %1 xor %2 passes").arg(at).arg(change)));
            }
    }

    void file_names_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "conf" << "conf.z57";
        QTest::newRow("extension") << "conf.z57" << "conf.z57";
        QTest::newRow("further extension") << "a.z57.old" << "a.z57.old";
        QTest::newRow("capital extension") << "conf.Z57" << "conf.Z57.z57";
        QTest::newRow("in a folder name") << "/tmp/x.z57/conf" << "/tmp/x.z57/conf";
        QTest::newRow("no point") << "conf_z57" << "conf_z57.z57";
    }

    void file_names()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QCOMPARE(settings_file_name(chosen), saved);
    }

    // Window -> file -> another window: the same record and contents, but
    // the frequency, which files always hold as 0.
    void save_and_open_round_trip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("conf.z57"));
        Window from;
        from.settings = sample_record();
        from.settings.Freq = 1500;
        from.main.Data_out_form();
        {
            const Answered_boxes boxes;
            const Answered_dialogs dialogs(path);
            from.main.N3Click();
            QCOMPARE(boxes.boxes.size(), std::size_t(0));
            QCOMPARE(dialogs.shown, std::vector<QString>{"SaveDialog1"});
        }
        const QByteArray bytes = read_file(path, cannot_open);
        QCOMPARE(bytes.size(), 41);
        QCOMPARE(bytes[29] | bytes[30], 0);
        QCOMPARE(from.settings.Freq, 0u);

        Window to;
        const Answered_boxes boxes;
        const Answered_dialogs dialogs(path);
        to.main.N2Click();
        QCOMPARE(boxes.boxes.size(), std::size_t(0));
        QCOMPARE(dialogs.shown, std::vector<QString>{"OpenDialog1"});
        QVERIFY(to.settings == from.settings);
        from.main.out_data_freq();
        QCOMPARE(changes(window_contents(from.main), window_contents(to.main)), QStringList());
    }

    void save_names_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("file");
        QTest::newRow("conf") << "conf" << "conf.z57";
        QTest::newRow("conf.z57") << "conf.z57" << "conf.z57";
        QTest::newRow("a.z57.old") << "a.z57.old" << "a.z57.old";
        QTest::newRow("conf.Z57") << "conf.Z57" << "conf.Z57.z57";
    }

    void save_names()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, file);
        QTemporaryDir dir;
        QCOMPARE(save_sample(dir.filePath(chosen)), QStringList());
        QCOMPARE(entries(dir.path()), QStringList{file});
        QCOMPARE(read_file(dir.filePath(file), cannot_open).size(), 41);
    }

    // An invalid field stops the save before the dialog; a cancelled dialog
    // writes nothing but leaves the record read from the window.
    void save_stopped()
    {
        QTemporaryDir dir;
        Window w;
        w.settings = sample_record();
        w.main.Data_out_form();
        w.main.MaskEdit_RS485_adres->setText(QStringLiteral("   "));
        {
            const Answered_boxes boxes(BoxAnswer::Ok, &w.main);
            const Answered_dialogs dialogs(dir.filePath(QStringLiteral("conf")));
            w.main.N3Click();
            QCOMPARE(boxes.boxes.size(), std::size_t(1));
            QCOMPARE(boxes.boxes[0].text, QStringLiteral("Неверное значение адреса ЖР57 для интерфейса RS485."));
            QCOMPARE(boxes.focus[0], static_cast<QWidget *>(w.main.MaskEdit_RS485_adres));
            QVERIFY(dialogs.shown.empty());
        }
        w.main.MaskEdit_RS485_adres->setText(QStringLiteral("  5"));
        w.settings.Freq = 1234;
        {
            const Answered_boxes boxes;
            const Answered_dialogs cancel{QString()};
            w.main.N3Click();
            QVERIFY(boxes.boxes.empty());
            QCOMPARE(cancel.shown.size(), std::size_t(1));
        }
        QCOMPARE(w.settings.RS485_adres, std::uint8_t(5));
        QCOMPARE(w.settings.Freq, 0u);
        QCOMPARE(entries(dir.path()), QStringList());
    }

    // A save replaces the previous file whole and leaves nothing beside it.
    void save_over_old_file()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("conf.z57"));
        write_file(path, QByteArray(100, 'x'));
        QCOMPARE(saved_sample(path).size(), 41);
        QCOMPARE(entries(dir.path()), QStringList{"conf.z57"});
    }

    void save_fails_data()
    {
        QTest::addColumn<QString>("chosen");  // relative to the test folder
        QTest::addColumn<QString>("kept");    // a file there before that must stay as it was
        QTest::newRow("folder is a file") << "plain/conf.z57" << "plain";
        QTest::newRow("name is a folder") << "folder.z57" << "folder.z57/inside";
        // the old file exists, but no temporary name beside it is allowed
        QTest::newRow("name too long for a temporary file") << QString(251, QLatin1Char('a')) + ".z57"
                                                           << QString(251, QLatin1Char('a')) + ".z57";
    }

    void save_fails()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, kept);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder.z57")));
        const QByteArray old = saved_sample(dir.filePath(QStringLiteral("old.z57")));
        QVERIFY(QFile::rename(dir.filePath(QStringLiteral("old.z57")), dir.filePath(kept)));
        const QStringList before = entries(dir.path());

        Window w;
        w.settings = sample_record();
        w.settings.Number_board = 77;
        w.main.Data_out_form();
        const Answered_boxes boxes;
        const Answered_dialogs dialogs(dir.filePath(chosen));
        w.main.N3Click();

        QCOMPARE(boxes.boxes.size(), std::size_t(1));
        QCOMPARE(boxes.boxes[0].text, QStringLiteral("Файл не удается сохранить."));
        QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Ошибка!"));
        QVERIFY(boxes.boxes[0].buttons == BoxButtons::Ok);
        QCOMPARE(read_file(dir.filePath(kept), cannot_open), old);
        QCOMPARE(entries(dir.path()), before); // no temporary file left
    }

    void save_on_full_disk_data()
    {
        QTest::addColumn<int>("limit"); // bytes the child may write into a file
        QTest::newRow("nothing fits") << 0;
        QTest::newRow("a short write") << 20;
        QTest::newRow("all but the CRC") << 40;
    }

    // Every write past the file size limit fails, as on a full disk. A child
    // process saves under the limit (this test again, with full_disk_target
    // set): the save is reported, and the old file stays as it was, with
    // nothing left beside it.
    void save_on_full_disk()
    {
        const QString child_target = qEnvironmentVariable(full_disk_target);
        if (!child_target.isEmpty()) {
            save_refused(child_target);
            return;
        }
        QFETCH(int, limit);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("existing.z57"));
        const QByteArray old = saved_sample(path);
        QCOMPARE(old.size(), 41);

        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("save_on_full_disk:") + QLatin1String(QTest::currentDataTag())});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(full_disk_target), path);
        child.setProcessEnvironment(environment);
        child.setChildProcessModifier([limit] {
            const rlimit size{rlim_t(limit), rlim_t(limit)};
            ::setrlimit(RLIMIT_FSIZE, &size);
            std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the process
        });
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start();
        QVERIFY(child.waitForFinished(60'000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        QCOMPARE(read_file(path, cannot_open), old);
        QCOMPARE(entries(dir.path()), QStringList{"existing.z57"});
    }

    // Saving keeps what surrounds the file: an old file's permissions, and a
    // link to it, which stays a link to the saved file.
    void save_keeps_permissions_and_links()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("conf.z57"));
        const QString link = dir.filePath(QStringLiteral("link.z57"));
        write_file(path, QByteArray(41, '\0'));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        QVERIFY(QFile::link(path, link));

        const QByteArray saved = saved_sample(link);
        QCOMPARE(saved.size(), 41);
        QCOMPARE(read_file(path), saved);
        QCOMPARE(QFileInfo(link).symLinkTarget(), path);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
        QCOMPARE(entries(dir.path()), (QStringList{"conf.z57", "link.z57"}));

        // a new file gets the permissions every new file gets
        const mode_t mask = ::umask(022);
        ::umask(mask);
        const QString fresh = dir.filePath(QStringLiteral("fresh.z57"));
        QCOMPARE(saved_sample(fresh).size(), 41);
        QCOMPARE(::stat(QFile::encodeName(fresh).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0666 & ~mask));
    }

    // A named pipe is neither read, which would wait for a writer, nor
    // replaced by a save.
    void named_pipe()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pipe.z57"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        Window w;
        w.settings = sample_record();
        w.main.Data_out_form();
        {
            const Pipe_writer writer(path);
            const Answered_boxes boxes;
            const Answered_dialogs dialogs(path);
            w.main.N2Click();
            QCOMPARE(boxes.texts(), QStringList{"Файл не удается открыть."});
        }
        QVERIFY(w.settings == sample_record());
        save_refused(path);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
        QCOMPARE(entries(dir.path()), QStringList{"pipe.z57"});
    }

    void open_fails_data()
    {
        QTest::addColumn<QString>("name");     // file in the test folder
        QTest::addColumn<QByteArray>("bytes"); // its contents; "<none>" for no file
        QTest::addColumn<QString>("message");
        const QString cannot_open = "Файл не удается открыть.";
        const QString damaged = "Файл поврежден, загрузка данных не выполнена.";
        QTemporaryDir dir;
        const QByteArray good = saved_sample(dir.filePath(QStringLiteral("good.z57")));
        QTest::newRow("missing") << "missing.z57" << QByteArray("<none>") << cannot_open;
        QTest::newRow("folder") << "folder.z57" << QByteArray("<none>") << cannot_open;
        QTest::newRow("empty") << "f.z57" << QByteArray() << damaged;
        QTest::newRow("40 bytes") << "f.z57" << good.left(40) << damaged;
        QTest::newRow("40 zero bytes") << "f.z57" << QByteArray(40, '\0') << damaged;
        for (int at = 0; at < good.size(); ++at) {
            QByteArray bad = good;
            bad[at] = char(bad[at] ^ (1 << (at % 8)));
            QTest::addRow("byte %d changed", at) << "f.z57" << bad << damaged;
        }
    }

    // A failed open changes neither the record nor the window.
    void open_fails()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder.z57")));
        if (bytes != "<none>")
            write_file(dir.filePath(name), bytes);
        Window w;
        w.settings = sample_record();
        w.main.Data_out_form();
        const auto before = window_contents(w.main);
        const Answered_boxes boxes;
        const Answered_dialogs dialogs(dir.filePath(name));
        w.main.N2Click();
        QCOMPARE(boxes.boxes.size(), std::size_t(1));
        QCOMPARE(boxes.boxes[0].text, message);
        QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Ошибка!"));
        QVERIFY(boxes.boxes[0].buttons == BoxButtons::Ok);
        QVERIFY(w.settings == sample_record());
        QCOMPARE(changes(before, window_contents(w.main)), QStringList());
    }

    void open_loads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("zero_record"); // else sample_record()
        QTemporaryDir dir;
        const QByteArray good = saved_sample(dir.filePath(QStringLiteral("good.z57")));
        QTest::newRow("saved file") << good << false;
        QTest::newRow("more than 41 bytes") << good + QByteArray(1000, '\x5A') << false;
        QTest::newRow("41 zero bytes") << QByteArray(41, '\0') << true;
    }

    // Opening replaces every field, the frequency and pattern codes included,
    // without a message.
    void open_loads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, zero_record);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("any name"));
        write_file(path, bytes);
        Settings_struct expected = zero_record ? Settings_struct{} : sample_record();
        Window shows_expected;
        shows_expected.settings = expected;
        shows_expected.main.Data_out_form();

        Window w;
        w.settings = sample_record();
        w.settings.LED_Start = 0x11111111;
        w.settings.Freq = 999;
        w.main.Data_out_form();
        const Answered_boxes boxes;
        const Answered_dialogs dialogs(path);
        w.main.N2Click();
        QVERIFY(boxes.boxes.empty());
        QVERIFY(w.settings == expected);
        QCOMPARE(changes(window_contents(shows_expected.main), window_contents(w.main)), QStringList());
        if (zero_record) // to be corrected before the next save
            QCOMPARE(w.main.MaskEdit_RS485_adres->text() + w.main.MaskEdit_Number_board->text(),
                     QStringLiteral("000000"));
    }

    void open_cancelled()
    {
        Window w;
        w.settings = sample_record();
        w.main.Data_out_form();
        const auto before = window_contents(w.main);
        const Answered_boxes boxes;
        const Answered_dialogs cancel{QString()};
        w.main.N2Click();
        QVERIFY(boxes.boxes.empty());
        QVERIFY(w.settings == sample_record());
        QCOMPARE(changes(before, window_contents(w.main)), QStringList());
    }
};

QTEST_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
