// The record shown in the main window, the window read back into the record,
// and the form reset.
#include "support/answered_boxes.h"
#include "support/sample_record.h"
#include "support/window_contents.h"
#include "ui/main/Zr57.h"
#include "ui/platform/combo_box.h"
#include "ui/platform/mask_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <clocale>
#include <map>
#include <string>

namespace {

// Drives a real main window from a bare settings record and compares what goes in with what comes
// out. Window pairs the two: main is built on settings, so a test changes the record directly and
// calls Data_out_form to show it or Data_form_in_struct to read the controls back. The reading
// tests swap other_record() in between those two calls, so that a correct value can only come from
// the window. settings must stay declared before main, since members are built in that order and
// destroyed in reverse, and main refers to settings throughout its life.
struct Window {
    Settings_struct settings;
    TMain main{settings};
};

// Maps a field's name to a pointer to member, so that data rows can name a field as text and loops
// can visit the whole set. Byte and word fields need separate maps because their pointer types
// differ. set_field and get_field look here first.
const std::map<QString, std::uint8_t Settings_struct::*> byte_fields = {
    {"RS485_set_param", &Settings_struct::RS485_set_param}, {"Time_out_interf", &Settings_struct::Time_out_interf},
    {"Time_start", &Settings_struct::Time_start},           {"Enable_out_error", &Settings_struct::Enable_out_error},
    {"LED_bright", &Settings_struct::LED_bright},           {"RS485_adres", &Settings_struct::RS485_adres},
    {"RS485_rate", &Settings_struct::RS485_rate},           {"Number_board", &Settings_struct::Number_board},
    {"Enable_measur_freq", &Settings_struct::Enable_measur_freq},
    {"Front_activ", &Settings_struct::Front_activ},         {"Time_measur", &Settings_struct::Time_measur},
    {"Time_out_stop", &Settings_struct::Time_out_stop},     {"Format_out", &Settings_struct::Format_out},
    {"CAN_Enable", &Settings_struct::CAN_Enable},           {"CAN_speed", &Settings_struct::CAN_speed},
    {"CAN_Code_modul", &Settings_struct::CAN_Code_modul},   {"CAN_Data_code", &Settings_struct::CAN_Data_code},
    {"CAN_byte_offset", &Settings_struct::CAN_byte_offset}, {"CAN_Data_type", &Settings_struct::CAN_Data_type},
    {"CAN_Data_format", &Settings_struct::CAN_Data_format}};
// The 32-bit fields. A name must be in exactly one of the two maps: one found in both would be
// taken as a byte, and one found in neither makes at() throw.
const std::map<QString, std::uint32_t Settings_struct::*> word_fields = {
    {"LED_Start", &Settings_struct::LED_Start}, {"LED_Wait", &Settings_struct::LED_Wait},
    {"LED_Err", &Settings_struct::LED_Err},     {"LED_Stop", &Settings_struct::LED_Stop},
    {"Freq", &Settings_struct::Freq},           {"CAN_Number_modul", &Settings_struct::CAN_Number_modul}};

// Stores v in the field named by the text. A byte field keeps only the low eight bits, so rows for
// such fields must stay within 0 to 255; 256 would be stored as 0.
void set_field(Settings_struct &s, const QString &field, quint32 v)
{
    // The name alone selects the width. An unknown name falls through to word_fields.at, which
    // throws std::out_of_range, so a misspelt data row fails instead of testing nothing.
    if (byte_fields.contains(field))
        s.*byte_fields.at(field) = std::uint8_t(v);
    else
        s.*word_fields.at(field) = v;
}

// The counterpart of set_field: a byte is widened to quint32, so callers compare both widths in
// one type.
quint32 get_field(const Settings_struct &s, const QString &field)
{
    return byte_fields.contains(field) ? quint32(s.*byte_fields.at(field)) : s.*word_fields.at(field);
}

// Keys typed into the widget with the focus, letters of any alphabet
// included (QTest::keyClicks knows Latin ones only).
void type_text(QWidget *widget, const QString &text)
{
    // Sends each character as its own press and release, because the completion in an editable
    // list acts after every key and not on a finished text. An empty text sends nothing.
    for (const QChar c : text) {
        // Qt's key codes for printable ASCII equal the upper-case character code, so 'f' becomes
        // 0x46, Key_F. Other letters get Key_unknown, and the event's text alone carries the
        // character into the edit.
        const int key = c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        // sendEvent delivers the event before it returns, so the widget has handled one character
        // when the next is sent.
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Every field different from sample_record().
Settings_struct other_record()
{
    // These values serve as marks: after a read, a byte still at 99 or a word still at 0x5555 was
    // not stored. A change to sample_record() must keep clear of both values, or the two records
    // no longer differ in that field.
    Settings_struct r;
    for (const auto &[name, field] : byte_fields)
        r.*field = 99;
    // 0x5555 is 21845, which also fits the five digits of the CAN number and frequency fields.
    for (const auto &[name, field] : word_fields)
        r.*field = 0x5555;
    // A new record is returned on each call, so tests may call this again later to get the
    // untouched values for comparison.
    return r;
}

} // namespace

// Qt Test runs the private slots in order of declaration, and a slot named like another with
// "_data" added supplies the rows for it. The tests share no state: each builds its own Window, so
// one may be moved or run alone. A failed QCOMPARE or QVERIFY returns from the slot at once, which
// matters wherever something has to be restored afterwards.
class TestTransfers : public QObject {
    Q_OBJECT
private slots:
    // The window starts with exactly what a record of zeros shows.
    void zero_record_shows_start_contents()
    {
        // The record is not set here because its start value is the one under test.
        Window w;
        // The contents must be taken before the first Data_out_form; later they would hold what
        // that call wrote and the comparison would prove nothing.
        const auto start = window_contents(w.main);
        w.main.Data_out_form();
        QCOMPARE(changes(start, window_contents(w.main)), QStringList());
        // A zero is not always shown as zero. Time_out_interf and Time_measur show (value + 1) *
        // 0.5, so 0 gives 00.5, and Time_out_stop shows value + 1, so 0 gives 001. The list covers
        // a selection of the controls; the comparison with the start contents covers them all.
        const std::map<QString, QString> expected = {
            {"Edit_LED_Start", "00000000"},      {"MaskEdit_Time_start", "0.00"},
            {"MaskEdit_Time_out_interf", "00.5"}, {"MaskEdit_RS485_adres", "000"},
            {"MaskEdit_Number_board", "000"},     {"MaskEdit_Time_measur", "00.5"},
            {"MaskEdit_Time_out_stop", "001"},    {"Edit_LED_Stop", "00000000"},
            {"MaskEdit_Freq_out", "00000"},       {"MaskEdit_CAN_Code_modul", "000"},
            {"MaskEdit_CAN_Number_modul", "00000"}, {"MaskEdit_CAN_Data_code", "000"},
            {"MaskEdit_CAN_byte_offset", "0"},    {"MaskEdit_Version", "00.00"},
            {"ComboBox_LED_bright", "0"},         {"ComboBox_CAN_speed", "0"},
            {"CheckBox_CAN_Enable", "clear"},     {"Label_CAN2_0B", "hidden"}};
        // The control's name is put in front of both texts so that a failure tells which control
        // differs. at() throws if a listed control is not in the contents at all.
        const auto shown = window_contents(w.main);
        for (const auto &[name, text] : expected)
            QCOMPARE(name + ": " + shown.at(name), name + ": " + text);
    }

    void shown_values_data()
    {
        // Columns: the field to set, its value, the control expected to show it and the exact
        // text. shown_values fetches them by these names and types, so both sides must change
        // together.
        QTest::addColumn<QString>("field");
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");
        QTest::newRow("time-out 0") << "Time_out_interf" << 0u << "MaskEdit_Time_out_interf" << "00.5";
        // (198 + 1) * 0.5 = 99.5 is the largest time that fits two digits before the point.
        QTest::newRow("time-out 198") << "Time_out_interf" << 198u << "MaskEdit_Time_out_interf" << "99.5";
        // (199 + 1) * 0.5 = 100.0 needs three digits before the point, so the field shows 10.0.
        // The record still holds 199; only the display is cut.
        QTest::newRow("time-out 199 (100.0)") << "Time_out_interf" << 199u << "MaskEdit_Time_out_interf" << "10.0";
        // (255 + 1) * 0.5 = 128.0 appears as 12.0, not 12.8: the third digit is lost and does not
        // move behind the point.
        QTest::newRow("time-out 255 (128.0)") << "Time_out_interf" << 255u << "MaskEdit_Time_out_interf" << "12.0";
        QTest::newRow("period 198") << "Time_measur" << 198u << "MaskEdit_Time_measur" << "99.5";
        QTest::newRow("period 255 (128.0)") << "Time_measur" << 255u << "MaskEdit_Time_measur" << "12.0";
        QTest::newRow("pause 1") << "Time_start" << 1u << "MaskEdit_Time_start" << "0.03";
        // The pause counts steps of 0.03, without an offset: 255 * 0.03 = 7.65, so the whole byte
        // range fits this field.
        QTest::newRow("pause 255") << "Time_start" << 255u << "MaskEdit_Time_start" << "7.65";
        QTest::newRow("stop 0") << "Time_out_stop" << 0u << "MaskEdit_Time_out_stop" << "001";
        // 255 + 1 = 256 needs all three digits. The sum must be made in a type wider than a byte,
        // where it would wrap to 000.
        QTest::newRow("stop 255 (full width)") << "Time_out_stop" << 255u << "MaskEdit_Time_out_stop" << "256";
        QTest::newRow("address 7") << "RS485_adres" << 7u << "MaskEdit_RS485_adres" << "007";
        QTest::newRow("module 255") << "Number_board" << 255u << "MaskEdit_Number_board" << "255";
        // The field has a single digit, so 12 keeps only its first.
        QTest::newRow("offset 12 (cut)") << "CAN_byte_offset" << 12u << "MaskEdit_CAN_byte_offset" << "1";
        QTest::newRow("CAN number 65535") << "CAN_Number_modul" << 65535u << "MaskEdit_CAN_Number_modul" << "65535";
        QTest::newRow("CAN number 123456 (cut)")
            << "CAN_Number_modul" << 123456u << "MaskEdit_CAN_Number_modul" << "12345";
        QTest::newRow("frequency 1500") << "Freq" << 1500u << "MaskEdit_Freq_out" << "01500";
        // Patterns appear as eight hexadecimal digits in capitals, padded on the left with zeros.
        QTest::newRow("pattern 3F06") << "LED_Start" << 0x3F06u << "Edit_LED_Start" << "00003F06";
        QTest::newRow("pattern all") << "LED_Stop" << 0xFFFFFFFFu << "Edit_LED_Stop" << "FFFFFFFF";
        QTest::newRow("pattern capitals") << "LED_Wait" << 0xABCDEF01u << "Edit_LED_Wait" << "ABCDEF01";
        QTest::newRow("pattern err") << "LED_Err" << 0x01000000u << "Edit_LED_Err" << "01000000";
        // A value of 2 ticks the box just as 1 does, so a record from elsewhere need not hold
        // exactly 1.
        QTest::newRow("check box 2") << "CAN_Enable" << 2u << "CheckBox_CAN_Enable" << "ticked";
        QTest::newRow("check box 1") << "RS485_set_param" << 1u << "CheckBox_RS485_set_param" << "ticked";
        QTest::newRow("last item") << "LED_bright" << 8u << "ComboBox_LED_bright" << "8";
        QTest::newRow("CAN speed 6") << "CAN_speed" << 6u << "ComboBox_CAN_speed" << "6";
        // The list ends at index 6. A value past the end selects nothing, shown as -1, and is not
        // moved to the nearest item.
        QTest::newRow("CAN speed 7 (beyond)") << "CAN_speed" << 7u << "ComboBox_CAN_speed" << "-1";
        QTest::newRow("brightness 255 (beyond)") << "LED_bright" << 255u << "ComboBox_LED_bright" << "-1";
        QTest::newRow("edge 2 (beyond)") << "Front_activ" << 2u << "ComboBox_Front_activ" << "-1";
    }

    // One field set in an otherwise valid record changes its own control only.
    void shown_values()
    {
        QFETCH(QString, field);
        QFETCH(quint32, value);
        QFETCH(QString, control);
        QFETCH(QString, shown);
        Window w;
        // Starting from a record that fits the window keeps the other controls in an ordinary
        // state, so that a change in one of them can only come from the field set below.
        w.settings = sample_record();
        w.main.Data_out_form();
        const auto before = window_contents(w.main);
        set_field(w.settings, field, value);
        // A copy taken before showing, since w.settings is the object the window works on and
        // could be altered by the call.
        const Settings_struct record = w.settings;
        w.main.Data_out_form();
        const auto after = window_contents(w.main);
        QCOMPARE(after.at(control), shown);
        // Each control but the expected one must keep its earlier text, which catches a value
        // written into a neighbour's control.
        for (const auto &[name, text] : after)
            if (name != control)
                QCOMPARE(name + ": " + text, name + ": " + before.at(name));
        QVERIFY(w.settings == record); // showing changes nothing in the record
    }

    // Whole records as the window showed them when its rows were still
    // written out one by one, before it built them from the field table.
    void whole_records_data()
    {
        // Settings_struct can be a column only if it is known to Qt's meta-type system; the header
        // that declares it so must stay included.
        QTest::addColumn<Settings_struct>("record");
        QTest::addColumn<QStringList>("shown");
        struct Shown {
            const char *control, *sample, *beyond;
        };
        // The rows must follow the order in which window_contents lists the controls, because
        // whole_records compares two lists position by position. The order is by character code,
        // with capitals before small letters: MaskEdit_CAN_Number_modul comes before
        // MaskEdit_CAN_byte_offset. A new control needs a row at its sorted place.
        const Shown controls[] = {
            {"CheckBox_CAN_Enable", "ticked", "ticked"},      {"CheckBox_Enable_measur_freq", "ticked", "ticked"},
            {"CheckBox_Enable_out_error", "ticked", "ticked"}, {"CheckBox_RS485_set_param", "ticked", "ticked"},
            {"ComboBox_CAN_Data_format", "2", "3"},           {"ComboBox_CAN_Data_type", "3", "2"},
            {"ComboBox_CAN_speed", "6", "6"},                 {"ComboBox_Format_out", "1", "1"},
            {"ComboBox_Front_activ", "1", "1"},               {"ComboBox_LED_bright", "7", "-1"},
            {"ComboBox_RS485_rate", "2", "3"},                {"Edit_LED_Err", "00003F06", "0F1E2D3C"},
            {"Edit_LED_Start", "12345678", "12345678"},       {"Edit_LED_Stop", "FFFFFFFF", "A1B2C3D4"},
            {"Edit_LED_Wait", "9ABCDEF0", "9ABCDEF0"},        {"Label_CAN2_0B", "hidden", "hidden"},
            {"MaskEdit_CAN_Code_modul", "255", "033"},        {"MaskEdit_CAN_Data_code", "036", "036"},
            {"MaskEdit_CAN_Number_modul", "65535", "04660"},  {"MaskEdit_CAN_byte_offset", "6", "1"},
            {"MaskEdit_Freq_out", "00000", "01234"},          {"MaskEdit_Number_board", "019", "019"},
            {"MaskEdit_RS485_adres", "247", "017"},           {"MaskEdit_Time_measur", "99.5", "11.5"},
            {"MaskEdit_Time_out_interf", "07.0", "12.0"},     {"MaskEdit_Time_out_stop", "255", "024"},
            {"MaskEdit_Time_start", "6.00", "0.42"},          {"MaskEdit_Version", "00.00", "00.00"},
        };
        // The table is turned into two lists of "control=text", the form that whole_records builds
        // from the live window.
        QStringList sample, beyond;
        for (const Shown &c : controls) {
            sample << QStringLiteral("%1=%2").arg(QLatin1String(c.control), QLatin1String(c.sample));
            beyond << QStringLiteral("%1=%2").arg(QLatin1String(c.control), QLatin1String(c.beyond));
        }
        // The remaining fields come from varied_record() as they are; the four set here push
        // single controls past what they can show, or in the case of the check box past 1.
        Settings_struct beyond_record = varied_record();
        beyond_record.Time_out_interf = 255; // "128.0" shows as "12.0"
        beyond_record.CAN_byte_offset = 12;  // "12" shows as "1"
        // The list's last index is 8, so 9 is the first value without an item and the expected
        // text is -1.
        beyond_record.LED_bright = 9;        // no item
        beyond_record.CAN_Enable = 2;
        QTest::newRow("sample") << sample_record() << sample;
        QTest::newRow("beyond the window's ranges") << beyond_record << beyond;
    }

    void whole_records()
    {
        QFETCH(Settings_struct, record);
        QFETCH(QStringList, shown);
        Window w;
        w.settings = record;
        w.main.Data_out_form();
        QStringList contents;
        // The list holds every control, so a missing or additional one makes the lengths differ
        // and fails the test too.
        for (const auto &[name, text] : window_contents(w.main))
            contents << name + QLatin1Char('=') + text;
        QCOMPARE(contents, shown);
    }

    void version_and_warning_data()
    {
        // The version is a number in hundredths: 123 is shown as 01.23. The warning about CAN is
        // expected below 123, so 122 and 123 are tested as the two sides of that limit.
        QTest::addColumn<quint32>("version");
        QTest::addColumn<bool>("whole_form"); // Data_out_form, else out_data_version
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("warning");
        QTest::newRow("CAN supported, form") << 123u << true << "01.23" << false;
        QTest::newRow("CAN supported, version") << 123u << false << "01.23" << false;
        QTest::newRow("no CAN, form") << 122u << true << "01.22" << true;
        QTest::newRow("no CAN, version") << 122u << false << "01.22" << true;
        // 10000 would be 100.00, which does not fit the two digits before the point and shows as
        // 10.00. This row expects the warning although 10000 is above 123.
        QTest::newRow("100.00 cut, form") << 10000u << true << "10.00" << true;
        // Zero depends on the way taken: Data_out_form treats it as no version read yet and gives
        // no warning, while out_data_version takes it as a reported version below 123 and warns.
        QTest::newRow("none read yet, form") << 0u << true << "00.00" << false;
        QTest::newRow("reported 0, version") << 0u << false << "00.00" << true;
    }

    void version_and_warning()
    {
        QFETCH(quint32, version);
        QFETCH(bool, whole_form);
        QFETCH(QString, shown);
        QFETCH(bool, warning);
        // The label and the version text already hold the result of an earlier version when the
        // tested call is made, so the call must set them itself and may not rely on the start
        // state.
        for (const quint32 before : {0u, 2u}) { // warning hidden and shown before
            Window w;
            w.main.Version = before;
            w.main.out_data_version();
            w.main.Version = version;
            // Both calls have to give the same text for a version; the rows differ only in the
            // warning for zero.
            whole_form ? w.main.Data_out_form() : w.main.out_data_version();
            QCOMPARE(w.main.MaskEdit_Version->text(), shown);
            // isHidden reports the label's own state. isVisible would be false in any case here,
            // because the window itself is never shown.
            QCOMPARE(!w.main.Label_CAN2_0B->isHidden(), warning);
        }
    }

    // out_data_freq and out_data_version touch nothing but their own fields.
    void partial_updates()
    {
        Window w;
        w.settings = sample_record();
        w.main.Data_out_form();
        const auto before = window_contents(w.main);
        // Now nearly the whole record disagrees with the window, so an update that touched more
        // than its own field would appear in the list of changes.
        w.settings = other_record();
        // 70000 fills the five digits and is above 65535, so a value narrowed to 16 bits on its
        // way would show as 04464.
        w.settings.Freq = 70000;
        w.main.out_data_freq();
        QCOMPARE(changes(before, window_contents(w.main)), QStringList{"MaskEdit_Freq_out: 00000 -> 70000"});
        // Puts the frequency back to the text held in before, so that the next comparison lists
        // only what out_data_version did.
        w.main.MaskEdit_Freq_out->setText(QStringLiteral("00000"));
        // 4 is shown as 00.04 and lies below 123, so the version text and the warning change
        // together.
        w.main.Version = 4;
        w.main.out_data_version();
        QCOMPARE(changes(before, window_contents(w.main)),
                 (QStringList{"Label_CAN2_0B: hidden -> shown", "MaskEdit_Version: 00.00 -> 00.04"}));
    }

    // A window showing sample_record() with one field changed.
    void reading_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        // The column is a signed int because -1 marks a rejected entry; a stored value is compared
        // as quint32 once it is known to be 0 or more.
        QTest::addColumn<int>("stored"); // -1: rejected with `message`
        QTest::addColumn<QString>("message");
        const QString time_out = "Неверное значение времени ожидания информации с интерфейсов управления.";
        const QString pause = "Неверное значение длительности паузы после включения питания.";
        const QString address = "Неверное значение адреса ЖР57 для интерфейса RS485.";
        const QString module = "Неверное значение номера модуля.";
        const QString period = "Неверное значение времени измерения частоты.";
        const QString stop = "Неверное значение тайм-аута обнаружения останова.";
        const QString can_code = "Неверное значение кода передатчика на шине CAN.";
        const QString can_number = "Неверное значение номера передатчика на шине CAN.";
        const QString data_code = "Неверное значение кода данных CAN сообщения.";
        const QString offset = "Неверное значение смещения данных в CAN сообщении.";
        // Gives the columns in the order declared above. The message may be left out for an
        // accepted entry, where reading() checks that no box appears at all. The texts pass as
        // const char *, which QTestData turns into QString.
        auto row = [](const char *name, const char *control, const char *text, const char *field, int stored,
                      const QString &message = {}) {
            QTest::newRow(name) << control << text << field << stored << message;
        };
        // 0.5 is the smallest time, stored as 0, so 0.4 has no code and must be refused instead of
        // wrapping below zero.
        row("time-out 0.4", "MaskEdit_Time_out_interf", "00.4", "Time_out_interf", -1, time_out);
        row("time-out 0.5", "MaskEdit_Time_out_interf", "00.5", "Time_out_interf", 0);
        // Times between two steps are cut down: 0.7 * 2 - 1 = 0.4 is stored as 0, and 99.9 * 2 - 1
        // = 198.8 as 198.
        row("time-out 0.7", "MaskEdit_Time_out_interf", "00.7", "Time_out_interf", 0);
        row("time-out 99.9", "MaskEdit_Time_out_interf", "99.9", "Time_out_interf", 198);
        row("time-out blank", "MaskEdit_Time_out_interf", "  . ", "Time_out_interf", -1, time_out);
        // Blank means zero for the pause, the CAN code, the CAN number, the data code and the byte
        // offset, which may be zero. For the time-out, the address and the module number, a blank
        // is refused.
        row("pause blank", "MaskEdit_Time_start", " .  ", "Time_start", 0);
        // 0.05 / 0.03 = 1.67 is cut to 1. At the upper end 7.67 / 0.03 = 255.67 still gives 255,
        // while 7.68 / 0.03 = 256 no longer fits the byte.
        row("pause 0.05", "MaskEdit_Time_start", "0.05", "Time_start", 1);
        row("pause 7.67", "MaskEdit_Time_start", "7.67", "Time_start", 255);
        row("pause 7.68", "MaskEdit_Time_start", "7.68", "Time_start", -1, pause);
        row("address 1", "MaskEdit_RS485_adres", "  1", "RS485_adres", 1);
        // The largest address accepted is 247, so 248 is refused although it would fit the byte.
        row("address 247", "MaskEdit_RS485_adres", "247", "RS485_adres", 247);
        row("address 248", "MaskEdit_RS485_adres", "248", "RS485_adres", -1, address);
        row("address blank", "MaskEdit_RS485_adres", "   ", "RS485_adres", -1, address);
        row("module 255", "MaskEdit_Number_board", "255", "Number_board", 255);
        row("module 0", "MaskEdit_Number_board", "000", "Number_board", -1, module);
        row("module 256", "MaskEdit_Number_board", "256", "Number_board", -1, module);
        row("module blank", "MaskEdit_Number_board", "   ", "Number_board", -1, module);
        row("period 0.5", "MaskEdit_Time_measur", "00.5", "Time_measur", 0);
        row("period 0.4", "MaskEdit_Time_measur", "00.4", "Time_measur", -1, period);
        // The stored code is one less than the number shown, so 1 to 255 becomes 0 to 254.
        row("stop 1", "MaskEdit_Time_out_stop", "  1", "Time_out_stop", 0);
        // The position of a digit counts: a 1 in the first place with blanks behind it is read as
        // 100 and stored as 99, whereas two blanks and then 1 is read as 1.
        row("stop 1 filled on the right", "MaskEdit_Time_out_stop", "1", "Time_out_stop", 99);
        row("stop 255", "MaskEdit_Time_out_stop", "255", "Time_out_stop", 254);
        row("stop 0", "MaskEdit_Time_out_stop", "000", "Time_out_stop", -1, stop);
        row("stop 256", "MaskEdit_Time_out_stop", "256", "Time_out_stop", -1, stop);
        row("CAN code blank", "MaskEdit_CAN_Code_modul", "   ", "CAN_Code_modul", 0);
        row("CAN code 256", "MaskEdit_CAN_Code_modul", "256", "CAN_Code_modul", -1, can_code);
        row("CAN number blank", "MaskEdit_CAN_Number_modul", "     ", "CAN_Number_modul", 0);
        row("CAN number 65535", "MaskEdit_CAN_Number_modul", "65535", "CAN_Number_modul", 65535);
        row("CAN number 65536", "MaskEdit_CAN_Number_modul", "65536", "CAN_Number_modul", -1, can_number);
        row("data code blank", "MaskEdit_CAN_Data_code", "   ", "CAN_Data_code", 0);
        row("data code 999", "MaskEdit_CAN_Data_code", "999", "CAN_Data_code", -1, data_code);
        row("offset blank", "MaskEdit_CAN_byte_offset", " ", "CAN_byte_offset", 0);
        row("offset 6", "MaskEdit_CAN_byte_offset", "6", "CAN_byte_offset", 6);
        // The offset ends at 6, so the three remaining digits are each refused, though the mask
        // lets them in.
        row("offset 7", "MaskEdit_CAN_byte_offset", "7", "CAN_byte_offset", -1, offset);
        row("offset 8", "MaskEdit_CAN_byte_offset", "8", "CAN_byte_offset", -1, offset);
        row("offset 9", "MaskEdit_CAN_byte_offset", "9", "CAN_byte_offset", -1, offset);
    }

    void reading()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(int, stored);
        QFETCH(QString, message);
        Window w;
        w.settings = sample_record();
        w.main.Data_out_form();
        // Finds the edit by its object name, so the names in the data rows have to match those the
        // window gives its controls. The check that follows stops the test before a null pointer
        // is used.
        auto *edit = w.main.findChild<MaskEdit *>(control);
        QVERIFY(edit);
        edit->setText(text);
        // The record is replaced only after the window has been filled. Without this the old value
        // could pass for one that had been read.
        w.settings = other_record();
        // Must exist before the read, since it answers and records the message boxes raised during
        // its life. It is given the window so that the focus at the moment of each box is recorded
        // for the check below.
        const Answered_boxes boxes(BoxAnswer::Ok, &w.main);

        const int result = w.main.Data_form_in_struct();

        // An accepted entry returns 1 without a box; a refused one returns 0 with exactly one box
        // and leaves the field alone.
        if (stored >= 0) {
            QCOMPARE(result, 1);
            // QCOMPARE wants both sides of one type, hence the casts of the expected count here
            // and of the edit pointer below.
            QCOMPARE(boxes.boxes.size(), std::size_t(0));
            QCOMPARE(get_field(w.settings, field), quint32(stored));
        } else {
            QCOMPARE(result, 0);
            QCOMPARE(boxes.boxes.size(), std::size_t(1));
            QCOMPARE(boxes.boxes[0].text, message);
            QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Ошибка настроек!"));
            QVERIFY(boxes.boxes[0].buttons == BoxButtons::Ok);
            QCOMPARE(boxes.focus[0], static_cast<QWidget *>(edit)); // focused before the box
            // The field must still hold its mark from other_record(), so a refused entry was
            // neither stored nor set to zero.
            QCOMPARE(get_field(w.settings, field), get_field(other_record(), field));
        }
    }

