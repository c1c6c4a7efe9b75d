// A drop-down list of fixed items whose text can also be typed into. Only the
// index of the selected item matters to the program, and it always follows
// the text that the box shows: a shown text that is an item's text is that
// item, any other text is no item.
#pragma once

#include <QComboBox>

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(const QStringList &items, QWidget *parent = nullptr);

    // Index of the item whose text the box shows, -1 for none. While the
    // user types, Qt completes a typed prefix to an item's text without
    // selecting that item until the editing ends; the item shown counts at
    // once, matched as the box itself matches it then (letter case aside,
    // as the completion ignores it).
    int ItemIndex() const;
    // Selects item `index`; an index outside the list selects nothing.
    void setItemIndex(int index);
};
