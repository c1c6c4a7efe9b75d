// A label that wraps its words into two lines at most: the layout never
// makes it narrower than the width at which two lines still hold its text,
// whatever the face and size of its font.
#pragma once

#include <QLabel>

class TwoLineLabel : public QLabel {
    Q_OBJECT
public:
    explicit TwoLineLabel(const QString &text, QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    int twoLineWidth() const;

    mutable int twoLineWidth_ = -1; // found on first need, again after a change of font or style
};
