// Every text a window shows or can show its user: titles, labels, buttons,
// fields and their placeholders, list and combo items, headers, menus and
// their items, tool tips, status tips, "What's this", message box texts and
// the text of a browser's page. For checking that a window speaks the
// language chosen.
#pragma once

#include "ui/platform/mnemonics.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>

#include <algorithm>

namespace visible_texts_detail {

inline void add(QStringList &out, const QString &where, const QString &text)
{
    // Blank texts are dropped here, so callers can pass every property without testing it first.
    // What is kept goes in untrimmed.
    if (!text.trimmed().isEmpty())
        out << QStringLiteral("%1: %2").arg(where, text);
}

inline QString name_of(const QObject *object)
{
    // The class name comes from the meta-object, so a subclass that lacks Q_OBJECT is listed under
    // its nearest base that has it.
    const QString name = object->objectName();
    return QStringLiteral("%1 %2").arg(QLatin1String(object->metaObject()->className()),
                                       name.isEmpty() ? QStringLiteral("(unnamed)") : name);
}

// Calls itself for the items of a submenu, passing its own path on as their place. An item "b" in
// the submenu of "a" is therefore listed as "menu > QAction a > QAction b text: ...".
inline void add_action(QStringList &out, const QAction *action, const QString &where)
{
    const QString here = QStringLiteral("%1 > %2").arg(where, name_of(action));
    add(out, here + QStringLiteral(" text"), without_mnemonic(action->text())); // as drawn, the letter underlined
    // Qt makes up a tool tip from the action's text when none is set. One that equals the text,
    // with or without its mnemonic, would only repeat the entry above, so it is skipped.
    if (action->toolTip() != action->text() && action->toolTip() != without_mnemonic(action->text()))
        add(out, here + QStringLiteral(" tool tip"), action->toolTip());
    add(out, here + QStringLiteral(" status tip"), action->statusTip());
    add(out, here + QStringLiteral(" what's this"), action->whatsThis());
    if (const QMenu *menu = action->menu()) {
        add(out, here + QStringLiteral(" title"), without_mnemonic(menu->title()));
        for (const QAction *item : menu->actions())
            add_action(out, item, here);
    }
}

// The rows under `parent` in every column, with their tool tips, and the
// rows under those down to `depth` levels.
inline void add_rows(QStringList &out, const QAbstractItemModel &model, const QModelIndex &parent,
                     const QString &where, int depth)
{
    // Each level adds its row and column to the place: the third column of the first row under row
    // 1 reads "[1,0] [0,2]".
    for (int row = 0; row < model.rowCount(parent); ++row)
        for (int column = 0; column < model.columnCount(parent); ++column) {
            const QModelIndex index = model.index(row, column, parent);
            const QString here = QStringLiteral("%1 [%2,%3]").arg(where).arg(row).arg(column);
            add(out, here, index.data(Qt::DisplayRole).toString());
            add(out, here + QStringLiteral(" tool tip"), index.data(Qt::ToolTipRole).toString());
            // Children are looked for under column 0 only, where Qt's tree models hang them by
            // convention; asking every column could list the same rows several times. The depth
            // limit also ends the recursion in a model that nests without end.
            if (depth > 1 && column == 0)
                add_rows(out, model, index, here, depth - 1);
        }
}

// Takes the texts of this one widget and does not descend to its child widgets; visible_texts
// supplies those. The casts below are separate tests, not an else chain, because a widget can
// match several: a QHeaderView is also a QAbstractItemView.
inline void add_widget(QStringList &out, const QWidget *widget)
{
    const QString here = name_of(widget);
    // Any widget can carry a window title, but only a window displays it, so a title set on an
    // embedded widget is left out.
    if (widget->isWindow())
        add(out, here + QStringLiteral(" title"), widget->windowTitle());
    add(out, here + QStringLiteral(" tool tip"), widget->toolTip());
    add(out, here + QStringLiteral(" status tip"), widget->statusTip());
    add(out, here + QStringLiteral(" what's this"), widget->whatsThis());
    add(out, here + QStringLiteral(" accessible name"), widget->accessibleName());

    if (const auto *label = qobject_cast<const QLabel *>(widget))
        add(out, here, label->text());
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        add(out, here, button->text());
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        add(out, here, group->title());
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget)) {
        add(out, here, edit->text());
        add(out, here + QStringLiteral(" placeholder"), edit->placeholderText());
    }
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(widget))
        add(out, here, edit->toPlainText());
    // QTextBrowser derives from QTextEdit, so this covers both, and the plain text leaves out the
    // page's markup. QPlainTextEdit is not a QTextEdit and needs its own test above.
    if (const auto *browser = qobject_cast<const QTextEdit *>(widget))
        add(out, here, browser->toPlainText());
    // Every item is taken, not just the current one, since opening the list would show them all.
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        for (int i = 0; i < combo->count(); ++i)
            add(out, QStringLiteral("%1 item %2").arg(here).arg(i), combo->itemText(i));
    if (const auto *tabs = qobject_cast<const QTabBar *>(widget))
        for (int i = 0; i < tabs->count(); ++i) {
            add(out, QStringLiteral("%1 tab %2").arg(here).arg(i), tabs->tabText(i));
            add(out, QStringLiteral("%1 tab %2 tool tip").arg(here).arg(i), tabs->tabToolTip(i));
        }
    // The model is checked because a view may have none set, and headerData is called through it.
    // The orientation chooses between column and row headings.
    if (const auto *header = qobject_cast<const QHeaderView *>(widget); header && header->model())
        for (int section = 0; section < header->count(); ++section)
            add(out, QStringLiteral("%1 section %2").arg(here).arg(section),
                header->model()->headerData(section, header->orientation()).toString());
    // Starts at the view's root index, so a view set on a branch of its model lists that branch
    // only. Depth 2 covers the top rows and their direct children; anything deeper is not listed.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(widget); view && view->model())
        add_rows(out, *view->model(), view->rootIndex(), here, 2);
    if (const auto *box = qobject_cast<const QMessageBox *>(widget)) {
        add(out, here + QStringLiteral(" text"), box->text());
        add(out, here + QStringLiteral(" informative text"), box->informativeText());
        add(out, here + QStringLiteral(" detailed text"), box->detailedText());
    }
    if (const auto *menu = qobject_cast<const QMenu *>(widget))
        add(out, here + QStringLiteral(" title"), without_mnemonic(menu->title()));
    // For a menu these are its items. A submenu that is itself a child widget of the window is
    // visited on its own too, so its texts can appear more than once under different places.
    for (const QAction *action : widget->actions())
        add_action(out, action, here);
}

} // namespace visible_texts_detail

