// The pattern editor "Вид индикатора" with the main window that opens it.
#include "settings/pattern_code.h"
#include "ui/main/Zr57.h"
#include "ui/pattern/led_setup_for_zr57.h"
#include "ui/pattern/segment_keys.h"
#include "ui/pattern/segment_layout.h"
#include "ui/platform/picture.h"
#include "ui/platform/upper_edit.h"
#include "ui/platform/window_lifetime.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

// The order of members matters: the settings come first because the main window is built on them,
// and members are destroyed in reverse, so the editor goes before the main window and the record
// goes last. The tests write into settings directly and read back there what the main window has
// stored.
struct Windows {
    Settings_struct settings;
    TMain main{settings};
    TForm1 form;
    Windows() { main.set_pattern_editor(form); }
};

// Indexed by the same 0 to 3 as record_field, setup_button and main_field, so a change of order
// here must be made in those too. The text is not Latin, hence fromUtf8 where it is compared.
const char *const kTitles[4] = {
    "Настройка состояния индикатора после включения питания",
    "Настройка состояния индикатора при ожидании данных с интерф. связи после вкл. питания",
    "Настройка состояния индикатора при длительном отсутствии данных с интерф. связи",
    "Настройка состояния индикатора при останове в режиме измерения частоты",
};

// Upper case, so that a code with letters compares equal to what the fields show: 0xA5C3003F is
// expected as "A5C3003F".
QString code_text(std::uint32_t code)
{
    return QString::fromStdString(pattern_code_text(code)).toUpper();
}

} // namespace

// Qt Test runs init and cleanup around each data row, so a row starts with new windows and a new
// record and can't lean on the row before. A slot named with _data fills the table for the slot of
// the same name without it. The helpers above the slots are not slots, so they aren't run as
// tests.
class TestPatternEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;

    // The four patterns of the record, their "Настроить" buttons and fields.
    std::uint32_t &record_field(int select)
    {
        // The result is a reference into the record, so callers use it both to set a pattern
        // before opening and to read it after. The index isn't checked; 0 to 3 are the valid
        // values.
        std::uint32_t *fields[] = {&w->settings.LED_Start, &w->settings.LED_Wait, &w->settings.LED_Err,
                                   &w->settings.LED_Stop};
        return *fields[select];
    }
    QPushButton *setup_button(int select)
    {
        QPushButton *buttons[] = {w->main.Button_Set_LED_Start, w->main.Button_Set_LED_Wait,
                                  w->main.Button__Set_LED_Err, w->main.Button__Set_LED_Stop};
        return buttons[select];
    }
    UpperEdit *main_field(int select)
    {
        UpperEdit *fields[] = {w->main.Edit_LED_Start, w->main.Edit_LED_Wait, w->main.Edit_LED_Err,
                               w->main.Edit_LED_Stop};
        return fields[select];
    }

    // Opens the editor the way a user does, through the main window's button, so the main window
    // fills in the code and the title. The main window need not be shown for this, but it must be
    // enabled, as click() does nothing on a disabled button. Waiting for exposure matters because
    // the mouse clicks that follow go to the native window.
    bool open(int select = 0)
    {
        setup_button(select)->click();
        return QTest::qWaitForWindowExposed(&w->form);
    }

    // A real mouse click at a point of the editor window, delivered by Qt to
    // whichever picture lies on top there.
    void click_at(QPointF point)
    {
        // The editor must have been opened before: windowHandle() is null until the native window
        // has been created.
        QTest::mouseClick(w->form.windowHandle(), Qt::LeftButton, {}, point.toPoint());
    }
    void click_segment(int n, int k)
    {
        // Aims at the middle of the segment's rectangle. One at 32, 40 that is 88 wide and 16 high
        // gives the point (76, 48), well away from the corners where neighbouring segments
        // overlap.
        const SegmentRect r = segment_rect(n, k);
        click_at(QPointF(r.left + r.width / 2.0, r.top + r.height / 2.0));
    }

    void type(const QString &text)
    {
        // Selecting first makes the first key replace the old text. Without it the field, already
        // holding eight characters, would take no more.
        w->form.Edit1->selectAll();
        QTest::keyClicks(w->form.Edit1, text);
    }

    // The code that the lit pictures show.
    std::uint32_t lit_code() const
    {
        // Rebuilds the code from the pictures alone, without looking at Led_code, so that
        // comparing the two shows whether the drawing follows the code. isVisibleTo asks whether a
        // picture would show if the form did, so the answer holds after the editor has closed as
        // well.
        std::uint32_t code = 0;
        for (int n = 1; n <= 4; ++n)
            for (int k = 0; k < 8; ++k) {
                // Digits count from 1 and segments from 0, while both arrays count from 0.
                const auto d = static_cast<std::size_t>(n - 1), s = static_cast<std::size_t>(k);
                if (w->form.Image_D[d][s]->isVisibleTo(&w->form))
                    code |= segment_mask(n, k);
                // The value returned here is not the expected code of any row or test, so a hidden
                // unlit picture makes the comparison fail.
                if (!w->form.unlit[d][s]->isVisibleTo(&w->form))
                    return 0xDEADBEEF; // an unlit picture is never hidden
            }
        return code;
    }

