// A push button as the windows need it: while it has the focus, Space or
// Enter presses it. No button is a window's default one, so Enter elsewhere
// presses nothing.
#pragma once

#include <QPushButton>

class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(const QString &caption, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
