// The masked field: how program text is fitted and how typing edits it.
#include "ui/platform/mask_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

// Keys pressed in the field: digits and letters as typed; '<' Backspace,
// '>' Delete, 'L' Left, 'H' Home, 'P' pastes "7".
void press_keys(MaskEdit &edit, const QString &keys)
{
    // One key event is sent for each character, so the field's own key handling does the editing
    // and setText() is not involved. The capitals L, H and P and the signs < and > are taken as
    // commands and cannot be typed as text; a row that needs a letter uses a small one, as in
    // "a1b".
    for (const QChar c : keys) {
        if (c == QLatin1Char('<'))
            QTest::keyClick(&edit, Qt::Key_Backspace);
        else if (c == QLatin1Char('>'))
            QTest::keyClick(&edit, Qt::Key_Delete);
        else if (c == QLatin1Char('L'))
            QTest::keyClick(&edit, Qt::Key_Left);
        else if (c == QLatin1Char('H'))
            QTest::keyClick(&edit, Qt::Key_Home);
        else if (c == QLatin1Char('P')) {
            // The clipboard is filled just before each paste, so a paste does not depend on what
            // the desktop or an earlier row left there.
            QApplication::clipboard()->setText(QStringLiteral("7"));
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        } else
            QTest::keyClick(&edit, c.toLatin1());
    }
}

} // namespace