    // Typing digits over the mask's blanks, as the keyboard does.
    void reading_typed_digits()
    {
        Window w;
        w.settings = sample_record();
        w.main.Data_out_form();
        w.main.MaskEdit_Time_start->setCursorPosition(0);
        // Each digit replaces the one under the cursor, and the cursor passes over the point: from
        // position 0 the three digits give 7.68.
        for (const char digit : {'7', '6', '8'}) // the point stands fixed
            w.main.MaskEdit_Time_start->typeDigit(QLatin1Char(digit));
        QCOMPARE(w.main.MaskEdit_Time_start->text(), QStringLiteral("7.68"));
        {
            // The inner block ends the life of the recorder, so it covers only the refused read
            // and not the one that follows.
            const Answered_boxes boxes;
            QCOMPARE(w.main.Data_form_in_struct(), 0);
            QCOMPARE(boxes.boxes.size(), std::size_t(1));
        }
        // Position 3 is the last digit, since the point takes position 1. Writing 7 there gives
        // 7.67, the largest pause with 255 as its code.
        w.main.MaskEdit_Time_start->setCursorPosition(3);
        w.main.MaskEdit_Time_start->typeDigit(QLatin1Char('7'));
        QCOMPARE(w.main.Data_form_in_struct(), 1);
        QCOMPARE(w.settings.Time_start, std::uint8_t(255));
    }

