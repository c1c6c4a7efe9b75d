// The window from the keyboard alone: every menu and item with an underlined
// letter of its own (shown only while the keyboard works the menus), F10,
// the Tab key through the controls without a stop on the scroll area, and a
// focus that can be seen on every kind of control.
#include "support/scripted_port.h"
#include "ui/main/Zr57.h"
#include "ui/platform/keyboard_style.h"
#include "ui/platform/mask_edit.h"
#include "ui/platform/mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOption>
#include <QTest>

namespace {

// The items of a menu bar or menu and of the menus under them that have a
// caption of their own (the ports found on the machine come and go).
void each_menu(QWidget &menu, const std::function<void(QWidget &, const QList<QAction *> &)> &act)
{
    QList<QAction *> items;
    for (QAction *item : menu.actions())
        if (!item->isSeparator() && item->objectName() != QLatin1String("Menu_sel_port"))
            items << item;
    act(menu, items);
    for (QAction *item : items)
        if (item->menu())
            each_menu(*item->menu(), act);
}

// How many pixels of a widget, drawn by the style, have the selection
// colour.
int highlighted_pixels(QWidget &widget)
{
    const QImage image = widget.grab().toImage();
    const QColor highlight = widget.palette().color(QPalette::Active, QPalette::Highlight);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == highlight)
                ++count;
    return count;
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

    Settings_struct settings_;

private slots:
    void initTestCase() { QApplication::setStyle(new KeyboardStyle); }

    // Each menu and item has its letter, none twice in one menu, and its
    // caption keeps its words.
    void every_menu_item_has_a_letter_of_its_own()
    {
        ScriptedPort port;
        TMain main(settings_, &port);
        int menus = 0;
        each_menu(*main.MainMenu1, [&menus](QWidget &menu, const QList<QAction *> &items) {
            ++menus;
            QSet<QChar> letters;
            for (const QAction *item : items) {
                const QChar letter = mnemonic_of(item->text());
                QVERIFY2(!letter.isNull(), qPrintable(item->text()));
                QVERIFY2(!letters.contains(letter), qPrintable(menu.objectName() + QLatin1Char(' ') + item->text()));
                letters.insert(letter);
                QCOMPARE(item->text().count(QLatin1Char('&')), 1);
            }
        });
        QCOMPARE(menus, 8); // the bar, Файл, Действие, Соединение, Выбор COM порта, Сервис, Помощь, Язык
        QCOMPARE(main.N1->title(), QStringLiteral("&Файл"));
        QCOMPARE(main.N10->title(), QStringLiteral("&Соединение"));
        QCOMPARE(main.Menu_service->title(), QStringLiteral("С&ервис")); // С is Соединение's
        QCOMPARE(main.Menu_sel_COM2->text(), QStringLiteral("COM &2"));
        QCOMPARE(without_mnemonic(QStringLiteral("A&&B &C")), QStringLiteral("A&B C"));
        QCOMPARE(escaped_for_caption(QStringLiteral("/dev/usb-A&B")), QStringLiteral("/dev/usb-A&&B"));
    }

    // The letters are drawn underlined only while the keyboard works the
    // menus: while Alt is held, and while a menu the keyboard opened is
    // open.
    void letters_shown_only_under_alt()
    {
        auto *style = qobject_cast<KeyboardStyle *>(QApplication::style());
        QVERIFY(style);
        ScriptedPort port;
        TMain main(settings_, &port);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QCOMPARE(style->styleHint(QStyle::SH_UnderlineShortcut, nullptr, main.MainMenu1), 0);
        QTest::keyPress(&main, Qt::Key_Alt, Qt::AltModifier);
        QVERIFY(style->letters_shown());
        QCOMPARE(style->styleHint(QStyle::SH_UnderlineShortcut, nullptr, main.MainMenu1), 1);
        const auto ef = static_cast<Qt::Key>(QChar(u'Ф').unicode());
        QTest::sendKeyEvent(QTest::Press, &main, ef, QStringLiteral("ф"), Qt::AltModifier); // opens «Файл»
        QTest::sendKeyEvent(QTest::Release, &main, ef, QStringLiteral("ф"), Qt::AltModifier);
        QTest::keyRelease(&main, Qt::Key_Alt);
        QTRY_VERIFY(main.N1->isVisible());
        QVERIFY(style->letters_shown()); // the menu the keyboard opened keeps them
        QTest::keyClick(main.N1, Qt::Key_Escape);
        QTRY_VERIFY(!main.N1->isVisible());
        if (QApplication::focusWidget() == main.MainMenu1) // back in the menu bar: out of it too
            QTest::keyClick(main.MainMenu1, Qt::Key_Escape);
        QTRY_VERIFY(!style->letters_shown());
        QCOMPARE(style->styleHint(QStyle::SH_UnderlineShortcut, nullptr, main.MainMenu1), 0);
    }

    // F10 opens the first menu, «Файл».
    void f10_opens_the_menu()
    {
        ScriptedPort port;
        TMain main(settings_, &port);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::keyClick(main.CheckBox_Enable_measur_freq, Qt::Key_F10);
        QTRY_VERIFY(main.N1->isVisible());
        QCOMPARE(main.MainMenu1->activeAction(), main.N1->menuAction());
        main.N1->hide();
    }

    // Tab goes through the controls in the window's order and round again,
    // never stopping on the scroll area that holds them.
    void tab_stops_on_controls_only()
    {
        ScriptedPort port;
        TMain main(settings_, &port);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        auto *scroll = main.findChild<QScrollArea *>(QStringLiteral("scroll"));
        QCOMPARE(scroll->focusPolicy(), Qt::NoFocus);
        QWidget *first = QApplication::focusWidget();
        QCOMPARE(first, main.CheckBox_Enable_measur_freq);
        QList<QWidget *> stops;
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            QVERIFY(now != scroll && now != scroll->viewport());
            if (now == first)
                break;
            stops << now;
        }
        QCOMPARE(stops.size(), 26); // the 27 controls of the focus order, the first again
        QCOMPARE(stops.constLast(), main.MaskEdit_Time_out_interf);
    }

    // The control with the focus shows it: a ring of the selection colour,
    // on a check box (a box without a caption), a field, a list and a
    // button alike.
    void focus_can_be_seen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("check box") << "check box";
        QTest::newRow("field") << "field";
        QTest::newRow("list") << "list";
        QTest::newRow("button") << "button";
    }

    void focus_can_be_seen()
    {
        QFETCH(QString, kind);
        QWidget window;
        auto *other = new QLineEdit(&window);
        QWidget *control = nullptr;
        if (kind == QLatin1String("check box"))
            control = new QCheckBox(&window);
        else if (kind == QLatin1String("field"))
            control = new QLineEdit(&window);
        else if (kind == QLatin1String("list"))
            control = new QComboBox(&window);
        else
            control = new QPushButton(QStringLiteral("Настроить"), &window);
        if (auto *list = qobject_cast<QComboBox *>(control))
            list->addItems({QStringLiteral("4800"), QStringLiteral("9600")});
        control->move(0, 40);
        control->adjustSize();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        const int without = highlighted_pixels(*control);
        control->setFocus();
        QVERIFY(control->hasFocus());
        const int with = highlighted_pixels(*control);
        // A ring two pixels wide round a box of 13 pixels at least.
        QVERIFY2(with - without >= 2 * 4 * 11, qPrintable(QStringLiteral("%1 -> %2").arg(without).arg(with)));
    }
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
