// What the main window shows, as a map from control name to its content, to
// compare the window before and after an operation.
#pragma once

#include "ui/main/Zr57.h"
#include "ui/platform/combo_box.h"
#include "ui/platform/mask_edit.h"
#include "ui/platform/upper_edit.h"

#include <QCheckBox>
#include <QLabel>
#include <QStringList>

#include <map>

using Window_contents = std::map<QString, QString>;

// Texts of the masked and pattern fields, item index of every combo box,
// "ticked"/"clear" of every check box, and the CAN warning "shown"/"hidden".
inline Window_contents window_contents(const TMain &main)
{
    Window_contents shown;
    for (const QLineEdit *edit : main.findChildren<QLineEdit *>())
        if (qobject_cast<const MaskEdit *>(edit) || qobject_cast<const UpperEdit *>(edit))
            shown[edit->objectName()] = edit->text();
    for (const ComboBox *box : main.findChildren<ComboBox *>())
        shown[box->objectName()] = QString::number(box->ItemIndex());
    for (const QCheckBox *box : main.findChildren<QCheckBox *>())
        shown[box->objectName()] = box->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear");
    shown[QStringLiteral("Label_CAN2_0B")] = main.Label_CAN2_0B->isHidden() ? QStringLiteral("hidden")
                                                                             : QStringLiteral("shown");
    return shown;
}

// "name: before -> after" for every control whose content differs.
inline QStringList changes(const Window_contents &before, const Window_contents &after)
{
    QStringList out;
    for (const auto &[name, text] : after)
        if (before.at(name) != text)
            out << QStringLiteral("%1: %2 -> %3").arg(name, before.at(name), text);
    return out;
}