private slots:
    void init()
    {
        // Assigning here would build the new pair before deleting an old one; since cleanup has
        // already emptied w, two sets of windows don't live at once.
        w = std::make_unique<Windows>();
    }

    void cleanup()
    {
        w.reset();
    }

    // Steps: "open", "click <n> <k>", "type <text>", "update", "ok",
    // "cancel", "close" (the platform's own close).
    void editing_data()
    {
        // The type of each column has to match the type in QFETCH exactly, and the values in a row
        // follow the order of these calls.
        QTest::addColumn<quint32>("initial"); // the power-on pattern of the record
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown"); // Edit1 afterwards
        QTest::addColumn<quint32>("lit");   // segments lit afterwards
        QTest::addColumn<quint32>("stored"); // the record afterwards, also shown by the main window

        auto row = [](const char *name, quint32 initial, const QStringList &steps, const char *shown, quint32 lit,
                      quint32 stored) {
            QTest::newRow(name) << initial << steps << QString::fromLatin1(shown) << lit << stored;
        };
        row("zero shows all unlit", 0, {"open"}, "00000000", 0, 0);
        row("all ones show all lit", 0xFFFFFFFF, {"open"}, "FFFFFFFF", 0xFFFFFFFF, 0xFFFFFFFF);
        // Digit 1 is the highest byte of the code and its top segment is bit 0 of that byte, hence
        // 01000000. The point of digit 4, bit 7 of the lowest byte, gives 00000080 below.
        row("top of digit 1", 0, {"open", "click 1 0"}, "01000000", 0x01000000, 0);
        row("top of digit 1 twice", 0, {"open", "click 1 0", "click 1 0"}, "00000000", 0, 0);
        row("point of digit 4", 0, {"open", "click 4 7"}, "00000080", 0x80, 0);
        // A click flips one bit: 0xFFFFFFFF without 0x00400000 is 0xFFBFFFFF. The record stays all
        // ones because OK isn't pressed.
        row("lit segment darkens", 0xFFFFFFFF, {"open", "click 2 6"}, "FFBFFFFF", 0xFFBFFFFF, 0xFFFFFFFF);
        // A short text is filled up with zeros on the right, so "12" means digit 1, not digit 4.
        row("typed 12", 0, {"open", "type 12", "update"}, "12000000", 0x12000000, 0);
        // A character that is no hexadecimal digit keeps its place and counts as 0. Were it
        // dropped, the result would be 12345670.
        row("typed G1234567", 0, {"open", "type G1234567", "update"}, "01234567", 0x01234567, 0);
        row("typed in lower case", 0, {"open", "type ab", "update"}, "AB000000", 0xAB000000, 0);
        row("ninth character cannot be typed", 0, {"open", "type 123456789"}, "12345678", 0, 0);
        // The field and the applied code may differ until the update button is pressed: the field
        // reads "FF" while the segments still show 0x55.
        row("typed, not applied", 0x00000055, {"open", "type FF"}, "FF", 0x55, 0x55);
        row("update untouched keeps the code", 0xA5C3003F, {"open", "update"}, "A5C3003F", 0xA5C3003F, 0xA5C3003F);
        // OK takes the applied code, 0x00400000 from the click, and the field ends up showing that
        // code instead of the typed one.
        row("ok stores the shown code, not the typed", 0, {"open", "click 2 6", "type FFFFFFFF", "ok"}, "00400000",
            0x00400000, 0x00400000);
        row("ok after update", 0, {"open", "type 0F", "update", "ok"}, "0F000000", 0x0F000000, 0x0F000000);
        // A click starts from the applied code, here 0, and rewrites the field from the result.
        // Had the typed 1234 been taken in, the code would be 13340000.
        row("click after typing drops the text", 0, {"open", "type 1234", "click 1 0"}, "01000000", 0x01000000, 0);
        // The byte 0x12 has bit 0 clear, so the click lights the top and makes it 0x13. After the
        // cancel the hidden editor still holds 13345678, but the record keeps its value; the next
        // row shows that opening again loads the record afresh.
        row("cancel changes nothing", 0x12345678, {"open", "click 1 0", "cancel"}, "13345678", 0x13345678,
            0x12345678);
        row("next opening shows the record", 0x12345678, {"open", "click 1 0", "cancel", "open"}, "12345678",
            0x12345678, 0x12345678);
        row("platform close acts as cancel", 0x12345678, {"open", "click 1 0", "close"}, "13345678", 0x13345678,
            0x12345678);
    }

    void editing()
    {
        QFETCH(quint32, initial);
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        QFETCH(quint32, lit);
        QFETCH(quint32, stored);

        // The record is set directly, so the main window's field is set along with it. Rows that
        // never press OK can then still compare that field with the record at the end.
        w->settings.LED_Start = initial;
        w->main.Edit_LED_Start->setText(code_text(initial));
        for (const QString &step : steps) {
            // "click 2 6" becomes the words "click", "2" and "6". The steps name a digit and a
            // segment, not a point, so they don't depend on the layout.
            const QStringList word = step.split(QLatin1Char(' '));
            if (word[0] == QLatin1String("open"))
                QVERIFY(open());
            else if (word[0] == QLatin1String("click"))
                click_segment(word[1].toInt(), word[2].toInt());
            else if (word[0] == QLatin1String("type"))
                type(word[1]);
            else if (word[0] == QLatin1String("update"))
                w->form.Button3->click();
            else if (word[0] == QLatin1String("ok"))
                w->form.Button1->click();
            else if (word[0] == QLatin1String("cancel"))
                w->form.Button2->click();
            else if (word[0] == QLatin1String("close"))
                w->form.windowHandle()->close();
            else
                QFAIL(qPrintable(step));
        }
        // The text is checked apart from the code, since typing alone changes only the text. The
        // pictures and Led_code must agree with each other in each row.
        QCOMPARE(w->form.Edit1->text(), shown);
        QCOMPARE(lit_code(), lit);
        QCOMPARE(w->form.Led_code, lit);
        QCOMPARE(w->settings.LED_Start, stored);
        QCOMPARE(w->main.Edit_LED_Start->text(), code_text(stored));
    }

    // The row's number is used as the index in the helpers and in kTitles, and is also the
    // expected Led_select.
    void each_button_edits_its_own_pattern_data()
    {
        QTest::addColumn<int>("select");
        QTest::newRow("power-on") << 0;
        QTest::newRow("waiting") << 1;
        QTest::newRow("missing data") << 2;
        QTest::newRow("stop") << 3;
    }

    void each_button_edits_its_own_pattern()
    {
        QFETCH(int, select);
        // Four different values, so that a button wired to the wrong pattern is noticed. Only the
        // first has the top of digit 1 lit: the click turns 0x11111111 into 0x10111111, but
        // 0x22222222 into 0x23222222, so both directions are covered.
        const std::uint32_t values[4] = {0x11111111, 0x22222222, 0x44444444, 0x88888888};
        for (int s = 0; s < 4; ++s) {
            record_field(s) = values[s];
            main_field(s)->setText(code_text(values[s]));
        }
        // A copy of the whole record, so the comparison at the end also catches a change to a
        // setting that has nothing to do with the patterns.
        const Settings_struct before = w->settings;

        QVERIFY(open(select));
        QCOMPARE(w->form.Label_Text->text(), QString::fromUtf8(kTitles[select]));
        QCOMPARE(w->form.Led_select, select);
        QCOMPARE(w->form.Edit1->text(), code_text(values[select]));
        click_segment(1, 0);
        w->form.Button1->click();

        Settings_struct expected = before;
        // XOR with 0 leaves a value as it is, so just the pattern that was edited is expected to
        // differ.
        expected.LED_Start ^= select == 0 ? 0x01000000u : 0u;
        expected.LED_Wait ^= select == 1 ? 0x01000000u : 0u;
        expected.LED_Err ^= select == 2 ? 0x01000000u : 0u;
        expected.LED_Stop ^= select == 3 ? 0x01000000u : 0u;
        QVERIFY(w->settings == expected);
        for (int s = 0; s < 4; ++s)
            QCOMPARE(main_field(s)->text(), code_text(record_field(s)));
    }

    void main_window_disabled_while_open_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::newRow("OK") << "ok";
        QTest::newRow("Отменить") << "cancel";
        QTest::newRow("platform close") << "close";
        // The native window gone: destroyed by Qt, or by another X client
        // (which Qt does not notice by itself).
        QTest::newRow("native window destroyed") << "destroy";
        QTest::newRow("native window ended from outside") << "ended";
    }

    // The main window is disabled while the editor is open, so each way of closing has to enable
    // it again; a missed one would leave it unusable. The last branch below takes "close" and any
    // name not listed before it.
    void main_window_disabled_while_open()
    {
        QFETCH(QString, closing);
        w->main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w->main));
        QVERIFY(w->main.isEnabled());
        QVERIFY(!w->form.isVisible());

        QVERIFY(open(2));
        QVERIFY(!w->main.isEnabled());
        // The window system reports activation some time after the window is shown, so this is
        // polled instead of compared once.
        QTRY_COMPARE(QApplication::activeWindow(), &w->form);
        if (closing == QLatin1String("ok"))
            w->form.Button1->click();
        else if (closing == QLatin1String("cancel"))
            w->form.Button2->click();
        else if (closing == QLatin1String("destroy"))
            w->form.windowHandle()->destroy();
        else if (closing == QLatin1String("ended"))
            native_window_ended(w->form.winId());
        else
            w->form.windowHandle()->close();
        // Checked without waiting: hiding the editor and enabling the main window must be done by
        // the time the closing call returns. Only the change of the active window may come later.
        QVERIFY(!w->form.isVisible());
        QVERIFY(w->main.isEnabled());
        QTRY_COMPARE(QApplication::activeWindow(), &w->main);

        // and it opens again
        QVERIFY(open(2));
        QVERIFY(w->form.isVisible());
        QVERIFY(!w->main.isEnabled());
    }

    // An editor deleted while open leaves the main window usable.
    void main_window_back_when_the_editor_is_deleted()
    {
        // This editor takes the place of w->form in the main window, and the test owns it so that
        // it can delete it at a chosen moment. open() is of no use here, because it waits for
        // w->form.
        auto form = std::make_unique<TForm1>();
        w->main.set_pattern_editor(*form);
        w->main.Button_Set_LED_Wait->click();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(!w->main.isEnabled());
        // The form is deleted without a close first, so the main window has to be enabled as a
        // result of the destruction itself.
        form.reset();
        QVERIFY(w->main.isEnabled());
        w->main.Button_Set_LED_Wait->click(); // no editor: nothing happens
        QVERIFY(w->main.isEnabled());
    }

    // The editor knows nothing of the window that opens it: it hands the
    // pattern back and tells when it has closed.
    void editor_on_its_own()
    {
        // Shows what an opener has to do: set Led_code and Led_select, show the form, then call
        // Out_data to display them. The answer comes through two signals: pattern_chosen carries
        // the index and the code, closed carries no result that is looked at here.
        TForm1 form;
        QSignalSpy chosen(&form, &TForm1::pattern_chosen);
        QSignalSpy closed(&form, &TForm1::closed);
        auto open_alone = [&form](std::uint32_t code) {
            form.Led_code = code;
            form.Led_select = 3;
            form.show();
            form.Out_data();
            return QTest::qWaitForWindowExposed(&form);
        };

        QVERIFY(open_alone(0x80));
        form.Button1->click(); // OK
        QVERIFY(!form.isVisible());
        // The index given in Led_select comes back first and the code second, so one receiver can
        // tell which of the patterns was edited.
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen[0][0].toInt(), 3);
        QCOMPARE(chosen[0][1].toUInt(), 0x80u);
        QCOMPARE(closed.size(), 1);

        QVERIFY(open_alone(0x81));
        form.Button2->click(); // Отменить
        QVERIFY(open_alone(0x82));
        form.windowHandle()->close();
        QVERIFY(!form.isVisible());
        // The spies keep counting over the three openings. One pattern_chosen means that neither
        // the cancel nor the platform's close sent a pattern; three closed signals mean one for
        // each opening, OK included.
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(closed.size(), 3);
    }

    // Enter presses the focused button, in both windows, as Space does. No
    // button is a default one: Enter in the code field presses nothing.
    void enter_presses_the_focused_button()
    {
        w->settings.LED_Err = 0x11;
        w->main.show();
        // Keyboard focus needs an active window, so exposure alone isn't enough before setFocus
        // and the keys.
        QVERIFY(QTest::qWaitForWindowActive(&w->main));
        w->main.Button__Set_LED_Err->setFocus();
        QTest::keyClick(w->main.Button__Set_LED_Err, Qt::Key_Return);
        QVERIFY(QTest::qWaitForWindowExposed(&w->form));
        QCOMPARE(w->form.Led_select, 2);
        QTRY_COMPARE(QApplication::activeWindow(), &w->form);

        // The typed text makes an unwanted press visible: if Enter set off the update button,
        // Led_code would change from 0x11 to 0x22000000, and if it set off OK or cancel, the form
        // would be hidden. Return and the keypad's Enter are different keys to Qt, so both are
        // sent.
        type(QStringLiteral("22"));
        QTest::keyClick(w->form.Edit1, Qt::Key_Return);
        QTest::keyClick(w->form.Edit1, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(w->form.isVisible());
        QCOMPARE(w->form.Led_code, 0x11u);

        w->form.Button3->setFocus(); // "Обновить"
        QTest::keyClick(w->form.Button3, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(w->form.Led_code, 0x22000000u);
        w->form.Button1->setFocus(); // "OK"
        QTest::keyClick(w->form.Button1, Qt::Key_Return);
        QVERIFY(!w->form.isVisible());
        QCOMPARE(w->settings.LED_Err, 0x22000000u);
        QCOMPARE(w->main.Edit_LED_Err->text(), QStringLiteral("22000000"));
        QTRY_COMPARE(QApplication::activeWindow(), &w->main);

        w->main.Button_Set_LED_Start->setFocus();
        QTest::keyClick(w->main.Button_Set_LED_Start, Qt::Key_Space);
        QVERIFY(QTest::qWaitForWindowExposed(&w->form));
        // Opened this time with Space, for another pattern. The click changes the editor's code,
        // so the record being still 0 after the second button shows that Return pressed the cancel
        // button and not OK.
        QCOMPARE(w->form.Led_select, 0);
        click_segment(1, 0);
        w->form.Button2->setFocus(); // "Отменить"
        QTest::keyClick(w->form.Button2, Qt::Key_Return);
        QVERIFY(!w->form.isVisible());
        QCOMPARE(w->settings.LED_Start, 0u);
        QVERIFY(w->main.isEnabled());
    }

    // The segments from the keyboard: one stop of the Tab key after
    // "Обновить", the arrow keys move the mark from segment to segment (a to
    // g, the point, then the next digit), Space lights or darkens the marked
    // one. A click moves the mark too.
    void segments_by_keyboard()
    {
        // The mark is a place made of digit and segment, read through current(). Moving it changes
        // no code; Space changes the code at the mark and keeps the field and the pictures in
        // step.
        w->main.show();
        QVERIFY(QTest::qWaitForWindowActive(&w->main));
        QVERIFY(open());
        QTRY_COMPARE(QApplication::activeWindow(), &w->form);
        SegmentKeys *keys = w->form.Segments;
        w->form.Button3->setFocus();
        QTest::keyClick(w->form.Button3, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), keys);
        QCOMPARE(keys->current(), (SegmentPlace{1, 0}));

        QTest::keyClick(keys, Qt::Key_Space);
        QCOMPARE(w->form.Led_code, segment_mask(1, 0));
        QCOMPARE(w->form.Edit1->text(), QStringLiteral("01000000"));
        // Counting the places in a row from 0, a place has the number 8 * (n - 1) + k. Fourteen
        // steps from digit 1, segment 0 reach number 14 = 8 + 6, which is segment 6 of digit 2, so
        // the move across a digit is covered.
        for (int i = 0; i < 14; ++i)
            QTest::keyClick(keys, Qt::Key_Right);
        QCOMPARE(keys->current(), (SegmentPlace{2, 6}));
        QTest::keyClick(keys, Qt::Key_Space);
        QCOMPARE(w->form.Led_code, segment_mask(1, 0) | segment_mask(2, 6));
        QCOMPARE(lit_code(), w->form.Led_code);
        // Up and Down step along the same row as Left and Right, not by position on the screen: 6
        // back to 5, then twice forward to 7.
        QTest::keyClick(keys, Qt::Key_Up);
        QCOMPARE(keys->current(), (SegmentPlace{2, 5}));
        QTest::keyClick(keys, Qt::Key_Down);
        QTest::keyClick(keys, Qt::Key_Down);
        QCOMPARE(keys->current(), (SegmentPlace{2, 7}));
        QTest::keyClick(keys, Qt::Key_End);
        QCOMPARE(keys->current(), (SegmentPlace{4, 7}));
        QTest::keyClick(keys, Qt::Key_Right); // the last stays the last
        QCOMPARE(keys->current(), (SegmentPlace{4, 7}));
        QTest::keyClick(keys, Qt::Key_Space);
        QCOMPARE(w->form.Led_code, segment_mask(1, 0) | segment_mask(2, 6) | segment_mask(4, 7));
        // The first place holds as the last does: Left from there neither wraps around nor leaves
        // the digits.
        QTest::keyClick(keys, Qt::Key_Home);
        QTest::keyClick(keys, Qt::Key_Left);
        QCOMPARE(keys->current(), (SegmentPlace{1, 0}));
        QTest::keyClick(keys, Qt::Key_Space); // darkens it again
        QCOMPARE(w->form.Led_code, segment_mask(2, 6) | segment_mask(4, 7));

        // The click both lights the segment and takes the mark there, which is why segment 3 of
        // digit 3 is also part of the code stored at the end.
        click_segment(3, 3);
        QCOMPARE(keys->current(), (SegmentPlace{3, 3}));
        QTest::keyClick(keys, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->form.Button1); // back to the first stop

        w->form.Button1->click();
        QCOMPARE(w->settings.LED_Start, segment_mask(2, 6) | segment_mask(3, 3) | segment_mask(4, 7));
    }

    // Escape closes the editor as "Отменить" does, wherever the focus is in
    // it: the record and the main window are left as they were.
    void escape_cancels_data()
    {
        QTest::addColumn<int>("focus"); // 0 OK, 1 the code, 2 the segments
        QTest::newRow("on OK") << 0;
        QTest::newRow("in the code") << 1;
        QTest::newRow("on the segments") << 2;
    }

    void escape_cancels()
    {
        QFETCH(int, focus);
        // Only the record is set, so the main window's field is compared with its own earlier text
        // and not with the record. An Escape that stored something would show up in either.
        w->settings.LED_Wait = 0x12345678;
        const QString shown = w->main.Edit_LED_Wait->text();
        w->main.show();
        QVERIFY(QTest::qWaitForWindowActive(&w->main));
        QVERIFY(open(1));
        QTRY_COMPARE(QApplication::activeWindow(), &w->form);
        // Leaves a change waiting in the editor; without one, a cancel and an OK would give the
        // same record.
        click_segment(1, 0);
        // The order follows the numbers in the focus column. Each of these widgets has to let
        // Escape through to the window instead of using it up.
        QWidget *focused[] = {w->form.Button1, w->form.Edit1, w->form.Segments};
        focused[focus]->setFocus();
        QTest::keyClick(focused[focus], Qt::Key_Escape);
        QVERIFY(!w->form.isVisible());
        QCOMPARE(w->settings.LED_Wait, 0x12345678u);
        QCOMPARE(w->main.Edit_LED_Wait->text(), shown);
        QVERIFY(w->main.isEnabled());
        QTRY_COMPARE(QApplication::activeWindow(), &w->main);
        QCOMPARE(QApplication::focusWidget(), w->main.Button_Set_LED_Wait); // the keyboard back where it was
    }

    void turning_to_the_main_window_brings_the_editor_back()
    {
        w->main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w->main));
        QVERIFY(open());
        w->form.showMinimized();
        QVERIFY(w->form.isMinimized());
        // The activation is sent by hand, since the main window is disabled while the editor is
        // open. sendEvent delivers at once and doesn't take ownership, so the event can live on
        // the stack. Restoring the editor goes through the window system, hence the polling after
        // it.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&w->main, &activate);
        QTRY_VERIFY(!w->form.isMinimized());
        QVERIFY(w->form.isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), &w->form);
    }

    // Points are in the editor window's coordinates. The rectangles of neighbouring segments
    // overlap: the one at 32, 40 of 88 by 16 and the one at 24, 48 of 16 by 88 both contain (33,
    // 54) and (38, 49). The first point must go to the upper left and the second to the top, so
    // the drawn shape decides there, not the stacking order.
    void mouse_click_goes_to_the_shape_under_it_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<quint32>("initial");
        QTest::addColumn<quint32>("toggled");
        QTest::newRow("top of digit 1, unlit") << QPointF(76, 48) << 0u << segment_mask(1, 0);
        QTest::newRow("top of digit 1, lit") << QPointF(76, 48) << 0xFFFFFFFFu << segment_mask(1, 0);
        QTest::newRow("corner shared with the upper right, top's part") << QPointF(115, 50) << 0u << segment_mask(1, 0);
        // The lit neighbour must not draw the click to itself: the upper right stays lit and the
        // top is added to it.
        QTest::newRow("same, upper right lit") << QPointF(115, 50) << segment_mask(1, 1) << segment_mask(1, 0);
        QTest::newRow("corner shared with the top, upper right's part") << QPointF(118, 54) << 0u << segment_mask(1, 1);
        QTest::newRow("corner shared with the top, upper left's part") << QPointF(33, 54) << 0u << segment_mask(1, 5);
        QTest::newRow("corner shared with the upper left, top's part") << QPointF(38, 49) << 0u << segment_mask(1, 0);
        QTest::newRow("corner shared with the middle, lower right's part") << QPointF(270, 142) << 0u
                                                                          << segment_mask(2, 2);
        QTest::newRow("middle of digit 3") << QPointF(380, 136) << 0u << segment_mask(3, 6);
        QTest::newRow("bottom of digit 4") << QPointF(532, 224) << 0u << segment_mask(4, 3);
        QTest::newRow("point of digit 4") << QPointF(602, 226) << 0u << segment_mask(4, 7);
        // Where only one picture lies under the point, its whole rectangle counts, even outside
        // the drawn shape. The point's square below behaves the same way.
        QTest::newRow("corner of the top's rectangle, off the shape") << QPointF(33, 41) << 0u
                                                                      << segment_mask(1, 0);
        QTest::newRow("corner of the point's square, off the circle") << QPointF(593, 218) << 0u
                                                                       << segment_mask(4, 7);
        // No bit toggled: a click between the segments leaves the code unchanged.
        QTest::newRow("inside digit 2, no segment") << QPointF(228, 90) << 0u << 0u;
    }

    void mouse_click_goes_to_the_shape_under_it()
    {
        QFETCH(QPointF, point);
        QFETCH(quint32, initial);
        QFETCH(quint32, toggled);
        w->settings.LED_Start = initial;
        QVERIFY(open());
        click_at(point);
        // XOR gives the expected code whether the segment was dark or lit: 0 becomes the mask, and
        // 0xFFFFFFFF loses it.
        QCOMPARE(w->form.Led_code, initial ^ toggled);
        QCOMPARE(lit_code(), initial ^ toggled);
    }

    void window_and_controls()
    {
        TForm1 &f = w->form;
        // The position, size and texts are read before the first opening, so they are what the
        // constructor sets. Once shown, the window could be moved by the window manager.
        QVERIFY(!f.isVisible());
        QCOMPARE(f.windowTitle(), QStringLiteral("Вид индикатора"));
        QCOMPARE(f.pos(), QPoint(266, 228));
        QCOMPARE(f.size(), QSize(638, 330));
        QVERIFY(f.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(f.windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                                     | Qt::WindowCloseButtonHint)));
        QCOMPARE(w->main.Form1.data(), &f);

        // Rectangles are x, y, width, height within the form. Image10 and Image_D1_0 are equal, as
        // are Image17 with Image_D2_6 and Image35 with Image_D4_7: the lit picture covers the
        // unlit one exactly.
        const struct {
            const char *name;
            QRect rect;
        } places[] = {
            {"Image10", {32, 40, 88, 16}},       {"Image_D1_0", {32, 40, 88, 16}},
            {"Image7", {24, 48, 16, 88}},        {"Image17", {184, 128, 88, 16}},
            {"Image_D2_6", {184, 128, 88, 16}},  {"Image30", {416, 136, 16, 88}},
            {"Image35", {592, 216, 20, 20}},     {"Image_D4_7", {592, 216, 20, 20}},
            {"Edit1", {264, 284, 73, 24}},       {"Button3", {344, 284, 75, 25}},
            {"Button1", {552, 264, 75, 25}},     {"Button2", {552, 296, 75, 25}},
            {"Label1", {8, 288, 245, 16}},
        };
        for (const auto &place : places) {
            // Found by object name, so these names have to stay set on the widgets. The message
            // names the one that is absent.
            const QWidget *widget = f.findChild<QWidget *>(QLatin1String(place.name));
            QVERIFY2(widget, place.name);
            QCOMPARE(widget->geometry(), place.rect);
        }
        QCOMPARE(f.Button3->text(), QStringLiteral("Обновить"));
        QCOMPARE(f.Button1->text(), QStringLiteral("OK"));
        QCOMPARE(f.Button2->text(), QStringLiteral("Отменить"));
        QCOMPARE(f.Label1->text(), QStringLiteral("Цифровой код состояния индикатора"));
        QCOMPARE(f.Edit1->text(), QStringLiteral("00000000"));
        QCOMPARE(f.Edit1->maxLength(), 8);
        QCOMPARE(f.Label9->text(), QStringLiteral("6"));
        QCOMPARE(f.Label9->pos(), QPoint(528, 112));
        QCOMPARE(f.Label_Text->pos(), QPoint(16, 8));

        // What reaches the window system: no system menu, no close button.
        QVERIFY(open());
        // The first check read the widget's flags; this one reads those of the native window,
        // which exists only after opening.
        QCOMPARE(f.windowHandle()->flags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
                 Qt::WindowFlags());
        QVERIFY(f.windowHandle()->flags() & Qt::WindowMinimizeButtonHint);

        // Tab order: OK, Отменить, the code, Обновить, then the segments.
        QWidget *const order[] = {f.Button1, f.Button2, f.Edit1, f.Button3, f.Segments, f.Button1};
        for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
            // The focus chain also holds widgets that take no focus, so those are stepped over to
            // reach the next real stop. The chain is circular, so the loop ends at a button at the
            // latest.
            QWidget *next = order[i]->nextInFocusChain();
            while (next->focusPolicy() == Qt::NoFocus)
                next = next->nextInFocusChain();
            QCOMPARE(next, order[i + 1]);
        }
    }
};

// Provides main() with a QApplication, which the widgets need, and runs the slots. The moc include
// after it is needed because a class with Q_OBJECT is defined in a source file, and it must come
// after the class.
QTEST_MAIN(TestPatternEditor)
#include "test_pattern_editor.moc"
