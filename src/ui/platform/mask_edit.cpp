/*
 * Keeps a line edit's text in a fixed mask by passing only cursor movement, selection and copying
 * on to QLineEdit. Typing, pasting and deleting end in typeDigit or blankRange, which copy the
 * text, overwrite characters at digit positions and hand the result to store, so the length and
 * the mask's other characters stay. Writing by index relies on the shown text being as long as the
 * mask.
 */
#include "ui/platform/mask_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

MaskEdit::MaskEdit(const QString &editMask, QWidget *parent)
    : QLineEdit(parent), mask_(EditMask::parse(editMask))
{
    QLineEdit::setMaxLength(mask_.length());
    // Composed input and drops would enter through QLineEdit itself, past typeDigit and the mask.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setDragEnabled(false);
    setAcceptDrops(false);
    store(fit_to_mask(mask_, QString()), 0);
}

void MaskEdit::setText(const QString &text)
{
    store(fit_to_mask(mask_, text, &cut_), 0);
}

void MaskEdit::store(const QString &shown, int cursor)
{
    // Unqualified, this would call MaskEdit::setText, which calls store again without end. It also
    // moves the cursor, so the position is set afterwards.
    QLineEdit::setText(shown);
    setCursorPosition(cursor);
}

// Overwrites, never inserts. With digit positions 0, 1, 3 and 4, a digit typed at 1 lands there
// and the cursor skips 2 to stand at 3.
void MaskEdit::typeDigit(QChar digit)
{
    if (isReadOnly())
        return;
    QString shown = text();
    int at = cursorPosition();
    if (hasSelectedText()) {
        const int from = selectionStart();
        const int to = from + int(selectedText().size());
        for (int k = from; k < to; ++k)
            if (mask_.isDigitPosition(k))
                shown[k] = mask_.blank;
        at = from;
        cut_ = false;
    }
    while (at < mask_.length() && !mask_.isDigitPosition(at))
        ++at;
    // No digit position is left: the digit is dropped, but a selection blanked above is still
    // stored.
    if (at >= mask_.length()) {
        store(shown, int(shown.size()));
        return;
    }
    shown[at] = digit;
    cut_ = false;
    int next = at + 1;
    while (next < mask_.length() && !mask_.isDigitPosition(next))
        ++next;
    store(shown, next);
}

void MaskEdit::blankRange(int from, int to)
{
    cut_ = false;
    QString shown = text();
    for (int k = from; k < to; ++k)
        if (mask_.isDigitPosition(k))
            shown[k] = mask_.blank;
    store(shown, from);
}

void MaskEdit::blankBackward()
{
    if (hasSelectedText()) {
        const int from = selectionStart();
        blankRange(from, from + int(selectedText().size()));
        return;
    }
    // With position 2 no digit, Backspace at cursor 3 steps over it, blanks 1 and leaves the
    // cursor there.
    int at = cursorPosition() - 1;
    while (at >= 0 && !mask_.isDigitPosition(at))
        --at;
    if (at < 0)
        return;
    blankRange(at, at + 1);
}

void MaskEdit::blankForward()
{
    if (hasSelectedText()) {
        const int from = selectionStart();
        blankRange(from, from + int(selectedText().size()));
        return;
    }
    int at = cursorPosition();
    while (at < mask_.length() && !mask_.isDigitPosition(at))
        ++at;
    if (at >= mask_.length())
        return;
    // blankRange moves the cursor to the blanked position; Delete puts it back, so pressing it
    // again blanks the same position.
    const int keep = cursorPosition();
    blankRange(at, at + 1);
    setCursorPosition(keep);
}

void MaskEdit::pasteDigits()
{
    const QString clip = QApplication::clipboard()->text();
    // Only ASCII digits count: "12:34" types 1, 2, 3, 4, and the mask supplies its own separators.
    for (const QChar c : clip)
        if (c.isDigit() && c.unicode() < 128)
            typeDigit(c);
}

void MaskEdit::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy || event == QKeySequence::SelectAll
        || event == QKeySequence::MoveToNextChar || event == QKeySequence::MoveToPreviousChar
        || event == QKeySequence::MoveToStartOfLine || event == QKeySequence::MoveToEndOfLine
        || event == QKeySequence::SelectNextChar || event == QKeySequence::SelectPreviousChar
        || event == QKeySequence::SelectStartOfLine || event == QKeySequence::SelectEndOfLine
        || event == QKeySequence::MoveToStartOfBlock || event == QKeySequence::MoveToEndOfBlock) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        QLineEdit::keyPressEvent(event);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Left unaccepted, these keys go on to the parent widget, which can move the focus or
        // close a dialog.
        event->ignore();
        return;
    default:
        break;
    }
    // blankBackward and blankForward do not test for read-only themselves; they depend on this
    // return.
    if (isReadOnly()) {
        event->accept();
        return;
    }
    if (event == QKeySequence::Paste) {
        pasteDigits();
    } else if (event->key() == Qt::Key_Backspace) {
        blankBackward();
    } else if (event->key() == Qt::Key_Delete) {
        blankForward();
    } else {
        // Other keys, cut and undo among them, change nothing and are still accepted below.
        const QString typed = event->text();
        if (typed.size() == 1 && typed.at(0) >= QLatin1Char('0') && typed.at(0) <= QLatin1Char('9'))
            typeDigit(typed.at(0));
    }
    event->accept();
}

void MaskEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // Qt's own menu would cut, delete and undo behind the mask's back.
    QMenu menu(this);
    QAction *copy = menu.addAction(tr("Копировать"), this, &QLineEdit::copy);
    copy->setEnabled(hasSelectedText());
    QAction *paste = menu.addAction(tr("Вставить"), this, &MaskEdit::pasteDigits);
    paste->setEnabled(!isReadOnly() && !QApplication::clipboard()->text().isEmpty());
    menu.addSeparator();
    menu.addAction(tr("Выделить все"), this, &QLineEdit::selectAll);
    menu.exec(event->globalPos());
}
