// A drop-down list of fixed items whose text can also be typed into. Only the
// index of the selected item matters to the program: once the user has typed
// a text that is not the selected item's, no item is selected.
#pragma once

#include <QComboBox>

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(const QStringList &items, QWidget *parent = nullptr);

    // Index of the selected item, -1 for none.
    int ItemIndex() const;
    // Selects item `index`; an index outside the list selects nothing.
    void setItemIndex(int index);
};
