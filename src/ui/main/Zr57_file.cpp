// "Файл": opening and saving settings files.
#include "ui/main/Zr57.h"

void TMain::N2Click() {}
void TMain::N3Click() {}
