// The module's non-volatile copy and the file that keeps it between runs.
#include "support/files.h"
#include "support/ux40_sim_input.h"
#include "ux40-sim/adapter.h"
#include "ux40-sim/factory_image.h"
#include "ux40-sim/nvram_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace ux40;

namespace {

// Builds the expected file content from scratch: the 40 image bytes, then one CRC byte, 41 in all.
// It shares crc8_maxim with the code under test, which is why crc8_is_maxim pins that function to
// known values.
QByteArray settings_file(const Image &image)
{
    QByteArray bytes(reinterpret_cast<const char *>(image.data()), image_size);
    bytes.append(char(crc8_maxim(image)));
    return bytes;
}

} // namespace

// Requests go in through an Adapter, the Module runs the callback from nvram_persist(path) when
// told to store, and load_nvram reads the result back. The image then starts another Module.
class TestUx40SimNvram : public QObject {
    Q_OBJECT
private slots:
    void crc8_is_maxim()
    {
        // The customary check input for CRCs, whose CRC-8/MAXIM is 0xA1. The length 9 leaves out
        // the terminating NUL.
        const char *check = "123456789";
        QCOMPARE(crc8_maxim({reinterpret_cast<const std::uint8_t *>(check), 9}), std::uint8_t{0xA1});
        QCOMPARE(crc8_maxim(Bytes(40, 0)), std::uint8_t{0});
    }

    void stored_settings_survive_a_new_run()
    {
        QTemporaryDir dir;
        const std::string path = dir.filePath("module.z57").toStdString();
        QCOMPARE(load_nvram(path).status, NvramLoad::Status::missing);
        {
            // The inner scope destroys the module before the file is read, so what follows depends
            // on the file alone, as in a new run.
            Module module(factory_image(), default_firmware, nvram_persist(path));
            // A frequency other than 0 is needed here: the file must hold 0 in its place all the
            // same.
            module.set_frequency(0x1234);
            Adapter adapter(module);
            // A write: address 00, count 02, the data 09 0a, and a closing 00.
            QCOMPARE(to_hex(adapter.handle(hex("42 80 00 02 09 0a 00")).bytes()), std::string("42 80 00"));
            // Writing 40 to address e2 makes the module store its settings. The write before it
            // changed the working memory and not the file.
            QCOMPARE(to_hex(adapter.handle(hex("42 80 e2 01 40 00")).bytes()), std::string("42 80 00"));
        }
        Image expected = factory_image();
        expected[0] = 0x09;
        expected[1] = 0x0A;
        // a settings file: the image, the measured frequency as 0, its CRC
        QCOMPARE(read_file(QString::fromStdString(path)), settings_file(expected));
        // A store must leave no second visible file behind. QDir::Files does not list hidden ones.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"module.z57"});

        const NvramLoad load = load_nvram(path);
        QCOMPARE(load.status, NvramLoad::Status::loaded);
        Module again(load.image, default_firmware);
        QCOMPARE(to_hex(*again.read(0x00, 2)), std::string("09 0a"));
        QVERIFY(again.nonvolatile() == expected);
    }

    void storing_replaces_the_file()
    {
        QTemporaryDir dir;
        const std::string path = dir.filePath("module.z57").toStdString();
        Image old_image{};
        // With 0x11 everywhere, the frequency bytes start nonzero, so the zeros expected below
        // show that storing clears them.
        old_image.fill(0x11);
        write_file(QString::fromStdString(path), settings_file(old_image));
        Module module(load_nvram(path).image, default_firmware, nvram_persist(path));
        Adapter adapter(module);
        QCOMPARE(to_hex(adapter.handle(hex("42 80 e2 01 40 00")).bytes()), std::string("42 80 00"));
        Image expected = old_image;
        expected[address::frequency] = 0;
        expected[address::frequency + 1] = 0;
        QCOMPARE(read_file(QString::fromStdString(path)), settings_file(expected));
    }

    void store_that_cannot_be_kept_fails()
    {
        QTemporaryDir dir;
        // The directory "missing" is not created, so the file cannot be written.
        const std::string path = dir.filePath("missing/module.z57").toStdString();
        Module module(factory_image(), default_firmware, nvram_persist(path));
        Adapter adapter(module);
        // Makes the working memory differ from the stored copy. Without this the comparison with
        // the factory image below would prove nothing.
        adapter.handle(hex("42 80 00 01 09 00"));
        // c2 is the request's 42 with the top bit set, the same answer as for a failed write.
        QCOMPARE(to_hex(adapter.handle(hex("42 80 e2 01 40 00")).bytes()), std::string("c2"));
        // the copy in the module stays as it was
        QVERIFY(module.nonvolatile() == factory_image());
        std::string error;
        QVERIFY(!save_nvram(path, factory_image(), error));
        QVERIFY(error.find("module.z57") != std::string::npos);
    }

    void unusable_files_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("status");
        const QByteArray good = settings_file(factory_image());
        QByteArray bad_crc = good;
        // Index 40 is the CRC byte, right behind the image.
        bad_crc[40] = char(bad_crc[40] ^ 1);
        QByteArray bad_byte = good;
        // Turns the image byte 40 into c0 while the CRC stays that of the unchanged image.
        bad_byte[7] = char(bad_byte[7] ^ 0x80);

        QTest::newRow("good") << good << int(NvramLoad::Status::loaded);
        // A file that exists but is empty counts as damaged, not as missing.
        QTest::newRow("empty") << QByteArray() << int(NvramLoad::Status::damaged);
        QTest::newRow("image without CRC") << good.left(40) << int(NvramLoad::Status::damaged);
        QTest::newRow("wrong CRC") << bad_crc << int(NvramLoad::Status::damaged);
        QTest::newRow("changed byte") << bad_byte << int(NvramLoad::Status::damaged);
        // 42 bytes, of which the first 41 are valid: the length has to match exactly.
        QTest::newRow("longer than a settings file") << good + '\0' << int(NvramLoad::Status::damaged);
    }

    void unusable_files()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, status);
        QTemporaryDir dir;
        const QString path = dir.filePath("module.z57");
        write_file(path, content);
        const NvramLoad load = load_nvram(path.toStdString());
        QCOMPARE(int(load.status), status);
        if (load.status == NvramLoad::Status::loaded)
            QVERIFY(load.image == factory_image());
        else
            QVERIFY(!load.error.empty());
    }

    void unreadable_file()
    {
        QTemporaryDir dir;
        // The path exists, so the status is not missing, but it yields no content that could be
        // judged damaged.
        const NvramLoad load = load_nvram(dir.path().toStdString()); // a directory
        QCOMPARE(load.status, NvramLoad::Status::unreadable);
        QVERIFY(!load.error.empty());
    }
};

QTEST_GUILESS_MAIN(TestUx40SimNvram)
#include "test_ux40_sim_nvram.moc"
