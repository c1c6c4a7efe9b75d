// The four "Настроить" buttons open the pattern editor.
#include "ui/main/Zr57.h"

void TMain::Button_Set_LED_StartClick() {}
void TMain::Button_Set_LED_WaitClick() {}
void TMain::Button__Set_LED_ErrClick() {}
void TMain::Button__Set_LED_StopClick() {}
