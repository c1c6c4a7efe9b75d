// Packing the settings record into its 40-byte parameter image and back.
#include "settings/pattern_code.h"
#include "settings/settings_record.h"
#include "support/sample_record.h"

#include <QTest>

#include <array>
#include <cstring>
#include <map>

using Image = std::array<std::uint8_t, 42>; // two guard bytes after the 40

// The layout is compared with literal bytes as well as by a round trip, because an offset or byte
// order wrong in the same way in packing and unpacking would cancel out in the round trip.
class TestSettingsImage : public QObject {
    Q_OBJECT
private slots:
    void layout_of_every_byte()
    {
        Settings_struct r = varied_record();
        Image img;
        img.fill(0xEE);
        Data_in_buf(r, img.data());
        // The index in this list is the offset in the image. Byte order differs between fields:
        // the pattern code at 1 to 4 stands most significant byte first, the CAN number at 34 and
        // 35 least significant first, so 0x1234 becomes 34 12. Offsets 29 and 30 are the
        // frequency, which is packed as zero.
        const std::uint8_t expected[40] = {
            1,    0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x0F, 0x1E, 0x2D, 0x3C, 13,
            14,   1,    8,    17,   3,    19,   1,    1,    22,   23,   1,    0xA1, 0xB2, 0xC3,
            0xD4, 0,    0,    1,    6,    33,   0x34, 0x12, 36,   5,    2,    3};
        QCOMPARE(std::memcmp(img.data(), expected, 40), 0);
        // nothing written past the 40 bytes
        QCOMPARE(img[40], std::uint8_t{0xEE});
        QCOMPARE(img[41], std::uint8_t{0xEE});
        // packing clears the record's frequency
        QCOMPARE(r.Freq, 0u);
    }

    void round_trip_keeps_all_but_freq()
    {
        Settings_struct r = varied_record();
        Image img{};
        Data_in_buf(r, img.data());
        Settings_struct back;
        Data_in_struct(back, img.data());
        // Built afresh, because packing has already changed r. Only Freq is set to zero, so a
        // field lost in either direction still fails the comparison.
        Settings_struct expected = varied_record();
        expected.Freq = 0;
        QVERIFY(back == expected);
    }

    void unpacking_byte_orders_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("field");
        QTest::addColumn<quint32>("value");
        QTest::newRow("pattern code MSB first") << 1 << QByteArray("\x12\x34\x56\x78", 4) << "LED_Start" << 0x12345678u;
        QTest::newRow("stop pattern") << 25 << QByteArray("\xFF\xFF\xFF\xFF", 4) << "LED_Stop" << 0xFFFFFFFFu;
        QTest::newRow("frequency LSB first") << 29 << QByteArray("\x10\x27", 2) << "Freq" << 10000u;
        QTest::newRow("CAN number LSB first") << 34 << QByteArray("\x34\x12", 2) << "CAN_Number_modul" << 4660u;
        // From here on the rows show that unpacking takes a number as it stands and does not force
        // it into a range. The length 1 has to be given, since a QByteArray made from "\x00" alone
        // would be empty.
        QTest::newRow("address 0 kept") << 17 << QByteArray("\x00", 1) << "RS485_adres" << 0u;
        QTest::newRow("address 250 kept") << 17 << QByteArray("\xFA", 1) << "RS485_adres" << 250u;
        QTest::newRow("brightness 9 kept") << 16 << QByteArray("\x09", 1) << "LED_bright" << 9u;
        QTest::newRow("byte offset 200 kept") << 37 << QByteArray("\xC8", 1) << "CAN_byte_offset" << 200u;
    }

    void unpacking_byte_orders()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, field);
        QFETCH(quint32, value);
        Image img{};
        std::memcpy(img.data() + offset, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        // The record starts with other values, so a field that unpacking skips is noticed: the
        // address is 17 here, and the row for address 0 would still read 17.
        Settings_struct r = varied_record();
        Data_in_struct(r, img.data());
        const std::map<QString, quint32> got = {
            {"LED_Start", r.LED_Start},         {"LED_Stop", r.LED_Stop},       {"Freq", r.Freq},
            {"CAN_Number_modul", r.CAN_Number_modul}, {"RS485_adres", r.RS485_adres},
            {"LED_bright", r.LED_bright},       {"CAN_byte_offset", r.CAN_byte_offset}};
        // A field name that is missing from the map makes at() throw, so a misspelt row cannot
        // pass unnoticed.
        QCOMPARE(got.at(field), value);
    }

    void zero_image_equals_reset()
    {
        Image img{};
        Settings_struct from_image = varied_record();
        Data_in_struct(from_image, img.data());
        // Both records start filled, so unpacking and reset each have to overwrite what was there;
        // the last check ties the common result to a value-initialised record.
        Settings_struct reset = varied_record();
        Data_reset(reset);
        QVERIFY(from_image == reset);
        QVERIFY(reset == Settings_struct{});
    }

    void pattern_code_text_data()
    {
        QTest::addColumn<quint32>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0u << "00000000";
        // The text is padded to eight digits in lower case: 0x3F06 gives 00003f06.
        QTest::newRow("leading zeros") << 0x3F06u << "00003f06";
        QTest::newRow("all set") << 0xFFFFFFFFu << "ffffffff";
        QTest::newRow("digit 1 top") << 0x01000000u << "01000000";
    }

    void pattern_code_text()
    {
        QFETCH(quint32, code);
        QFETCH(QString, text);
        // The leading :: is needed because the test method of the same name hides the free
        // function inside the class.
        QCOMPARE(QString::fromStdString(::pattern_code_text(code)), text);
    }
};

QTEST_GUILESS_MAIN(TestSettingsImage)
#include "test_settings_image.moc"
