// Showing the record in the window, reading the window into the record, and
// the form reset.
#include "ui/main/Zr57.h"

void TMain::N4Click() {}
