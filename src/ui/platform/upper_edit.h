// A one-line edit field that holds its text in capitals, whether typed,
// pasted or set by the program.
#pragma once

#include <QLineEdit>

class UpperEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit UpperEdit(QWidget *parent = nullptr);

    // Hides QLineEdit::setText on purpose: program text is held in capitals too.
    void setText(const QString &text) { QLineEdit::setText(text.toUpper()); }
};
