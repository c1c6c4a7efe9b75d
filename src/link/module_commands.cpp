// The commands of the menu "Действие". Each only leaves a request code for
// the tick; a later code replaces one not yet sent.
#include "link/module_link.h"

#include <QString>

void ModuleLink::N6Click()
{
    command = code::read;
}

void ModuleLink::N7Click()
{
    if (Window.Data_form_in_struct() == 0)
        return;
    if (!Window.Question(QStringLiteral("Выполнить передачу параметров в модуль ЖР57?"), QStringLiteral("Внимание!")))
        return;
    command = code::write;
    Data_in_buf(Settings, write_buf.data());
}

void ModuleLink::N8Click()
{
    if (Window.Question(QStringLiteral("Выполнить сброс модуля ЖР57?"), QStringLiteral("Внимание!")))
        command = code::reset;
}

void ModuleLink::N9Click()
{
    if (Window.Question(QStringLiteral("Сохранить текущие настроки модуля ЖР57 \n\r в энергонезависимой памяти?"),
                        QStringLiteral("Внимание!")))
        command = code::save;
}
