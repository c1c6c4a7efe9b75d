// The widget-free table of the 26 fields: what it says the window shows
// for a record, and its verdict on values the window could not show
// exactly, against what the window itself shows and reads back. (What the
// window is made of, its labels, masks and items, test_main_window checks
// against the values they must have.) Then single fields typed on the
// command line (--set).
#include "cli/typed_value.h"
#include "settings/field_table.h"
#include "support/answered_boxes.h"
#include "support/sample_record.h"
#include "support/window_contents.h"
#include "ui/main/Zr57.h"

#include <QTest>

#include <set>

namespace {

// Members are built in the order they are declared, and main is given settings, so settings must
// stay first. Tests assign a record to settings afterwards and have main show it.
struct Window {
    Settings_struct settings;
    TMain main{settings};
};

// Records with values the window shows exactly and values it cannot.
std::vector<std::pair<const char *, Settings_struct>> records()
{
    // Four fields are pushed past what their controls can represent, each in a different way; the
    // rest keep the values of the varied record.
    Settings_struct beyond = varied_record();
    beyond.Time_out_interf = 255; // "128.0" shows as "12.0"
    beyond.CAN_byte_offset = 12;  // "12" shows as "1"
    beyond.LED_bright = 9;        // no item
    beyond.CAN_Enable = 2;        // ticked, read back as 1
    Settings_struct no_address = sample_record();
    // The address field accepts 1 to 247, so a stored 0 can be shown but is refused when read
    // back.
    no_address.RS485_adres = 0;
    return {{"zeros", Settings_struct{}},
            {"sample", sample_record()},
            {"varied", varied_record()},
            {"beyond", beyond},
            {"no address", no_address}};
}

} // namespace

// Records go through the real window, so both the shown texts and the verdicts of the table are
// held against its actual behaviour.
class TestFieldTable : public QObject {
    Q_OBJECT

private slots:
    void every_field_once()
    {
        QCOMPARE(field_table().size(), std::size_t{26});
        // Names go into sets, so a field listed twice would count once and the size would fall
        // short of the number expected.
        std::set<QString> shown, read;
        for (const Field_desc *f : fields_as_shown())
            shown.insert(QLatin1StringView(f->name));
        for (const Field_desc *f : fields_as_read())
            read.insert(QLatin1StringView(f->name));
        QCOMPARE(shown.size(), std::size_t{26});
        // Fields that are shown but not read back account for the difference: 26 - 4 - 1 = 21.
        QCOMPARE(read.size(), std::size_t{21}); // not the four patterns, not Freq
        QVERIFY(!read.contains(QStringLiteral("Freq")) && !read.contains(QStringLiteral("LED_Stop")));
        QCOMPARE(find_field(u"Number_board")->label_text(), QStringLiteral("Номер модуля (тип модуля)"));
        // Lookup is case-sensitive, and an unknown name gives a null pointer, so callers must
        // check before dereferencing unless the name is known to exist.
        QVERIFY(!find_field(u"number_board"));
    }

    void shown_as_the_window_shows_it_data()
    {
        QTest::addColumn<Settings_struct>("record");
        for (const auto &[name, record] : records())
            QTest::newRow(name) << record;
    }

    void shown_as_the_window_shows_it()
    {
        QFETCH(Settings_struct, record);
        Window w;
        w.settings = record;
        // Assigning the record changes no widget; this call puts its values into the controls, so
        // it has to come before their contents are collected.
        w.main.Data_out_form();
        const Window_contents shown = window_contents(w.main);
        for (const Field_desc &f : field_table()) {
            const QString control = QLatin1StringView(f.control);
            QString expected = shown_text(f, record);
            // A check box has no text to compare, so its state is named by a word. A value other
            // than 0 counts as ticked, which is why CAN_Enable = 2 looks the same as 1.
            if (f.kind == Field_kind::Check)
                expected = f.get(record) != 0 ? QStringLiteral("ticked") : QStringLiteral("clear");
            // Lists are compared by selected index. A value past the last item selects nothing,
            // which is -1: so it is with LED_bright = 9 in the "beyond" record.
            if (f.kind == Field_kind::List)
                expected = QString::number(f.get(record) < f.items.size() ? int(f.get(record)) : -1);
            QCOMPARE(shown.at(control), expected);
        }
    }

