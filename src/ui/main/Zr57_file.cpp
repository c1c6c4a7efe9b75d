// "Файл": opening and saving settings files. The file format lives in
// settings/settings_file; here the dialogs run and the outcome is reported.
#include "ui/main/Zr57.h"

#include "settings/common_texts.h"
#include "settings/settings_file.h"
#include "ui/platform/file_dialog.h"
#include "ui/platform/message_box.h"

void TMain::N2Click()
{
    const QString name = run_file_dialog(*OpenDialog1());
    if (name.isEmpty())
        return;
    open_file(name);
}

// Opening replaces the whole record and window without a question; on any
// failure both stay as they are.
void TMain::open_file(const QString &name)
{
    switch (read_settings_file(name, Settings)) {
    case Open_result::Loaded:
        Data_out_form();
        break;
    case Open_result::Cannot_open:
        Message_box(common_text::cannot_open(), common_text::file_error_caption());
        break;
    case Open_result::Damaged:
        Message_box(common_text::damaged(), common_text::file_error_caption());
        break;
    }
}

// Saving reads the window first (an invalid field stops it before the
// dialog); the record keeps what was read even when the dialog is cancelled.
// A file that cannot be written is reported, and a previous file under the
// name is kept whole.
void TMain::N3Click()
{
    if (!Data_form_in_struct())
        return;
    const QString name = run_file_dialog(*SaveDialog1());
    if (name.isEmpty())
        return;
    if (!write_settings_file(settings_file_name(name), Settings))
        Message_box(common_text::cannot_save(), common_text::file_error_caption());
}
