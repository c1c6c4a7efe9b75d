// Settings files as the system has them: names that are no UTF-8, taken and
// given back byte for byte, and the reason why a file would not open or be
// written, in Russian.
#include "base/system_errors.h"
#include "settings/atomic_file.h"
#include "settings/file_name.h"
#include "settings/settings_file.h"
#include "support/sample_record.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A text in which "#XX" stands for the character that keeps the byte XX of a
// name that is no UTF-8.
QString kept(const char *text)
{
    const QString in = QString::fromUtf8(text);
    QString out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in.at(i) == QLatin1Char('#') && i + 2 < in.size()) {
            out += QChar(char16_t(0xDC00 + in.mid(i + 1, 2).toUInt(nullptr, 16)));
            i += 2;
        } else {
            out += in.at(i);
        }
    }
    return out;
}

// Whether a file of exactly these bytes exists.
bool exists(const QByteArray &name)
{
    struct stat info {};
    return ::lstat(name.constData(), &info) == 0;
}

} // namespace

class TestSettingsFileSystem : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QByteArray in_dir(const QByteArray &name) const { return QFile::encodeName(dir_.path()) + '/' + name; }

private slots:
    void names_round_trip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text"); // what the name reads as
        QTest::newRow("plain") << QByteArray("line.z57") << "line.z57";
        QTest::newRow("Cyrillic") << QByteArray("линия.z57") << "линия.z57";
        QTest::newRow("four-byte character") << QByteArray("\xF0\x9F\x98\x80.z57") << "\U0001F600.z57";
        QTest::newRow("a byte of Latin-1") << QByteArray("bad\xFF.z57") << kept("bad#FF.z57");
        QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF") << kept("a#C0#AF");
        QTest::newRow("a surrogate in UTF-8") << QByteArray("\xED\xA0\x80x") << kept("#ED#A0#80x");
        QTest::newRow("cut short") << QByteArray("\xE2\x82") << kept("#E2#82");
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << kept("#F4#90#80#80");
    }

    void names_round_trip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(file_name_from_system(bytes), text);
        QCOMPARE(file_name_to_system(file_name_from_system(bytes)), bytes);
    }

    // A name that is no UTF-8 opens and writes the file it names, through
    // a link too.
    void files_under_such_names()
    {
        Settings_struct record = sample_record();
        const QByteArray target = in_dir("настройки\xFF.z57");
        QVERIFY(write_settings_file(file_name_from_system(target), record));
        QVERIFY(exists(target));
        Settings_struct read{};
        QCOMPARE(read_settings_file(file_name_from_system(target), read), Open_result::Loaded);
        QVERIFY(read == record);

        const QByteArray link = in_dir("link\xFE.z57");
        QCOMPARE(::symlink("настройки\xFF.z57", link.constData()), 0);
        record.Number_board = 7;
        QVERIFY(write_settings_file(file_name_from_system(link), record));
        struct stat info {};
        QVERIFY(::lstat(link.constData(), &info) == 0 && S_ISLNK(info.st_mode)); // still a link
        QCOMPARE(read_settings_file(file_name_from_system(target), read), Open_result::Loaded);
        QCOMPARE(read.Number_board, 7);
        ::unlink(link.constData());
        ::unlink(target.constData());
    }

    void why_a_file_does_not_open_data()
    {
        QTest::addColumn<QString>("name"); // "@" stands for the test's folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "@/none.z57" << "нет такого файла или каталога";
        QTest::newRow("a folder") << "@" << "это каталог, а не файл";
        QTest::newRow("a device") << "/dev/null" << "это устройство, а не файл";
        QTest::newRow("a pipe") << "@/pipe" << "это именованный канал, а не файл";
        QTest::newRow("below a file") << "@/plain/x.z57" << "не является каталогом";
    }

    void why_a_file_does_not_open()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        ::mkfifo(in_dir("pipe").constData(), 0600);
        QFile plain(dir_.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        name.replace(QLatin1Char('@'), dir_.path());
        Settings_struct record = sample_record();
        QString said;
        QCOMPARE(read_settings_file(name, record, &said), Open_result::Cannot_open);
        QCOMPARE(said, reason);
        QVERIFY(record == sample_record());
    }

    void why_a_file_is_not_written()
    {
        Settings_struct record = sample_record();
        QString said;
        QVERIFY(!write_settings_file(dir_.filePath(QStringLiteral("no/such/folder.z57")), record, &said));
        QCOMPARE(said, QStringLiteral("нет такого файла или каталога"));
        // What stands under the name is named, as when reading.
        QVERIFY(!write_settings_file(dir_.path(), record, &said));
        QCOMPARE(said, QStringLiteral("это каталог, а не файл"));
        const QByteArray pipe = QFile::encodeName(dir_.filePath(QStringLiteral("written-pipe.z57")));
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        QVERIFY(!write_settings_file(QFile::decodeName(pipe), record, &said));
        QCOMPARE(said, QStringLiteral("это именованный канал, а не файл"));
        QCOMPARE(system_error_text(ENOSPC), QStringLiteral("нет места на устройстве"));
        QVERIFY(system_error_text(4000).contains(QStringLiteral("4000")));
    }
};

QTEST_MAIN(TestSettingsFileSystem)
#include "test_settings_file_system.moc"
