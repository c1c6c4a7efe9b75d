/*
 * Describes the pattern editor to screen readers through Qt's accessibility factory. Qt asks
 * editor_parts for an interface by class name; the editor gets one that leaves out its pictures,
 * and the SegmentKeys widget gets one whose children are the segments. The segments are not
 * widgets, so each is a small object that holds an index and asks SegmentKeys for its name, place
 * and state on every call. Actions travel the other way, as a signal or a focus change on that
 * widget.
 */
#include "ui/pattern/editor_accessibility.h"

#include "ui/pattern/segment_keys.h"
#include "ui/platform/picture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <array>

namespace {

// The editor as a dialog, its children but the segment pictures (the
// segments are there, named, under SegmentKeys).
class EditorInterface final : public QAccessibleWidget {
public:
    explicit EditorInterface(QWidget *editor) : QAccessibleWidget(editor, QAccessible::Dialog) {}

    int childCount() const override { return static_cast<int>(shown().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QWidgetList children = shown();
        // The index comes from outside and the list may have changed since childCount() was asked,
        // so it is checked against a fresh list.
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index])
                                                     : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // An interface without a widget behind it casts to null, which is not in the list, so the
        // answer is -1.
        return child ? static_cast<int>(shown().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }

private:
    QWidgetList shown() const
    {
        // Collected anew on each call, so that childCount, child and indexOfChild agree with the
        // widgets present; child windows are left out because they are not parts of the dialog's
        // surface.
        QWidgetList children;
        for (QObject *o : widget()->children())
            if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow() && !qobject_cast<Picture *>(w))
                children << w;
        return children;
    }
};

// One segment: a check box, checked while lit.
class SegmentItem final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    SegmentItem(SegmentKeys *keys, int index) : keys_(keys), index_(index) {}

    // keys_ is a QPointer and turns null when the widget is destroyed, while a screen reader may
    // still hold this item; the methods that read the widget therefore test it first.
    bool isValid() const override { return keys_ != nullptr; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return keys_ ? keys_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(keys_); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!keys_)
            return {};
        if (t == QAccessible::Name)
            return SegmentKeys::name_of(place());
        if (t == QAccessible::Value)
            return keys_->lit(place()) ? QCoreApplication::translate("TForm1", "включён")
                                       : QCoreApplication::translate("TForm1", "выключен");
        return {};
    }

    QRect rect() const override
    {
        if (!keys_)
            return {};
        const QRect r = keys_->rect_of(place());
        // rect_of gives coordinates within the widget, while a screen reader expects those of the
        // screen; moving the corner is enough, as the size stays the same.
        return QRect(keys_->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!keys_)
            return s;
        s.checkable = true;
        s.checked = keys_->lit(place());
        s.focusable = true;
        // The keyboard focus belongs to the whole widget, so a segment counts as focused only
        // while it is also the current one.
        s.focused = keys_->hasFocus() && keys_->current() == place();
        s.invisible = !keys_->isVisible();
        s.disabled = !keys_->isEnabled();
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // Qt finds the actions through this method. The cast matters: the class has two bases, and
        // the untyped pointer must point at the action part, not at the start of the object.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return {toggleAction(), setFocusAction()}; }
    void doAction(const QString &name) override
    {
        if (!keys_ || !keys_->isEnabled())
            return;
        // Press is accepted as well, though actionNames() does not list it, and does the same as
        // toggle.
        if (name == toggleAction() || name == pressAction()) {
            // Nothing is changed here: the signal only asks for the change, and state() goes on
            // reporting what the widget says is lit.
            emit keys_->toggle_requested(place().n, place().k);
        } else if (name == setFocusAction()) {
            // Made current before the focus moves, so that focusChild() already gives this segment
            // when the focus change is announced.
            keys_->set_current(place());
            keys_->setFocus(Qt::OtherFocusReason);
        }
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        return name == toggleAction() ? QStringList{QStringLiteral("Space")} : QStringList{};
    }

private:
    SegmentPlace place() const { return SegmentKeys::place_of(index_); }

    QPointer<SegmentKeys> keys_;
    int index_;
};

// The 32 segments, made once and kept, so that a screen reader knows each
// by the same identity as long as the editor lives.
class SegmentsInterface final : public QAccessibleWidget {
public:
    explicit SegmentsInterface(SegmentKeys *keys) : QAccessibleWidget(keys, QAccessible::Grouping) {}
    ~SegmentsInterface() override
    {
        // Qt's registry holds the segment items by their ids, and no QObject stands behind them
        // whose end would remove them, so they are deleted here. An id of 0 marks a segment that
        // was never asked for.
        for (const QAccessible::Id id : ids_)
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
    }
    // A copy would hold the same ids and delete the same items a second time.
    SegmentsInterface(const SegmentsInterface &) = delete;
    SegmentsInterface &operator=(const SegmentsInterface &) = delete;

    int childCount() const override { return static_cast<int>(ids_.size()); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Filled on the first request, which is why the array is mutable in a const method; later
        // requests find the same item by its id.
        QAccessible::Id &id = ids_[static_cast<std::size_t>(index)];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(new SegmentItem(keys(), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Slots still at 0 are skipped: an item that has not been made cannot be the one asked
        // about.
        for (std::size_t i = 0; i < ids_.size(); ++i)
            if (ids_[i] != 0 && QAccessible::accessibleInterface(ids_[i]) == child)
                return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // segment_at takes coordinates of the widget's parent, so the widget's own position is
        // added: a point at (5, 5) in a widget placed at (20, 30) is looked up as (25, 35).
        const QPoint at = keys()->mapFromGlobal(QPoint(x, y)) + keys()->pos();
        const std::optional<SegmentPlace> place = segment_at(at.x(), at.y());
        return place ? child(SegmentKeys::index_of(*place)) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        return keys()->hasFocus() ? child(SegmentKeys::index_of(keys()->current())) : nullptr;
    }

private:
    SegmentKeys *keys() const { return static_cast<SegmentKeys *>(widget()); }

    mutable std::array<QAccessible::Id, 32> ids_{};
};

// Qt tries an object's own class name and then those of its base classes. The null at the end
// leaves other classes to the other factories; a returned interface passes to Qt, which deletes
// it.
QAccessibleInterface *editor_parts(const QString &class_name, QObject *object)
{
    if (class_name == QLatin1String("TForm1"))
        if (auto *editor = qobject_cast<QWidget *>(object))
            return new EditorInterface(editor);
    if (class_name == QLatin1String("SegmentKeys"))
        if (auto *keys = qobject_cast<SegmentKeys *>(object))
            return new SegmentsInterface(keys);
    return nullptr;
}

} // namespace

void present_segments_to_accessibility()
{
    // The initialiser of the static runs on the first call only. That call should come before
    // anything asks for the editor's interface, because Qt keeps the one it has once made for an
    // object.
    static const bool installed = [] {
        QAccessible::installFactory(editor_parts);
        return true;
    }();
    (void)installed;
}