    // Every field read back as shown; Freq cleared; pattern codes untouched.
    void reading_whole_window()
    {
        Window w;
        w.settings = sample_record();
        w.main.Data_out_form();
        w.settings = other_record();
        QCOMPARE(w.main.Data_form_in_struct(), 1);
        Settings_struct expected = sample_record();
        // The four patterns are not taken from the window by Data_form_in_struct, so they keep the
        // values of the record that was in place when it was called.
        for (auto code : {&Settings_struct::LED_Start, &Settings_struct::LED_Wait, &Settings_struct::LED_Err,
                          &Settings_struct::LED_Stop})
            expected.*code = other_record().*code;
        // A successful read sets Freq to zero whatever the record held; here it was 0x5555 just
        // before.
        expected.Freq = 0;
        QVERIFY(w.settings == expected);
    }

    // Only the first invalid field is reported; the steps before it are
    // stored, the failing one and all after it keep their values.
    void first_invalid_field_only()
    {
        Window w;
        w.settings = sample_record();
        w.main.Data_out_form();
        // Two entries are made invalid at once. The module number is read before the data code, so
        // only its message may appear.
        w.main.MaskEdit_Number_board->setText(QStringLiteral("000"));
        w.main.MaskEdit_CAN_Data_code->setText(QStringLiteral("999"));
        w.settings = other_record();
        const Answered_boxes boxes(BoxAnswer::Ok, &w.main);
        QCOMPARE(w.main.Data_form_in_struct(), 0);
        QCOMPARE(boxes.boxes.size(), std::size_t(1));
        QCOMPARE(boxes.boxes[0].text, QStringLiteral("Неверное значение номера модуля."));
        QCOMPARE(boxes.focus[0], static_cast<QWidget *>(w.main.MaskEdit_Number_board));
        // focusWidget gives the window's own focus child, which is set even while the window is
        // not shown or active.
        QCOMPARE(w.main.focusWidget(), static_cast<QWidget *>(w.main.MaskEdit_Number_board));

        // The byte fields that are read before the module number. A change in the reading order
        // has to be followed here.
        const QStringList stored = {"RS485_set_param", "Time_out_interf", "Time_start", "Enable_out_error",
                                    "LED_bright",      "RS485_adres",     "RS485_rate"};
        for (const auto &[name, field] : byte_fields) {
            // The record returned by value is bound to a const reference, which keeps it alive
            // until the end of this pass of the loop.
            const Settings_struct &from = stored.contains(name) ? sample_record() : other_record();
            QCOMPARE(name + ": " + QString::number(w.settings.*field), name + ": " + QString::number(from.*field));
        }
        // No word field is stored before the module number, and Freq keeps its 0x5555 too, so it
        // is not cleared until that step has passed.
        for (const auto &[name, field] : word_fields)
            QCOMPARE(w.settings.*field, other_record().*field);
    }