    // What the table says the window cannot show exactly is what the window,
    // read back, refuses or changes.
    void not_shown_exactly_as_the_window_reads_back_data() { shown_as_the_window_shows_it_data(); }
    void not_shown_exactly_as_the_window_reads_back()
    {
        QFETCH(Settings_struct, record);
        Window w;
        // Created before the window is read back, because a refused field puts up a message box
        // during that call; its text is checked below.
        Answered_boxes boxes;
        w.settings = record;
        w.main.Data_out_form();
        const int ok = w.main.Data_form_in_struct();
        Settings_struct expected = record;
        // Freq is not among the fields read back, and the record that comes out of the window has
        // 0 there whatever went in.
        expected.Freq = 0;
        // Null means that each field survives the trip. Otherwise the result is the first such
        // field in order, and the window must stumble over that same one.
        const Field_desc *first = first_field_not_shown_exactly(record);
        if (!first) {
            QCOMPARE(ok, 1);
            QVERIFY(w.settings == expected);
        } else if (ok == 0) { // refused, with the field's message
            QCOMPARE(first->kind, Field_kind::Number);
            // Exactly one message is expected: reading stops at the first refused field, even if
            // later ones are wrong too.
            QCOMPARE(boxes.texts(), QStringList{QString::fromUtf8(first->message)});
        } else { // or taken as another value
            // Time_out_interf = 255 is such a case: the window shows "12.0", which reads as
            // floor(2 * 12.0) = 24 and is stored as 23.
            QVERIFY(first->get(w.settings) != first->get(record));
        }
    }

    void spec_cases_of_the_shown_text()
    {
        Settings_struct r;
        r.Time_out_interf = 255;
        r.CAN_byte_offset = 12;
        r.Time_out_stop = 255;
        r.LED_Err = 0x3F06;
        r.CAN_speed = 7;
        QCOMPARE(shown_text(*find_field(u"Time_out_interf"), r), QStringLiteral("12.0"));
        QCOMPARE(shown_text(*find_field(u"CAN_byte_offset"), r), QStringLiteral("1"));
        // Stored 255 means 256 periods. The three digits fit the field, so the text is whole,
        // although 256 would be refused when typed.
        QCOMPARE(shown_text(*find_field(u"Time_out_stop"), r), QStringLiteral("256"));
        // Patterns are shown as eight upper-case hexadecimal digits, with zeros in front.
        QCOMPARE(shown_text(*find_field(u"LED_Err"), r), QStringLiteral("00003F06"));
        // No list item belongs to this value, so the text is empty.
        QCOMPARE(shown_text(*find_field(u"CAN_speed"), r), QString());
        // Several fields of this record cannot be shown exactly; the one reported is the first in
        // order.
        QCOMPARE(first_field_not_shown_exactly(r)->name, "Time_out_interf");
    }

    void typed_values_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        // A 32-bit pattern such as 0xFF000001 does not fit an int, and -1 must stay distinct from
        // every stored value, hence 64 bits.
        QTest::addColumn<qint64>("stored"); // -1: refused