// fit_to_mask() is checked both directly and through the widget, then the widget's editing. Each
// slot ending in _data fills a table, and the slot of the same name runs once for each of its
// rows.
class TestMaskEdit : public QObject {
    Q_OBJECT
private slots:
    void fitting_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("cut"); // characters of the text dropped
        QTest::newRow("blank three digits") << "999;1;0" << "   " << "000" << false;
        // Spaces in the given text hold their positions: "  1" keeps its digit at the right and
        // gives 001, while a bare "1" in the next row takes the first position and gives 100.
        QTest::newRow("right-aligned number") << "999;1;0" << "  1" << "001" << false;
        QTest::newRow("short text filled at the right") << "999;1;0" << "1" << "100" << false;
        QTest::newRow("empty text") << "99.99;1;0" << "" << "00.00" << false;
        QTest::newRow("blank with literal") << "99.99;1;0" << "  .  " << "00.00" << false;
        QTest::newRow("half seconds") << "99.9;1;0" << " 0.5" << "00.5" << false;
        // The text is fitted part by part around the point. "100.0" has three digits before it and
        // the mask two, so the third is dropped and the point still falls in place: 10.0, not 100.
        QTest::newRow("integer part too long") << "99.9;1;0" << "100.0" << "10.0" << true;
        QTest::newRow("128.0 in 99.9") << "99.9;1;0" << "128.0" << "12.0" << true;
        QTest::newRow("decimals too long") << "99.9;1;0" << "12.34" << "12.3" << true;
        QTest::newRow("version 100.00") << "99.99;1;0" << "100.00" << "10.00" << true;
        QTest::newRow("pause") << "9.99;1;0" << "7.65" << "7.65" << false;
        QTest::newRow("one position, two digits") << "9;1;0" << "12" << "1" << true;
        QTest::newRow("three digits, 256") << "999;1;0" << "256" << "256" << false;
        QTest::newRow("five digits") << "99999;1;0" << "65535" << "65535" << false;
        QTest::newRow("six digits in five") << "99999;1;0" << "123456" << "12345" << true;
        // Without a point in the text the digit goes to the first position and the rest is filled:
        // "5" becomes 50.0, not 05.0, and nothing counts as cut.
        QTest::newRow("no literal in text") << "99.9;1;0" << "5" << "50.0" << false;
        // The x takes up a position and is shown as a blank, 0. It does not count as cut, since
        // its place is kept.
        QTest::newRow("non-digit shown blank") << "999;1;0" << "1x2" << "102" << false;
    }

    void fitting()
    {
        QFETCH(QString, mask);
        QFETCH(QString, given);
        QFETCH(QString, shown);
        QFETCH(bool, cut);
        // Starts as the opposite of what is expected, so a fit_to_mask() that leaves the flag
        // unset fails the row.
        bool was_cut = !cut;
        QCOMPARE(fit_to_mask(EditMask::parse(mask), given, &was_cut), shown);
        QCOMPARE(was_cut, cut);
        // The widget has to give the same text and flag as the function did for the same input.
        MaskEdit edit(mask);
        edit.setText(given);
        QCOMPARE(edit.text(), shown);
        QCOMPARE(edit.textWasCut(), cut);
        QCOMPARE(edit.maxLength(), EditMask::parse(mask).length());
    }

    // A cut text counts as cut until the user changes the field (moving the
    // cursor is no change) or the program gives a text that fits.
    void cut_text_until_edited_data()
    {
        QTest::addColumn<QString>("keys"); // as press_keys() takes them
        QTest::addColumn<bool>("cut");
        // Every row starts from "12" cut to "1" in a one-digit field, with the cursor behind the
        // digit.
        QTest::newRow("cursor moves only") << "LHL" << true;
        QTest::newRow("digit typed") << "H1" << false;
        // The digit typed equals the one shown, so the text stays "1". The flag still has to fall:
        // it follows the act of editing, not a comparison of texts.
        QTest::newRow("same digit typed") << "H1L" << false;
        QTest::newRow("backspace") << "<" << false;
        // At the start there is nothing to the left to blank, so the key changes nothing and the
        // text still counts as cut.
        QTest::newRow("backspace at the start") << "H<" << true;
        QTest::newRow("delete") << "H>" << false;
        QTest::newRow("digit pasted") << "HP" << false;
        QTest::newRow("letter typed") << "Ha" << true;
    }

    void cut_text_until_edited()
    {
        QFETCH(QString, keys);
        QFETCH(bool, cut);
        MaskEdit edit(QStringLiteral("9;1;0"));
        edit.setText(QStringLiteral("12"));
        QVERIFY(edit.textWasCut());
        // Behind the only digit, so that a lone Backspace has something to blank; rows that type
        // or delete go Home first.
        edit.setCursorPosition(1);
        press_keys(edit, keys);
        QCOMPARE(edit.textWasCut(), cut);
        // The same text given again raises the flag again, whatever the keys did to it; a text
        // that fits then lowers it.
        edit.setText(QStringLiteral("12"));
        QVERIFY(edit.textWasCut());
        edit.setText(QStringLiteral("3"));
        QVERIFY(!edit.textWasCut());
    }

    void typing_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("keys"); // as press_keys() takes them
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits overwrite") << "999;1;0" << "   " << 0 << "12" << "120";
        // The two nines fill the places before the point, the cursor steps over the point, and 5
        // overwrites the 5 behind it.
        QTest::newRow("literal skipped") << "99.9;1;0" << "  .5" << 0 << "995" << "99.5";
        QTest::newRow("typing past the end does nothing") << "9;1;0" << " " << 0 << "34" << "3";
        QTest::newRow("backspace blanks") << "999;1;0" << "123" << 3 << "<" << "120";
        // Position 3 is just behind the point. Backspace passes over the point and blanks the 2,
        // giving 10.5.
        QTest::newRow("backspace over literal") << "99.9;1;0" << "12.5" << 3 << "<" << "10.5";
        // Deleting blanks the place and does not pull the later digits left: 023, not 230.
        QTest::newRow("delete blanks at cursor") << "999;1;0" << "123" << 0 << ">" << "023";
        QTest::newRow("letters ignored") << "999;1;0" << "   " << 0 << "a1b" << "100";
        QTest::newRow("edit in the middle") << "99999;1;0" << "65535" << 0 << "LH00" << "00535";
    }

    void typing()
    {
        QFETCH(QString, mask);
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        MaskEdit edit(mask);
        edit.setText(start);
        // Set after the text, because the position is meant within the text as it is shown.
        edit.setCursorPosition(cursor);
        press_keys(edit, keys);
        QCOMPARE(edit.text(), shown);
    }

    void selection_is_blanked_by_typing()
    {
        MaskEdit edit(QStringLiteral("99.99;1;0"));
        edit.setText(QStringLiteral("12.34"));
        // Typing over a selection blanks all of it, then puts the digit at its start. The point
        // belongs to the mask and survives: 70.00.
        edit.selectAll();
        QTest::keyClick(&edit, '7');
        QCOMPARE(edit.text(), QStringLiteral("70.00"));
    }

    void read_only_ignores_typing()
    {
        MaskEdit edit(QStringLiteral("99999;1;0"));
        edit.setReadOnly(true);
        // Read-only stops the user's keys, not the program: this text is given after setReadOnly()
        // and is still fitted and shown.
        edit.setText(QStringLiteral(" 1500"));
        QTest::keyClicks(&edit, QStringLiteral("99"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("01500"));
    }
};

// Widgets and the clipboard need a full QApplication, which this main creates.
QTEST_MAIN(TestMaskEdit)
#include "test_mask_edit.moc"
