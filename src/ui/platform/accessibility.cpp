/*
 * Supplies the accessibility interfaces for combo boxes, for widgets shown as a single object and
 * for menu items with a description. The public functions at the end install one factory and, for
 * the last two kinds, leave a property on the object. When the toolkit asks for an interface,
 * made_here reads that property and picks the class. The toolkit keeps an interface once it is
 * made, so an object has to be marked before it is first asked about.
 */
#include "ui/platform/accessibility.h"

#include "ui/platform/mnemonics.h"

#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// The marks are dynamic properties of the object itself, so they vanish with it and no table has
// to be kept here.
const char *const role_property = "zr57_accessible_role";
const char *const described_property = "zr57_described_by_status_tip";

// A widget and its children as one object.
class WholeWidget final : public QAccessibleWidget {
public:
    WholeWidget(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // These four answers belong together: a count of 0 with a child still found by index or
    // position would contradict itself.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    // Its own name only: not the caption of the group it lies in, which
    // the toolkit would take for a widget without one.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->accessibleName();
        // Both questions get the same text, so a reader that asks for only one of them still
        // learns it.
        if (t == QAccessible::Value || t == QAccessible::Description)
            return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }
};

// A list: its accessible name, or (without one) the text it shows, as
// its name; the text it shows as its value; its drop-down list and, when
// it can be typed into, its text field as its children.
class NamedList final : public QAccessibleWidget {
public:
    explicit NamedList(QComboBox *list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value || (t == QAccessible::Name && list()->accessibleName().isEmpty()))
            return list()->isEditable() ? list()->lineEdit()->text() : list()->currentText();
        return QAccessibleWidget::text(t);
    }
    // Index 0 is the drop-down list and index 1 the text field, which exists only while the list
    // is editable. child() and indexOfChild() must keep to the same numbering.
    int childCount() const override { return list()->isEditable() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(list()->view());
        if (index == 1 && list()->isEditable())
            return QAccessible::queryAccessibleInterface(list()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        // Compares the objects behind the interfaces, not the interface pointers.
        if (child->object() == list()->view())
            return 0;
        if (list()->isEditable() && child->object() == list()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!list()->isEditable())
            return nullptr;
        const QLineEdit *edit = list()->lineEdit();
        // x and y are screen coordinates, so the field's corner is mapped to the screen first.
        // Only the text field can be hit; the drop-down list is not looked for here.
        return QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y) ? child(1) : nullptr;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name != showMenuAction() && name != pressAction())
            return;
        // Both actions do the same: they open the list, or close it if it is open.
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // The cast holds because the constructor takes nothing but a QComboBox.
    QComboBox *list() const { return static_cast<QComboBox *>(widget()); }
};

// A menu item as the toolkit shows one, with its status tip as its
// description.
class DescribedItem final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit DescribedItem(QAction *item) : item_(item) {}

    // Valid only while the action exists and belongs to some menu; item_ turns null by itself when
    // the action is destroyed.
    bool isValid() const override { return item_ && menu(); }
    QObject *object() const override { return item_.data(); }
    QWindow *window() const override
    {
        const QWidget *shown_in = menu();
        // An item has no window of its own, so it gives the one of the menu that holds it.
        return shown_in ? shown_in->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(menu()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return without_mnemonic(item_->text());
        case QAccessible::Description:
            return item_->statusTip();
        case QAccessible::Accelerator:
            return item_->shortcut().toString(QKeySequence::NativeText);
        default:
            return {};
        }
    }

    QRect rect() const override
    {
        const QMenu *shown_in = menu();
        if (!shown_in)
            return {};
        // actionGeometry() is relative to the menu, while the toolkit expects screen coordinates.
        return shown_in->actionGeometry(item_).translated(shown_in->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        const QMenu *shown_in = menu();
        // An item counts as invisible when it is in no menu, when its menu is closed or when it is
        // hidden itself.
        s.invisible = !shown_in || !shown_in->isVisible() || !item_->isVisible();
        s.focused = shown_in && shown_in->activeAction() == item_;
        s.disabled = !item_->isEnabled();
        s.checkable = item_->isCheckable();
        s.checked = item_->isChecked();
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast is needed: the class has two bases at different addresses, and a plain this
        // passed as void * would point to the wrong one.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // Any other action name, or a disabled item, does nothing.
        if (name == pressAction() && item_->isEnabled())
            item_->trigger();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // Takes the first menu among the objects the action was added to, so an action in two menus is
    // placed in one of them. Gives null when the action is gone or is in no menu; window(), rect()
    // and state() rely on that.
    QMenu *menu() const
    {
        if (!item_)
            return nullptr;
        const QObjectList shown_in = item_->associatedObjects();
        for (QObject *holder : shown_in)
            if (auto *m = qobject_cast<QMenu *>(holder))
                return m;
        return nullptr;
    }

    QPointer<QAction> item_;
};

// Chooses the interface for an object, or returns null so that the toolkit goes on looking. For a
// QPushButton it is asked about "QPushButton", then its base classes; only the first question can
// be answered. The toolkit takes over the new interface and deletes it.
QAccessibleInterface *made_here(const QString &class_name, QObject *object)
{
    // Asked for each class from the object's own up; answered for its own.
    if (!object || class_name != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (auto *item = qobject_cast<QAction *>(object); item && item->property(described_property).toBool())
        return new DescribedItem(item);
    // Needs no mark. As this test comes before the one for a role, a combo box stays a NamedList
    // even if present_as_one() was called on it.
    if (auto *list = qobject_cast<QComboBox *>(object))
        return new NamedList(list);
    // An object that was never marked has no such property and gives an invalid value, which is
    // told apart from a role of 0.
    const QVariant role = object->property(role_property);
    if (auto *widget = qobject_cast<QWidget *>(object); widget && role.isValid())
        return new WholeWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
    return nullptr;
}

void install_factory()
{
    // The initialiser of a local static runs on the first call only, so the factory is registered
    // once whichever public function comes first.
    static const bool installed = [] {
        QAccessible::installFactory(made_here);
        return true;
    }();
    (void)installed;
}

} // namespace

// Installing the factory is enough, since made_here recognises combo boxes by their type. The name
// they report is their accessible name, or else the text shown.
void name_lists_by_their_labels()
{
    install_factory();
}

void present_as_one(QWidget &widget, QAccessible::Role role)
{
    install_factory();
    // Stored as an int, which made_here turns back into a role. The interface copies the role when
    // it is made, so a later call does not change an existing one.
    widget.setProperty(role_property, static_cast<int>(role));
}

void describe_by_status_tip(QAction &item)
{
    install_factory();
    // The status tip itself is read at each request, so it may be set or changed after this call.
    // The item also has to be in a menu for its interface to be valid.
    item.setProperty(described_property, true);
}