        QTest::newRow("number as shown") << "Number_board" << "017" << qint64{17};
        QTest::newRow("number without its zeros") << "Number_board" << "17" << qint64{17};
        QTest::newRow("number blanks around") << "RS485_adres" << " 23 " << qint64{23};
        QTest::newRow("number out of range") << "Number_board" << "256" << qint64{-1};
        QTest::newRow("number zero refused") << "Number_board" << "0" << qint64{-1};
        QTest::newRow("number too long for the mask") << "Number_board" << "1000" << qint64{-1};
        QTest::newRow("number with a letter") << "Number_board" << "1a" << qint64{-1};
        QTest::newRow("number negative") << "RS485_adres" << "-5" << qint64{-1};
        QTest::newRow("address 248") << "RS485_adres" << "248" << qint64{-1};
        QTest::newRow("half seconds as shown") << "Time_out_interf" << "00.5" << qint64{0};
        QTest::newRow("half seconds short") << "Time_out_interf" << "0.5" << qint64{0};
        // floor(2 * 5) = 10 half-seconds, stored as 9.
        QTest::newRow("half seconds whole") << "Time_out_interf" << "5" << qint64{9};
        QTest::newRow("half seconds rounded down") << "Time_out_interf" << "0.7" << qint64{0};
        QTest::newRow("half seconds 99.5") << "Time_measur" << "99.5" << qint64{198};
        QTest::newRow("half seconds 0.4") << "Time_measur" << "0.4" << qint64{-1};
        QTest::newRow("half seconds two decimals") << "Time_measur" << "0.55" << qint64{-1};
        // A spreadsheet's two decimals: a second decimal of 0 changes nothing.
        QTest::newRow("half seconds 2.50") << "Time_out_interf" << "2.50" << qint64{4};
        // A decimal comma is accepted here, while parse_number by itself would stop at it and read
        // 2, which would be stored as 3.
        QTest::newRow("half seconds 2,50") << "Time_out_interf" << "2,50" << qint64{4};
        QTest::newRow("half seconds 2.500") << "Time_measur" << "2.500" << qint64{4};
        QTest::newRow("pause 7.670") << "Time_start" << "7.670" << qint64{255};
        // Only zeros at the end of the decimals may be dropped. Four digits are too many for this
        // field, even though 170 would be in range.
        QTest::newRow("whole zeros still count") << "Number_board" << "0170" << qint64{-1};
        QTest::newRow("half seconds two points") << "Time_measur" << "1.2.3" << qint64{-1};
        QTest::newRow("pause 7.67") << "Time_start" << "7.67" << qint64{255};
        QTest::newRow("pause 7.68") << "Time_start" << "7.68" << qint64{-1};
        // An empty text counts as zero, which the pause allows.
        QTest::newRow("pause blank") << "Time_start" << "" << qint64{0};
        QTest::newRow("stop periods") << "Time_out_stop" << "1" << qint64{0};
        QTest::newRow("CAN number") << "CAN_Number_modul" << "65535" << qint64{65535};
        QTest::newRow("CAN number too big") << "CAN_Number_modul" << "65536" << qint64{-1};
        QTest::newRow("byte offset 7") << "CAN_byte_offset" << "7" << qint64{-1};
        QTest::newRow("check 1") << "CAN_Enable" << "1" << qint64{1};
        QTest::newRow("check нет") << "CAN_Enable" << "нет" << qint64{0};
        QTest::newRow("check 2") << "CAN_Enable" << "2" << qint64{-1};
        // The text of an item is matched and its index stored, so 9600 becomes 1 and is not taken
        // as an index itself.
        QTest::newRow("list item") << "RS485_rate" << "9600" << qint64{1};
        QTest::newRow("list item, case aside") << "LED_bright" << "макс." << qint64{8};
        QTest::newRow("list index") << "CAN_Data_type" << "3" << qint64{3};
        // Indexes count from 0, and 3 is the last one this list has.
        QTest::newRow("list index beyond") << "CAN_Data_type" << "4" << qint64{-1};
        QTest::newRow("list unknown") << "RS485_rate" << "115200" << qint64{-1};
        // Either case of letter is accepted, but all eight digits are required, as the short
        // pattern below shows.
        QTest::newRow("pattern") << "LED_Start" << "ff000001" << qint64{0xFF000001};
        QTest::newRow("pattern short") << "LED_Start" << "FF00" << qint64{-1};
        QTest::newRow("pattern not hex") << "LED_Start" << "GG000000" << qint64{-1};
        // Freq can be shown but not set, whatever the value typed.
        QTest::newRow("frequency") << "Freq" << "100" << qint64{-1};
    }

    void typed_values()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        QString error;
        const std::optional<std::uint32_t> value = typed_value(*find_field(field), typed, error);
        QCOMPARE(value ? qint64(*value) : qint64{-1}, stored);
        // Value and message exclude each other: an accepted text must leave error empty and a
        // refused one must fill it, since the caller has nothing else to tell the user.
        QCOMPARE(error.isEmpty(), stored >= 0);
    }

    void refused_settings_name_the_field_and_leave_the_record()
    {
        Settings_struct r = sample_record();
        // An empty result means success; otherwise it is the message for the user.
        QVERIFY(apply_setting(r, QStringLiteral("Number_board=017")).isEmpty());
        QCOMPARE(r.Number_board, std::uint8_t{17});
        const QString bad = apply_setting(r, QStringLiteral("Number_board=300"));
        QVERIFY(bad.contains(QStringLiteral("Number_board")));
        QVERIFY(bad.contains(QStringLiteral("Неверное значение номера модуля (от 1 до 255).")));
        // Still 17 from the accepted setting above: a refused value must not reach the record, not
        // even cut down to a byte (300 would become 44).
        QCOMPARE(r.Number_board, std::uint8_t{17});
        QVERIFY(apply_setting(r, QStringLiteral("Nope=1")).contains(QStringLiteral("Nope")));
        // A second decimal that is not 0 is refused as such, not as a value
        // out of range.
        const QString decimals = apply_setting(r, QStringLiteral("Time_out_interf=2.55"));
        QVERIFY2(decimals.startsWith(QStringLiteral("--set Time_out_interf=2.55: Time_out_interf")), qPrintable(decimals));
        QVERIFY2(decimals.endsWith(QStringLiteral("»): после точки в этом поле знаков не больше 1 (от 0.5 до 99.9)")),
                 qPrintable(decimals));
        // Without an equals sign there is no value to apply, and that is refused rather than taken
        // as an empty text.
        QVERIFY(!apply_setting(r, QStringLiteral("Number_board")).isEmpty());
    }
};

// The window under test is made of widgets, so this program needs a full QApplication.
QTEST_MAIN(TestFieldTable)
#include "test_field_table.moc"
