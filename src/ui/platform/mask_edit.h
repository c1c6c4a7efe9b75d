// A one-line edit field with an edit mask, as the settings window needs it.
//
// Mask syntax: "<positions>;<keep literals>;<blank>", e.g. "99.9;1;0".
// "9" (or "0") is a position for one decimal digit, every other character is
// a literal that stands fixed in the field. The blank character is shown in
// every digit position that holds no digit; since it is "0" in all our masks,
// the field's text is simply what it shows, literals included.
//
// Qt's own input masks behave differently (they align program-set text to the
// left of the whole mask and drop blanks when read back), so this field keeps
// its text itself and lets the user only overwrite digit positions.
#pragma once

#include <QLineEdit>
#include <QString>

struct EditMask {
    QString positions; // e.g. "99.9"
    QChar blank = QLatin1Char(' ');

    static EditMask parse(const QString &mask);
    bool isDigitPosition(int i) const;
    int length() const { return int(positions.size()); }
};

// Fits a program-given text to the mask, section by section: the text is cut
// at the mask's literal characters; a section that is too long keeps its
// leftmost characters, a short one is filled at its right end; every position
// without a digit shows the blank character. `cut`, when given, tells whether
// a section was too long, so that characters of the text were dropped.
QString fit_to_mask(const EditMask &mask, const QString &text, bool *cut = nullptr);

class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(const QString &editMask, QWidget *parent = nullptr);

    const EditMask &editMask() const { return mask_; }

    // Shows text fitted to the mask (hides QLineEdit::setText on purpose:
    // every text a program gives the field goes through the mask).
    void setText(const QString &text);

    // True while the field shows a program-given text that the mask had to
    // cut (128.0 shown as 12.0): the value shown is not the value given. It
    // stays so until the user edits the field or the program gives it a
    // text that fits.
    bool textWasCut() const { return cut_; }

    // Typing a digit at the cursor, as the keyboard does.
    void typeDigit(QChar digit);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void blankRange(int from, int to);
    void blankBackward();
    void blankForward();
    void pasteDigits();
    void store(const QString &shown, int cursor);

    EditMask mask_;
    bool cut_ = false;
};
