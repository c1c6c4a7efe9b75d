// A one-line edit field with an edit mask, as the settings window needs it.
//
// The mask itself and the fitting of program-given texts live in
// settings/edit_mask.h, shared with the command line.
//
// Qt's own input masks behave differently (they align program-set text to the
// left of the whole mask and drop blanks when read back), so this field keeps
// its text itself and lets the user only overwrite digit positions.
#pragma once

#include "settings/edit_mask.h"

#include <QLineEdit>
#include <QString>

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
