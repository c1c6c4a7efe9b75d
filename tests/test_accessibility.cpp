// What a screen reader is told, through the same interfaces it reads
// (QAccessibleInterface, as the accessibility bus gives them to Orca): the
// main window's controls named by their labels, with their values, roles
// and states; the poll lamp; the COM items; the «Сервис» windows; the
// pattern editor as a dialog with its 32 segments named and checkable.
#include "settings/field_table.h"
#include "settings/pattern_code.h"
#include "support/scripted_port.h"
#include "ui/main/Zr57.h"
#include "ui/pattern/led_setup_for_zr57.h"
#include "ui/pattern/segment_keys.h"
#include "ui/platform/combo_box.h"
#include "ui/platform/mask_edit.h"
#include "ui/platform/mnemonics.h"
#include "ui/platform/picture.h"
#include "ui/platform/upper_edit.h"
#include "ui/service/frequency_chart_window.h"
#include "ui/service/service_windows.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

QAccessibleInterface *reader_of(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString name_of(QAccessibleInterface *item)
{
    return item ? item->text(QAccessible::Name) : QStringLiteral("(none)");
}

// The children of an interface, as a reader walks them.
QList<QAccessibleInterface *> children_of(QAccessibleInterface *parent)
{
    QList<QAccessibleInterface *> children;
    for (int i = 0; i < parent->childCount(); ++i)
        children << parent->child(i);
    return children;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    Settings_struct settings_;

private slots:
    // Every control of the main window by the label of its row; a list's
    // and a field's value is what it shows; a check box says whether it is
    // ticked.
    void main_window_controls_by_their_labels()
    {
        ScriptedPort port;
        TMain main(settings_, &port);
        for (const Field_desc &field : field_table()) {
            const Field_controls &c = main.controls_of(field);
            QAccessibleInterface *control = reader_of(c.control());
            QVERIFY2(control, field.name);
            QCOMPARE(control->text(QAccessible::Name), field.shown_label().simplified());
            QCOMPARE(c.label->buddy(), c.control()); // a reader's "labelled by"
            switch (field.kind) {
            case Field_kind::Number:
            case Field_kind::Read_only:
            case Field_kind::Pattern:
                QCOMPARE(control->role(), QAccessible::EditableText);
                QCOMPARE(control->text(QAccessible::Value), qobject_cast<QLineEdit *>(c.control())->text());
                break;
            case Field_kind::Check:
                QCOMPARE(control->role(), QAccessible::CheckBox);
                QVERIFY(control->state().checkable);
                QVERIFY(!control->state().checked);
                c.check_box->setChecked(true);
                QVERIFY(control->state().checked);
                break;
            case Field_kind::List:
                QCOMPARE(control->role(), QAccessible::ComboBox);
                c.combo_box->setItemIndex(1);
                QCOMPARE(control->text(QAccessible::Value), c.combo_box->currentText());
                QCOMPARE(control->text(QAccessible::Name), field.shown_label().simplified()); // not the item
                break;
            }
        }
        // Read-only fields say so; the version field has its label's name.
        QVERIFY(reader_of(main.MaskEdit_Freq_out)->state().readOnly);
        QCOMPARE(name_of(reader_of(main.MaskEdit_Version)), QStringLiteral("Версия ПО"));
        QCOMPARE(reader_of(main.MaskEdit_Version)->text(QAccessible::Value), QStringLiteral("00.00"));
        QCOMPARE(name_of(reader_of(main.MaskEdit_Number_board)), QStringLiteral("Номер модуля (тип модуля)"));
    }

    // The four «Настроить» buttons keep their caption and say which pattern
    // they open the editor for.
    void pattern_buttons_name_their_pattern()
    {
        ScriptedPort port;
        TMain main(settings_, &port);
        const std::pair<QPushButton *, QLabel *> buttons[] = {
            {main.Button_Set_LED_Start, main.Label2},
            {main.Button_Set_LED_Wait, main.Label3},
            {main.Button__Set_LED_Err, main.Label4},
            {main.Button__Set_LED_Stop, main.Label18},
        };
        QStringList names;
        for (const auto &[button, label] : buttons) {
            QCOMPARE(button->text(), QStringLiteral("Настроить"));
            QAccessibleInterface *reader = reader_of(button);
            QCOMPARE(reader->role(), QAccessible::Button);
            names << reader->text(QAccessible::Name);
            QCOMPARE(names.constLast(), QStringLiteral("Настроить: ") + label->text().simplified());
        }
        names.removeDuplicates();
        QCOMPARE(names.size(), 4);
        QCOMPARE(names.constLast(), QStringLiteral("Настроить: Сообщение об останове"));
    }

    // The lamp is one picture, named, which says whether a poll is under
    // way; its two pictures are not shown apart.
    void poll_lamp()
    {
        ScriptedPort port;
        TMain main(settings_, &port);
        QAccessibleInterface *lamp = reader_of(main.Image_flash->parentWidget());
        QCOMPARE(lamp->role(), QAccessible::Graphic);
        QCOMPARE(lamp->childCount(), 0);
        QCOMPARE(lamp->text(QAccessible::Name), QStringLiteral("Лампа опроса"));
        QCOMPARE(lamp->text(QAccessible::Description), QStringLiteral("нет опроса"));
        main.Image_flash_visible(true);
        QCOMPARE(lamp->text(QAccessible::Description), QStringLiteral("опрос идёт"));
        QCOMPARE(lamp->text(QAccessible::Value), QStringLiteral("опрос идёт"));
        // Between two polls (the lamp out for half a second) polling goes
        // on; a second without one is no polling.
        main.Image_flash_visible(false);
        QCOMPARE(lamp->text(QAccessible::Description), QStringLiteral("опрос идёт"));
        QTRY_COMPARE_WITH_TIMEOUT(lamp->text(QAccessible::Description), QStringLiteral("нет опроса"), 5000);
        // The group's children: labels and controls, each named, and its
        // separator, a separator (not a frame named as its group); no
        // nameless pictures.
        QAccessibleInterface *group = reader_of(main.GroupBox1);
        for (QAccessibleInterface *child : children_of(group))
            QVERIFY2(!child->text(QAccessible::Name).isEmpty() || child->object() == main.Bevel4,
                     qPrintable(child->object() ? child->object()->objectName() : QString()));
        QCOMPARE(reader_of(main.Bevel4)->role(), QAccessible::Separator);
        QCOMPARE(reader_of(main.Bevel4)->text(QAccessible::Name), QString());
    }

    // The COM items as menu items, checkable, with the device each opens
    // as its description.
    void com_items_describe_their_device()
    {
        ScriptedPort port;
        TMain main(settings_, &port);
        qputenv("ZR57_COM3", "/dev/pts/77");
        emit main.MainMenu_COM1_sel->aboutToShow();
        QAccessibleInterface *menu = reader_of(main.MainMenu_COM1_sel);
        QAccessibleInterface *com3 = menu->child(2);
        QCOMPARE(com3->object(), main.Menu_sel_COM3);
        QCOMPARE(com3->role(), QAccessible::MenuItem);
        QCOMPARE(com3->text(QAccessible::Name), QStringLiteral("COM 3"));
        QCOMPARE(com3->text(QAccessible::Description), QStringLiteral("/dev/pts/77"));
        QVERIFY(com3->state().checkable);
        QVERIFY(!com3->state().checked);
        QVERIFY(menu->child(0)->state().checked);
        QCOMPARE(menu->indexOfChild(com3), 2);
        QCOMPARE(com3->parent(), menu);
        com3->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(main.Menu_sel_COM3->isChecked());
        qunsetenv("ZR57_COM3");
        // The menus' own items are named without their underlined letter.
        QCOMPARE(name_of(reader_of(main.MainMenu1)->child(0)), QStringLiteral("Файл"));
    }

    // The chart's list of spans is named by its label.
    void chart_span_named_by_its_label()
    {
        ScriptedPort port;
        TMain main(settings_, &port);
        FrequencyChartWindow *chart = main.Service->Freq_chart();
        QAccessibleInterface *span = reader_of(chart->ComboBox_span);
        QCOMPARE(span->text(QAccessible::Name), QStringLiteral("Интервал"));
        QCOMPARE(span->text(QAccessible::Value), QStringLiteral("10 мин"));
        QCOMPARE(chart->findChild<QLabel *>(QStringLiteral("Label_span"))->buddy(), chart->ComboBox_span);
    }

    // The editor: a dialog named by its title; its segments one group of
    // 32 check boxes (four digits of seven bars and a point) named by digit
    // and segment, checked while lit, the
    // marked one focused; the code field named by its label.
    void pattern_editor()
    {
        TForm1 form;
        QAccessibleInterface *dialog = reader_of(&form);
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("Вид индикатора"));
        for (QAccessibleInterface *child : children_of(dialog))
            QVERIFY2(!qobject_cast<Picture *>(child->object()), "a segment picture among the dialog's children");
        QCOMPARE(name_of(reader_of(form.Edit1)), QStringLiteral("Цифровой код состояния индикатора"));

        QAccessibleInterface *segments = reader_of(form.Segments);
        QVERIFY(children_of(dialog).contains(segments));
        QCOMPARE(segments->role(), QAccessible::Grouping);
        QCOMPARE(segments->childCount(), 32);
        QCOMPARE(name_of(segments->child(0)), QStringLiteral("разряд 1, сегмент a"));
        QCOMPARE(name_of(segments->child(14)), QStringLiteral("разряд 2, сегмент g"));
        QCOMPARE(name_of(segments->child(31)), QStringLiteral("разряд 4, точка"));
        QStringList names;
        for (QAccessibleInterface *segment : children_of(segments)) {
            QCOMPARE(segment->role(), QAccessible::CheckBox);
            QVERIFY(segment->state().checkable);
            QVERIFY(!segment->state().checked);
            QCOMPARE(segment->parent(), segments);
            names << segment->text(QAccessible::Name);
        }
        names.removeDuplicates();
        QCOMPARE(names.size(), 32);
        QAccessibleInterface *g2 = segments->child(14);
        QCOMPARE(segments->indexOfChild(g2), 14);
        QCOMPARE(segments->child(14), g2); // the same one each time

        // Lit segments are checked, and say so.
        form.Led_code = segment_mask(2, 6);
        form.Out_data();
        QVERIFY(g2->state().checked);
        QCOMPARE(g2->text(QAccessible::Value), QStringLiteral("включён"));
        QVERIFY(!segments->child(0)->state().checked);
        // Its place on the screen: the segment's own.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const SegmentRect r = segment_rect(2, 6);
        QCOMPARE(g2->rect(), QRect(form.mapToGlobal(QPoint(r.left, r.top)), QSize(r.width, r.height)));
        QCOMPARE(segments->childAt(g2->rect().center().x(), g2->rect().center().y()), g2);
        // A reader's "toggle" on a segment lights or darkens it.
        g2->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(form.Led_code, 0u);
        QVERIFY(!g2->state().checked);
        // The marked segment is the focused one while the segments have the
        // focus.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Segments->setFocus();
        form.Segments->set_current({2, 6});
        QVERIFY(g2->state().focused);
        QCOMPARE(segments->focusChild(), g2);
        QVERIFY(!segments->child(0)->state().focused);
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
