#include "ui/platform/combo_box.h"

#include <QLineEdit>

ComboBox::ComboBox(const QStringList &items, QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    addItems(items);
    setCurrentIndex(0);
}

int ComboBox::ItemIndex() const
{
    const int index = currentIndex();
    if (index < 0 || itemText(index) != currentText())
        return -1;
    return index;
}

void ComboBox::setItemIndex(int index)
{
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}
