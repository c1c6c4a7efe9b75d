/*
 * Turns the text shown in an editable list into an item index, asking the current index first and
 * searching by text when the two disagree.
 */
#include "ui/platform/combo_box.h"

#include "ui/platform/accessibility.h"

#include <QCompleter>

ComboBox::ComboBox(const QStringList &items, QWidget *parent) : QComboBox(parent)
{
    name_lists_by_their_labels();
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    addItems(items);
    setCurrentIndex(0);
}

int ComboBox::ItemIndex() const
{
    const QString shown = currentText();
    const int index = currentIndex();
    // Among items of equal text this keeps the selected one, where findText would return the
    // first.
    if (index >= 0 && itemText(index) == shown)
        return index;
    if (shown.isEmpty())
        return -1;
    Qt::MatchFlags match = Qt::MatchFixedString;
    if (completer() && completer()->caseSensitivity() == Qt::CaseSensitive)
        match |= Qt::MatchCaseSensitive;
    return findText(shown, match);
}

void ComboBox::setItemIndex(int index)
{
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}
