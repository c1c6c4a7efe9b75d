/*
 * Turns typed and pasted text into capitals through a validator owned by the field, which rewrites
 * its input and rejects nothing.
 */
#include "ui/platform/upper_edit.h"

#include <QValidator>

namespace {

class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

UpperEdit::UpperEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new UpperCase(this));
}
