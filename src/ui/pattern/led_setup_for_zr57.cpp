#include "ui/pattern/led_setup_for_zr57.h"

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Вид индикатора"));
}
