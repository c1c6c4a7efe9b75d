// What a screen reader is told of the windows' controls where the toolkit
// by itself would tell it too little: a list named by its label, a control
// made of pictures shown as one object, and menu items that say what they
// stand for.
#pragma once

#include <QAccessible>

class QAction;
class QWidget;

// Lists (combo boxes) are named by their accessible name, their value
// being the item they show; Qt on Linux would give a list its value for
// its name too ("Мин.", "4800") and leave the label to a relation. Made
// for every list from the moment this is first called; once, however often
// it is called.
void name_lists_by_their_labels();

// The widget is one object on the accessibility bus, of this role, with its
// accessible name (none when it has none: a separator); its children are
// not shown apart. Its accessible description is its state (the poll lamp:
// whether a poll is under way), given as its value too.
void present_as_one(QWidget &widget, QAccessible::Role role);

// The item's status tip is its accessible description (the device a COM
// item opens, what a port found on the machine is). Call it before the
// item is first shown.
void describe_by_status_tip(QAction &item);
