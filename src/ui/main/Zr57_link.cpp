// The window's side of the module link: the "Действие" and "Соединение"
// commands and the two timers.
#include "ui/main/Zr57.h"

void TMain::N6Click() {}
void TMain::N7Click() {}
void TMain::N8Click() {}
void TMain::N9Click() {}
void TMain::MainMenu_connectClick() {}
void TMain::Main_menu_disconClick() {}
void TMain::Timer1Timer() {}
void TMain::Timer_TimeOutTimer() {}