    // A combo box without a selected item, whether from an index beyond its
    // list or from a text the user typed, reads as 255.
    void combo_box_without_item()
    {
        Window w;
        w.settings = sample_record();
        // One past the last index, so showing the record leaves the list without a selected item.
        w.settings.CAN_speed = 7;
        w.main.Data_out_form();
        // A text that matches no item, as if the user had typed it, ends in the same state by the
        // other road.
        w.main.ComboBox_Front_activ->setEditText(QStringLiteral("Боковой"));
        QCOMPARE(w.main.Data_form_in_struct(), 1);
        // The missing item's index -1 becomes 255 in a byte. The read still succeeds: a list
        // without a selection is not reported as invalid.
        QCOMPARE(w.settings.CAN_speed, std::uint8_t(255));
        QCOMPARE(w.settings.Front_activ, std::uint8_t(255));
        // A list with a valid selection, read in the same call, keeps its index.
        QCOMPARE(w.settings.LED_bright, std::uint8_t(7));
        w.main.Data_out_form(); // 255 shows as no item again
        QCOMPARE(w.main.ComboBox_CAN_speed->ItemIndex(), -1);
        QCOMPARE(w.main.ComboBox_Front_activ->ItemIndex(), -1);
    }

    // Typing into a list: Qt completes a typed prefix to an item's text but
    // selects the item only once the editing ends. What the box shows is
    // what is read, at once and after the focus has left the box: the item
    // whose text it shows, 255 for a text of the user's own.
    void typed_list_text_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        // The texts hold Cyrillic letters, so they are read as UTF-8; QLatin1String is enough for
        // the control names. The row's name joins the box and the typed text to tell the rows
        // apart.
        auto row = [](const char *box, const char *field, const char *typed, const char *shown, int stored) {
            QTest::newRow(QString::fromUtf8("%1 %2").arg(QLatin1String(box), QString::fromUtf8(typed)).toUtf8())
                << box << field << QString::fromUtf8(typed) << QString::fromUtf8(shown) << stored;
        };
        // A single 9 is completed to 9600, the item at index 1, which must be stored although the
        // user typed only its first digit.
        row("ComboBox_RS485_rate", "RS485_rate", "9", "9600", 1);
        row("ComboBox_RS485_rate", "RS485_rate", "19", "19200", 2);
        row("ComboBox_RS485_rate", "RS485_rate", "4800", "4800", 0);
        row("ComboBox_RS485_rate", "RS485_rate", "5000", "5000", 255);
        // Begins with an item's text but goes on past it, so it matches no item and is stored as
        // 255.
        row("ComboBox_RS485_rate", "RS485_rate", "96001", "96001", 255);
        row("ComboBox_LED_bright", "LED_bright", "Ма", "Макс.", 8);
        // The match ignores case, but the typed letter stays as typed. Reading must therefore find
        // the item without regard to case as well.
        row("ComboBox_LED_bright", "LED_bright", "м", "мин.", 0); // completed in the typed case
        row("ComboBox_LED_bright", "LED_bright", "1", "1", 1);
        row("ComboBox_Front_activ", "Front_activ", "П", "Передний", 0);
        row("ComboBox_Format_out", "Format_out", "т", "тОб/мин", 1);
        row("ComboBox_CAN_speed", "CAN_speed", "4", "40", 6);
        // Two items begin with this letter and the completion takes the first of them; the next
        // row types on as far as the digit that tells them apart.
        row("ComboBox_CAN_Data_type", "CAN_Data_type", "f", "float 3 байта", 2);
        row("ComboBox_CAN_Data_type", "CAN_Data_type", "float 4", "float 4 байта", 3);
        row("ComboBox_CAN_Data_format", "CAN_Data_format", "#.", "#.###", 3);
        // Nothing is typed after the box has been cleared, so it stays empty and has no item.
        row("ComboBox_CAN_Data_format", "CAN_Data_format", "", "", 255);
    }

    void typed_list_text()
    {
        QFETCH(QString, box);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        Window w;
        w.settings = sample_record();
        w.main.Data_out_form();
        w.main.show();
        // Focus and key handling need an active window, so the test waits for it before it moves
        // the focus.
        QVERIFY(QTest::qWaitForWindowActive(&w.main));
        auto *list = w.main.findChild<ComboBox *>(box);
        QVERIFY(list);
        list->setFocus();
        // The old text is removed first, otherwise the typed letters would join it and no
        // completion of the prefix could be seen.
        list->lineEdit()->selectAll();
        list->lineEdit()->del();
        type_text(list->lineEdit(), typed);
        QCOMPARE(list->currentText(), shown);

        // Read while the focus is still in the box, before the end of editing has selected an
        // item.
        QCOMPARE(w.main.Data_form_in_struct(), 1);
        QCOMPARE(get_field(w.settings, field), quint32(stored));

        // The focus leaves: the box selects what it shows, the same item.
        w.main.MaskEdit_RS485_adres->setFocus();
        // A focus change may arrive late, so the condition is tried repeatedly until it holds or
        // the time runs out.
        QTRY_VERIFY(!list->hasFocus());
        // Case is ignored because the box may take over the item's own spelling when it selects
        // it, as with the text completed in small letters.
        QCOMPARE(list->currentText().toLower(), shown.toLower());
        // Resets the marks, so the second read has to store the value again and cannot pass on the
        // result of the first.
        w.settings = other_record();
        QCOMPARE(w.main.Data_form_in_struct(), 1);
        QCOMPARE(get_field(w.settings, field), quint32(stored));
    }

    // The user's road: a prefix typed into the RS-485 rate and Ctrl+S with
    // the focus still in the box saves the rate the box shows.
    void typed_rate_saved_by_shortcut()
    {
        Window w;
        w.settings = sample_record();
        w.main.Data_out_form();
        w.main.show();
        QVERIFY(QTest::qWaitForWindowActive(&w.main));
        QLineEdit *text = w.main.ComboBox_RS485_rate->lineEdit();
        w.main.ComboBox_RS485_rate->setFocus();
        text->selectAll();
        // The key replaces the selected text and the completion adds the rest, giving 9600.
        QTest::keyClick(text, Qt::Key_9);
        QCOMPARE(w.main.ComboBox_RS485_rate->currentText(), QStringLiteral("9600"));
        const Answered_boxes boxes;
        // Stands ready before the shortcut is sent, since a real file dialog would wait for a user
        // and block the test.
        const Answered_dialogs cancelled{QString()};
        QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier);
        // The save dialog was reached, so the window had been read without an error by then.
        QCOMPARE(cancelled.shown, std::vector<QString>{QStringLiteral("SaveDialog1")});
        QVERIFY(boxes.boxes.empty());
        // The rate in sample_record() is 2, so the 1 shows that the box was read during the save.
        QCOMPARE(w.settings.RS485_rate, std::uint8_t(1));
        // The focus never left the list, which proves that the value did not depend on the end of
        // editing.
        QVERIFY(text->hasFocus());
    }

    // A record from a file or a module may hold values that the masks cannot
    // show: the field shows them cut, and reading the window back reports the
    // field, as for an invalid entry, instead of storing the cut value.
    // Values that fit are read back exactly.
    void values_beyond_the_masks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message"); // empty: read back exactly
        const QString time_out = "Неверное значение времени ожидания информации с интерфейсов управления.";
        const QString period = "Неверное значение времени измерения частоты.";
        const QString stop = "Неверное значение тайм-аута обнаружения останова.";
        const QString offset = "Неверное значение смещения данных в CAN сообщении.";
        const QString can_number = "Неверное значение номера передатчика на шине CAN.";
        // A row without a message expects the value to return exactly; one with a message expects
        // a refusal with that text.
        auto row = [](const char *name, const char *field, quint32 value, const char *control, const char *shown,
                      const QString &message = {}) {
            QTest::newRow(name) << field << value << control << shown << message;
        };
        // The cut text 12.0 is itself a valid entry and would be stored as 12.0 * 2 - 1 = 23. The
        // read must therefore know that the field shows less than the record holds.
        row("time-out 255 (128.0)", "Time_out_interf", 255, "MaskEdit_Time_out_interf", "12.0", time_out);
        row("time-out 199 (100.0)", "Time_out_interf", 199, "MaskEdit_Time_out_interf", "10.0", time_out);
        row("time-out 198 fits", "Time_out_interf", 198, "MaskEdit_Time_out_interf", "99.5");
        row("time-out 0 fits", "Time_out_interf", 0, "MaskEdit_Time_out_interf", "00.5");
        row("period 255 (128.0)", "Time_measur", 255, "MaskEdit_Time_measur", "12.0", period);
        row("period 199 (100.0)", "Time_measur", 199, "MaskEdit_Time_measur", "10.0", period);
        row("period 198 fits", "Time_measur", 198, "MaskEdit_Time_measur", "99.5");
        // Here too the single digit left over is a valid offset, so a range check on the text
        // would let 1 replace 12.
        row("offset 12", "CAN_byte_offset", 12, "MaskEdit_CAN_byte_offset", "1", offset);
        row("offset 10", "CAN_byte_offset", 10, "MaskEdit_CAN_byte_offset", "1", offset);
        row("offset 6 fits", "CAN_byte_offset", 6, "MaskEdit_CAN_byte_offset", "6");
        row("offset 0 fits", "CAN_byte_offset", 0, "MaskEdit_CAN_byte_offset", "0");
        // This value is shown whole, and it is the ordinary limit of 255 that refuses the 256.
        row("stop 255 (256), rejected as before", "Time_out_stop", 255, "MaskEdit_Time_out_stop", "256", stop);
        row("stop 254 fits", "Time_out_stop", 254, "MaskEdit_Time_out_stop", "255");
        row("pause 255 fits", "Time_start", 255, "MaskEdit_Time_start", "7.65");
        // The first five digits, 12345, lie within the accepted range, so once more the text alone
        // does not give the error away.
        row("CAN number 123456", "CAN_Number_modul", 123456, "MaskEdit_CAN_Number_modul", "12345", can_number);
        row("CAN number 65535 fits", "CAN_Number_modul", 65535, "MaskEdit_CAN_Number_modul", "65535");
    }

    void values_beyond_the_masks()
    {
        QFETCH(QString, field);
        QFETCH(quint32, value);
        QFETCH(QString, control);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        Window w;
        w.settings = sample_record();
        // Only this one field may lie outside what the window can show, so a refusal points to it.
        set_field(w.settings, field, value);
        w.main.Data_out_form();
        auto *edit = w.main.findChild<MaskEdit *>(control);
        QVERIFY(edit);
        QCOMPARE(edit->text(), shown);
        // The record is left in place here, unlike in reading(), because the question is whether
        // showing and reading together preserve it.
        const Settings_struct shown_record = w.settings;
        const Answered_boxes boxes(BoxAnswer::Ok, &w.main);

        const int result = w.main.Data_form_in_struct();

        if (message.isEmpty()) {
            QCOMPARE(result, 1);
            QVERIFY(boxes.boxes.empty());
            Settings_struct expected = shown_record;
            // Freq is the one field that a successful read changes on purpose.
            expected.Freq = 0;
            QVERIFY(w.settings == expected);
            return;
        }
        QCOMPARE(result, 0);
        QCOMPARE(boxes.texts(), QStringList{message});
        QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Ошибка настроек!"));
        QCOMPARE(boxes.focus[0], static_cast<QWidget *>(edit));
        QCOMPARE(get_field(w.settings, field), value); // not the cut value
        QCOMPARE(edit->text(), shown);                  // the window unchanged
    }

    // A field showing a cut value is read once the user has edited it, even
    // when the edit leaves the same text; a record that fits, shown anew,
    // reads at once.
    void cut_value_read_once_edited()
    {
        // Two cut values at once show that each field is released by its own edit: the first read
        // stops at the time-out, the second at the byte offset, and the third succeeds.
        Window w;
        w.settings = sample_record();
        w.settings.Time_out_interf = 255;
        w.settings.CAN_byte_offset = 12;
        w.main.Data_out_form();
        w.main.show();
        QVERIFY(QTest::qWaitForWindowActive(&w.main));
        const Answered_boxes boxes(BoxAnswer::Ok, &w.main);

        QCOMPARE(w.main.Data_form_in_struct(), 0);
        QTRY_VERIFY(w.main.MaskEdit_Time_out_interf->hasFocus());
        QTest::keyClick(w.main.MaskEdit_Time_out_interf, Qt::Key_Home);
        // Replaces the first digit of 12.0, giving 02.0, which is stored as 2.0 * 2 - 1 = 3.
        QTest::keyClick(w.main.MaskEdit_Time_out_interf, Qt::Key_0);
        QCOMPARE(w.main.MaskEdit_Time_out_interf->text(), QStringLiteral("02.0"));

        QCOMPARE(w.main.Data_form_in_struct(), 0); // now the byte offset
        QTRY_VERIFY(w.main.MaskEdit_CAN_byte_offset->hasFocus());
        QTest::keyClick(w.main.MaskEdit_CAN_byte_offset, Qt::Key_Home);
        // Types the digit already shown. The text stays 1, but the key counts as the user's
        // confirmation, so comparing texts would not be enough to detect the edit.
        QTest::keyClick(w.main.MaskEdit_CAN_byte_offset, Qt::Key_1);
        QCOMPARE(w.main.MaskEdit_CAN_byte_offset->text(), QStringLiteral("1"));

        QCOMPARE(w.main.Data_form_in_struct(), 1);
        // Just two messages in this order, so the third read raised no box.
        QCOMPARE(boxes.texts(), (QStringList{"Неверное значение времени ожидания информации с интерфейсов управления.",
                                             "Неверное значение смещения данных в CAN сообщении."}));
        QCOMPARE(w.settings.Time_out_interf, std::uint8_t(3));
        QCOMPARE(w.settings.CAN_byte_offset, std::uint8_t(1));

        // The other direction: a cut value is refused, and showing a record that fits clears that
        // state without an edit by the user.
        w.settings.Time_measur = 255;
        w.main.Data_out_form();
        QCOMPARE(w.main.Data_form_in_struct(), 0);
        w.settings.Time_measur = 198;
        w.main.Data_out_form();
        QCOMPARE(w.main.Data_form_in_struct(), 1);
        QCOMPARE(w.settings.Time_measur, std::uint8_t(198));
    }

    void form_reset_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }

    void form_reset()
    {
        QFETCH(bool, yes);
        Window w;
        // Taken from the untouched window, as the state that a reset has to bring back.
        const auto start = window_contents(w.main);
        w.settings = sample_record();
        // Version is kept in the window and not in the record, so the reset must leave it and its
        // warning alone.
        w.main.Version = 122; // firmware without CAN
        w.main.Data_out_form();
        const auto before = window_contents(w.main);
        const Answered_boxes boxes(yes ? BoxAnswer::Yes : BoxAnswer::No);

        // The question is asked within this call, and the answer chosen above decides whether
        // anything changes.
        w.main.N4Click();

        QCOMPARE(boxes.boxes.size(), std::size_t(1));
        QCOMPARE(boxes.boxes[0].text, QStringLiteral("Выполнить сброс формы?"));
        QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Внимание!"));
        QVERIFY(boxes.boxes[0].buttons == BoxButtons::YesNo);
        // After No, both the record and the window must be exactly as before.
        if (!yes) {
            QVERIFY(w.settings == sample_record());
            QCOMPARE(changes(before, window_contents(w.main)), QStringList());
            return;
        }
        // The record goes back to its start value, and the comparison below shows that the window
        // was refreshed with it.
        QVERIFY(w.settings == Settings_struct{});
        QCOMPARE(w.main.Version, 122u);
        // the start contents, except the version and its warning
        QCOMPARE(changes(start, window_contents(w.main)),
                 (QStringList{"Label_CAN2_0B: hidden -> shown", "MaskEdit_Version: 00.00 -> 01.22"}));
        // the reset record cannot be read back: address 000
        const Answered_boxes errors;
        // The time-out 00.5 and the pause 0.00 that come before it are valid, so the address is
        // the first entry refused. The new recorder collects this message apart from the reset
        // question.
        QCOMPARE(w.main.Data_form_in_struct(), 0);
        QCOMPARE(errors.boxes.at(0).text, QStringLiteral("Неверное значение адреса ЖР57 для интерфейса RS485."));
    }

    // A Russian locale in force changes nothing: "." stays the decimal point
    // both ways.
    void russian_locale_round_trip()
    {
        // setlocale with a null pointer only asks for the current locale. The result is copied
        // because a later call may overwrite the text it points to.
        const std::string saved = std::setlocale(LC_ALL, nullptr);
        // Returns null and changes nothing if the locale is not installed, so the test can be
        // skipped without restoring anything.
        if (!std::setlocale(LC_ALL, "ru_RU.UTF-8"))
            QSKIP("locale ru_RU.UTF-8 is not installed (localedef -i ru_RU -f UTF-8 ru_RU.UTF-8)");
        Window w;
        w.settings = sample_record();
        w.main.Version = 123;
        w.main.Data_out_form();
        // The texts are only gathered while the locale is in force. A failed QCOMPARE would return
        // at once and leave the Russian locale to the tests that follow.
        const QString time_out = w.main.MaskEdit_Time_out_interf->text();
        const QString pause = w.main.MaskEdit_Time_start->text();
        const QString version = w.main.MaskEdit_Version->text();
        // A text set by hand checks the reading on its own: if the point were not understood, 00.5
        // would be read as 0 and refused.
        w.main.MaskEdit_Time_measur->setText(QStringLiteral("00.5"));
        w.settings = other_record();
        const int result = w.main.Data_form_in_struct();
        // Restored before the first comparison, for whatever way the test may end.
        std::setlocale(LC_ALL, saved.c_str());

        QCOMPARE(time_out, QStringLiteral("07.0"));
        QCOMPARE(pause, QStringLiteral("6.00"));
        QCOMPARE(version, QStringLiteral("01.23"));
        QCOMPARE(result, 1);
        // 7.0 * 2 - 1 = 13 and 6.00 / 0.03 = 200, the values of sample_record(), so both
        // directions kept the digits behind the point.
        QCOMPARE(w.settings.Time_out_interf, std::uint8_t(13));
        QCOMPARE(w.settings.Time_start, std::uint8_t(200));
        QCOMPARE(w.settings.Time_measur, std::uint8_t(0));
    }
};

// Supplies main() with the QApplication that widgets need and runs the slots of the class. The
// .moc file is included after it because a Q_OBJECT class declared in a .cpp file needs its
// generated code in the same translation unit.
QTEST_MAIN(TestTransfers)
#include "test_transfers.moc"
