// The pattern editor "Вид индикатора": composes one of the four indicator
// patterns segment by segment or as eight hexadecimal digits.
#pragma once

#include <QWidget>

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
};