// The texts of `window` and of every widget inside it, each as
// "Class objectName[ where]: text".
inline QStringList visible_texts(const QWidget &window)
{
    QStringList out;
    visible_texts_detail::add_widget(out, &window);
    // findChildren searches the whole tree below the window but leaves out the window itself,
    // hence the separate call before it. Hidden widgets are included, so pages and warnings not on
    // screen at the moment are listed too.
    for (const QWidget *widget : window.findChildren<QWidget *>())
        visible_texts_detail::add_widget(out, widget);
    return out;
}

// The texts of a menu, its items and submenus, down to the last.
inline QStringList visible_texts(const QAction &menu_item)
{
    QStringList out;
    visible_texts_detail::add_action(out, &menu_item, QStringLiteral("menu"));
    return out;
}

inline bool has_cyrillic(const QString &text)
{
    // The range spans the Cyrillic and Cyrillic Supplement blocks. "Порт 1" matches at its first
    // letter, 0x041F, while "COM1" does not, its Latin C being 0x0043. One such letter is enough.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x052F; });
}

// Those of `texts` with a Cyrillic letter in them.
inline QStringList cyrillic(const QStringList &texts)
{
    QStringList found;
    // The whole entry is tested, its place included, so a Cyrillic letter in an object name counts
    // as well. Order and repeats are kept.
    for (const QString &text : texts)
        if (has_cyrillic(text))
            found << text;
    return found;
}

// Fails, listing them, when `texts` holds any.
#define EXPECT_NONE(texts)                                                                                             \
    do {                                                                                                               \
        const QStringList &found_ = (texts);                                                                           \
        QVERIFY2(found_.isEmpty(), qPrintable(QLatin1Char('\n') + found_.join(QLatin1Char('\n'))));                    \
    } while (false)
