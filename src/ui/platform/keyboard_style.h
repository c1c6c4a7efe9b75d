// The windows' style: Fusion, with two things a keyboard user needs.
//
// - A focus that can be seen on every control: the control that has the
//   keyboard focus (a field, a list, a check box, a button) is drawn with a
//   ring of the selection colour, two pixels wide, inside its edge.
// - The menus' underlined letters (mnemonics.h) shown only while the
//   keyboard works the menus: while Alt is held, and from Alt or F10 until
//   the menus are left again. Otherwise the captions look as they always
//   have.
#pragma once

#include <QProxyStyle>

class KeyboardStyle : public QProxyStyle {
    Q_OBJECT
public:
    KeyboardStyle();

    // Whether the menus show their underlined letters now.
    bool letters_shown() const { return lettersShown_; }

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void polish(QApplication *app) override;
    void unpolish(QApplication *app) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show_letters(bool shown);
    void leave_letters_unless_in_menus();

    bool lettersShown_ = false;
    bool altHeld_ = false;
};
