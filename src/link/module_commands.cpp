// The commands of the menu "Действие". Each only leaves a request code for
// the tick; a later code replaces one not yet sent.
#include "link/module_link.h"

#include "link/link_texts.h"

void ModuleLink::N6Click()
{
    command = code::read;
}

void ModuleLink::N7Click()
{
    if (Window.Data_form_in_struct() == 0)
        return;
    if (!Window.Question(link_text::ask_write(), link_text::attention()))
        return;
    // The window stays usable while the question is open: what goes out is
    // what it shows when "Да" is pressed, checked again.
    if (Window.Data_form_in_struct() == 0)
        return;
    command = code::write;
    Data_in_buf(Settings, write_buf.data());
}

void ModuleLink::N8Click()
{
    if (Window.Question(link_text::ask_reset(), link_text::attention()))
        command = code::reset;
}

void ModuleLink::N9Click()
{
    if (Window.Question(link_text::ask_store(), link_text::attention()))
        command = code::save;
}
