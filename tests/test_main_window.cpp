// The main window as the user first sees it: texts, states, menus, focus
// order and components.
#include "ui/main/Zr57.h"
#include "ui/platform/combo_box.h"
#include "ui/platform/mask_edit.h"
#include "ui/platform/menu_item.h"
#include "ui/platform/mnemonics.h"
#include "ui/platform/picture.h"
#include "ui/platform/upper_edit.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

// Pins down the look and the start state of the main window: texts, fields, lists, menus, focus
// order, timers and file dialogs. Qt Test calls init() and cleanup() around every test function
// and around every data row, so each check starts from a newly built window and nothing done to
// one window reaches the next. The functions ending in _data run outside that pair and must
// describe their rows without touching main_. Widgets are looked up by object name through find(),
// which makes the names part of what is tested. Except in two_line_labels() the window is never
// shown, so states are read in ways that work on a hidden window.
class TestMainWindow : public QObject {
    Q_OBJECT

    Settings_struct settings_;
    // Owned by the test: set in init(), deleted in cleanup(), and not to be used outside that
    // pair.
    TMain *main_ = nullptr;

    // Finds a descendant at any depth by its object name and its class, so a widget of the right
    // name but another class counts as missing. The result is never null, and callers use it
    // without a check.
    template <class W>
    W *find(const char *name)
    {
        W *w = main_->findChild<W *>(QLatin1String(name));
        // QVERIFY returns without a value, which does not compile in a function that returns a
        // pointer. qFatal ends the whole test program instead and names the missing widget.
        if (!w)
            qFatal("no %s", name);
        return w;
    }

private slots:
    // settings_ is a member of the test object and so outlives every window built on it.
    void init() { main_ = new TMain(settings_); }
    void cleanup() { delete main_; }

    void window()
    {
        QCOMPARE(main_->objectName(), QStringLiteral("Main"));
        QCOMPARE(main_->windowTitle(), QStringLiteral("Настрока модуля ЖР57"));
        // The title bar offers minimizing but no maximizing; both flags are checked because either
        // can change without the other.
        QVERIFY(!(main_->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(main_->windowFlags() & Qt::WindowMinimizeButtonHint);
        // Read before any show(), so no window manager has had a chance to change it.
        QCOMPARE(main_->size(), QSize(762, 647));
    }

    // The two read-only fields, version and frequency, have no hint, as there is no range to type
    // in. The start text is not bound to the range of the hint: the module number starts at 000
    // although its hint begins at 1.
    void masked_fields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("module number") << "MaskEdit_Number_board" << "000" << "от 1 до 255" << false;
        QTest::newRow("version") << "MaskEdit_Version" << "00.00" << "" << true;
        QTest::newRow("pause") << "MaskEdit_Time_start" << "0.00" << "от 0.00 до 8.30" << false;
        QTest::newRow("no-data time-out") << "MaskEdit_Time_out_interf" << "00.5" << "от 0.5 до 99.5" << false;
        QTest::newRow("address") << "MaskEdit_RS485_adres" << "000" << "от 1 до 247" << false;
        QTest::newRow("period") << "MaskEdit_Time_measur" << "00.5" << "от 0.5 до 99.5" << false;
        QTest::newRow("stop time-out") << "MaskEdit_Time_out_stop" << "001" << "от 1 до 255" << false;
        QTest::newRow("frequency") << "MaskEdit_Freq_out" << "00000" << "" << true;
        QTest::newRow("CAN code") << "MaskEdit_CAN_Code_modul" << "000" << "от 0 до 255" << false;
        QTest::newRow("CAN number") << "MaskEdit_CAN_Number_modul" << "00000" << "от 0 до 65535" << false;
        QTest::newRow("CAN data code") << "MaskEdit_CAN_Data_code" << "000" << "от 0 до 255" << false;
        QTest::newRow("CAN byte offset") << "MaskEdit_CAN_byte_offset" << "0" << "от 0 до 6" << false;
    }

    void masked_fields()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(QString, hint);
        QFETCH(bool, readOnly);
        // Asking for MaskEdit also checks the class: a plain line edit of the same name would end
        // the run in find().
        auto *e = find<MaskEdit>(qPrintable(name));
        QCOMPARE(e->text(), shown);
        QCOMPARE(e->toolTip(), hint);
        QCOMPARE(e->isReadOnly(), readOnly);
    }

    void lists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("items");
        // True for the lists drawn in Arial of 13 pixels.
        QTest::addColumn<bool>("arial");
        QTest::newRow("brightness") << "ComboBox_LED_bright"
                                    << QStringList{"Мин.", "1", "2", "3", "4", "5", "6", "7", "Макс."} << false;
        QTest::newRow("RS-485 rate") << "ComboBox_RS485_rate" << QStringList{"4800", "9600", "19200", "38400"} << true;
        QTest::newRow("edge") << "ComboBox_Front_activ" << QStringList{"Передний", "Задний"} << false;
        QTest::newRow("format") << "ComboBox_Format_out" << QStringList{"Об/мин", "тОб/мин"} << false;
        QTest::newRow("CAN speed") << "ComboBox_CAN_speed"
                                   << QStringList{"1000", "500", "250", "200", "125", "100", "40"} << true;
        QTest::newRow("data type") << "ComboBox_CAN_Data_type"
                                   << QStringList{"unsigned int", "signed int", "float 3 байта", "float 4 байта"}
                                   << true;
        QTest::newRow("data format") << "ComboBox_CAN_Data_format"
                                     << QStringList{"####", "###.#", "##.##", "#.###"} << true;
    }

    void lists()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, items);
        QFETCH(bool, arial);
        auto *c = find<ComboBox>(qPrintable(name));
        // Gathered into one list so that a single comparison covers the number of items, their
        // words and their order.
        QStringList got;
        for (int i = 0; i < c->count(); ++i)
            got << c->itemText(i);
        QCOMPARE(got, items);
        // An editable list can show text that differs from its chosen item, so the index and the
        // text are checked separately.
        QCOMPARE(c->ItemIndex(), 0);
        QCOMPARE(c->currentText(), items.first());
        QVERIFY(c->isEditable());
        // The two font conditions are joined before the comparison. A row with false therefore
        // passes when either the family or the size differs, and does not require any particular
        // font.
        QCOMPARE(c->font().family() == QLatin1String("Arial") && c->font().pixelSize() == 13, arial);
    }

    void check_boxes_pattern_fields_and_buttons()
    {
        for (const char *name : {"CheckBox_Enable_out_error", "CheckBox_RS485_set_param",
                                 "CheckBox_Enable_measur_freq", "CheckBox_CAN_Enable"}) {
            QVERIFY(!find<QCheckBox>(name)->isChecked());
            // The check boxes carry no text of their own; the wording next to them comes from
            // separate labels, which labels_and_pictures() checks.
            QVERIFY(find<QCheckBox>(name)->text().isEmpty());
        }
        for (const char *name : {"Edit_LED_Start", "Edit_LED_Wait", "Edit_LED_Err", "Edit_LED_Stop"}) {
            auto *e = find<UpperEdit>(name);
            QCOMPARE(e->text(), QStringLiteral("00000000"));
            QVERIFY(e->isReadOnly());
            // These fields are passed over by Tab, which is why focus_order() does not list them.
            QCOMPARE(e->focusPolicy(), Qt::NoFocus);
            // Read-only stops typing but not setText(), so the program can still fill the field.
            // Letters are raised on this path too: 00003f06 comes back as 00003F06.
            e->setText(QStringLiteral("00003f06"));
            QCOMPARE(e->text(), QStringLiteral("00003F06"));
        }
        for (const char *name : {"Button_Set_LED_Start", "Button_Set_LED_Wait", "Button__Set_LED_Err",
                                 "Button__Set_LED_Stop"})
            QCOMPARE(find<QPushButton>(name)->text(), QStringLiteral("Настроить"));
    }

    void labels_and_pictures()
    {
        // Compared character by character, including the space at the end of Label19. A change of
        // wording in the window has to be repeated here.
        const std::pair<const char *, const char *> labels[] = {
            {"Label10", "Номер модуля (тип модуля)"},
            {"Label9", "Версия ПО"},
            {"Label2", "Состояние индикатора после включения питания"},
            {"Label6", "Длительность паузы после включения питания (сек.)"},
            {"Label3", "Сост. индикатора при ожид. первых данных с интерф. связи"},
            {"Label7", "Разрешить отображ. сообщения об отсутсвии данных с интерф. связи"},
            {"Label5", "Тайм-аут отсутствия данных с интерфейсов связи (сек.)"},
            {"Label4", "Сост. индикат. при отс. данных с интерф. связи"},
            {"Label8", "Яркость свечения индикатора"},
            {"Label11", "Адрес модуля ЖР57 (1 - 247)"},
            {"Label12", "Скорость обмена (бит/с)"},
            {"Label1", "Разрешить изменение парметров по интерф. RS485"},
            {"Label13", "Функция измерения частоты"},
            {"Label14", "Активный фронт импульсов"},
            {"Label15", "Период измерения частоты (сек)"},
            {"Label16", "Тайм-аут обнаружения останова (периодов измерения)"},
            {"Label17", "Формат вывода значения частоты"},
            {"Label18", "Сообщение об останове"},
            {"Label19", "Измеренная частота "},
            {"Label27", "Принимать данные по CAN интерфейсу"},
            {"Label20", "Скорость обмена (кбит/с)"},
            {"Label21", "Код модуля передатчика"},
            {"Label22", "Номер модуля передатчика"},
            {"Label23", "Код данных"},
            {"Label24", "Смещение в сообщение (байт)"},
            {"Label25", "Тип данных"},
            {"Label26", "Формат вывода данных"},
        };
        for (const auto &[name, text] : labels)
            QCOMPARE(find<QLabel>(name)->text(), QString::fromUtf8(text));
        const std::pair<const char *, const char *> groups[] = {
            {"GroupBox4", "Параметры индикатора"},
            {"GroupBox2", "Интерфейс RS-485"},
            {"GroupBox1", "Измерение частоты"},
            {"GroupBox3", "Интерфейс CAN2.0B"},
        };
        for (const auto &[name, caption] : groups)
            QCOMPARE(find<QGroupBox>(name)->title(), QString::fromUtf8(caption));

        auto *warning = find<QLabel>("Label_CAN2_0B");
        QCOMPARE(warning->text(), QStringLiteral("Интерфей CAN2.0B не поддерживается"));
        // isHidden() tells whether the widget itself was hidden. isVisible() would be false for
        // everything here, since the window is not shown, and would prove nothing.
        QVERIFY(warning->isHidden());
        QCOMPARE(warning->palette().color(QPalette::WindowText), QColor(Qt::red));

        QCOMPARE(find<Picture>("Image1")->size(), QSize(64, 44));
        auto *unlit = find<Picture>("Image2");
        auto *lit = find<Picture>("Image_flash");
        QCOMPARE(unlit->size(), QSize(16, 16));
        // Both pictures lie on the same spot, so showing or hiding the lit one is enough to switch
        // the lamp. At the start the unlit one is left to be seen.
        QCOMPARE(lit->geometry(), unlit->geometry());
        QVERIFY(!unlit->isHidden());
        QVERIFY(lit->isHidden());
    }

    // Labels of two lines never wrap to a third: not at the start size, not
    // when the window is made narrower (scroll bars appear instead). At the
    // start size the window needs no horizontal scroll bar, and every label
    // of «Параметры индикатора» stands clear of the separator below it.
    void two_line_labels_data()
    {
        QTest::addColumn<int>("width");
        // A width of 0 means that the window is not resized.
        QTest::newRow("start size") << 0;
        QTest::newRow("narrower") << 600;
    }

    void two_line_labels()
    {
        QFETCH(int, width);
        main_->show();
        // Wrapping and heights depend on the real layout, which is settled once the window is on
        // the screen.
        QVERIFY(QTest::qWaitForWindowExposed(main_));
        if (width)
            main_->resize(width, main_->height());
        auto *scroll = find<QScrollArea>("scroll");
        // The scroll bar appears or goes while events are handled after the resize, so the value
        // is polled until it fits or the time runs out. At 600 pixels, narrower than the 762 of
        // the start, the bar must be there.
        QTRY_COMPARE(scroll->horizontalScrollBar()->isVisible(), width != 0);

        int two_line_labels = 0;
        for (QLabel *l : main_->findChildren<QLabel *>()) {
            if (!l->wordWrap())
                continue;
            ++two_line_labels;
            // At a width of 10000 nothing needs to wrap, which gives the height of the unwrapped
            // text. One more line spacing is allowed on top. If a line took 15 pixels, for
            // example, 30 would pass as two lines and 45 would fail as three.
            const int one_line = l->heightForWidth(10000);
            const int needed = l->heightForWidth(l->width());
            QVERIFY2(needed <= one_line + l->fontMetrics().lineSpacing(), qPrintable(l->objectName()));
            // The label must also have been given that height by the layout, or its second line
            // would be cut off.
            QVERIFY2(l->height() >= needed, qPrintable(l->objectName()));
        }
        // Guards the loop above: a label that lost its word wrap would be skipped there without a
        // word, and shows up here as a wrong count.
        QCOMPARE(two_line_labels, 9);

        const std::pair<const char *, const char *> above[] = {
            {"Label6", "Bevel1"}, {"Label3", "Bevel2"}, {"Label4", "Bevel3"}};
        for (const auto &[label, separator] : above) {
            // QRect::bottom() is the last row inside the label, so widgets that touch give a gap
            // of 1. A gap of 4 means three free rows between text and separator. The subtraction
            // makes sense as long as both widgets have the same parent.
            const int gap = find<QWidget>(separator)->geometry().top() - find<QWidget>(label)->geometry().bottom();
            QVERIFY2(gap >= 4, label);
        }
    }

    // The last two columns differ for N6 to N9: each item is enabled in itself, but the menu
    // holding it is off while there is no connection. "Отключить" is switched off itself, so both
    // of its columns are false.
    void menu_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("available"); // enabled and every menu above it too
        QTest::newRow("N2") << "N2" << "Открыть" << QKeySequence("Ctrl+O") << true << true;
        QTest::newRow("N3") << "N3" << "Сохранить" << QKeySequence("Ctrl+S") << true << true;
        QTest::newRow("N4") << "N4" << "Сброс формы" << QKeySequence() << true << true;
        QTest::newRow("N6") << "N6" << "Прочитать настройки из модуля" << QKeySequence("Ctrl+L") << true << false;
        QTest::newRow("N7") << "N7" << "Загрузить настройки в модуль" << QKeySequence("Ctrl+W") << true << false;
        QTest::newRow("N8") << "N8" << "Сброс модуля" << QKeySequence("Ctrl+R") << true << false;
        QTest::newRow("N9") << "N9" << "Сохранить текущую настройку в памяти" << QKeySequence() << true << false;
        QTest::newRow("connect") << "MainMenu_connect" << "Подключить" << QKeySequence() << true << true;
        QTest::newRow("disconnect") << "Main_menu_discon" << "Отключить" << QKeySequence() << false << false;
        QTest::newRow("COM 1") << "Menu_sel_COM1" << "COM 1" << QKeySequence() << true << true;
        QTest::newRow("COM 4") << "Menu_sel_COM4" << "COM 4" << QKeySequence() << true << true;
        QTest::newRow("N15") << "N15" << "Инструкция по работе" << QKeySequence("F1") << true << true;
        QTest::newRow("N16") << "N16" << "О программе..." << QKeySequence("Ctrl+F1") << true << true;
    }

    void menu()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        QFETCH(bool, enabled);
        QFETCH(bool, available);
        auto *item = find<QAction>(qPrintable(name));
        QCOMPARE(without_mnemonic(item->text()), caption); // the words as they were; a letter underlined under Alt
        // A row with an empty key sequence demands that the item has no shortcut at all.
        QCOMPARE(item->shortcut(), shortcut);
        QCOMPARE(item->isEnabled(), enabled);
        QCOMPARE(menu_item_available(item), available);
    }

    void menu_tree()
    {
        // Takes any widget because the menu bar and the menus both keep their entries in
        // actions(). Separators become "-", so their places are checked along with the captions,
        // and a submenu appears under its title.
        auto titles = [](QWidget *w) {
            QStringList t;
            for (QAction *a : w->actions())
                t << (a->isSeparator() ? QStringLiteral("-") : without_mnemonic(a->text()));
            return t;
        };
        QCOMPARE(titles(main_->MainMenu1), (QStringList{"Файл", "Действие", "Соединение", "Сервис", "Помощь"}));
        QCOMPARE(titles(main_->N1), (QStringList{"Открыть", "Сохранить", "-", "Сброс формы"}));
        QCOMPARE(titles(main_->Main_menu_control),
                 (QStringList{"Прочитать настройки из модуля", "Загрузить настройки в модуль", "-", "Сброс модуля",
                              "-", "Сохранить текущую настройку в памяти"}));
        QCOMPARE(titles(main_->N10), (QStringList{"Подключить", "Отключить", "-", "Выбор COM порта"}));
        QCOMPARE(titles(main_->MainMenu_COM1_sel),
                 (QStringList{"COM 1", "COM 2", "COM 3", "COM 4", "-", "Другой порт..."}));
        QCOMPARE(titles(main_->N14),
                 (QStringList{"Инструкция по работе", "-", "О программе...", "-", "Язык / Language"}));
        // The state without a connection: the commands to the module are off, while connecting and
        // the choice of port are open.
        QVERIFY(!main_->Main_menu_control->menuAction()->isEnabled());
        QVERIFY(main_->N10->menuAction()->isEnabled());
        QVERIFY(main_->MainMenu_COM1_sel->menuAction()->isEnabled());
        QVERIFY(main_->Menu_sel_COM1->isChecked());
        for (QAction *com : {main_->Menu_sel_COM2, main_->Menu_sel_COM3, main_->Menu_sel_COM4})
            QVERIFY(!com->isChecked());
    }

    void com_items_keep_one_mark()
    {
        QAction *coms[] = {main_->Menu_sel_COM1, main_->Menu_sel_COM2, main_->Menu_sel_COM3, main_->Menu_sel_COM4};
        // Draws the four marks as a string, "x..." for the first port alone, so that a failure
        // shows at once which items are marked.
        auto marks = [&] {
            QString m;
            for (QAction *a : coms)
                m += a->isChecked() ? QLatin1Char('x') : QLatin1Char('.');
            return m;
        };
        // trigger() takes the same path as a click, which setChecked() would not.
        coms[2]->trigger();
        QCOMPARE(marks(), QStringLiteral("..x."));
        coms[2]->trigger(); // the marked item again stays marked
        QCOMPARE(marks(), QStringLiteral("..x."));
        coms[0]->trigger();
        QCOMPARE(marks(), QStringLiteral("x..."));
    }

    void com_items_name_their_device()
    {
        qputenv("ZR57_COM3", "/dev/pts/77");
        // The window was built before the variable was set, so the new device can reach the item
        // only by a refresh. Opening the menu emits this signal; the test emits it by hand to
        // avoid a real popup.
        emit main_->MainMenu_COM1_sel->aboutToShow();
        QCOMPARE(main_->Menu_sel_COM3->toolTip(), QStringLiteral("/dev/pts/77"));
        QCOMPARE(main_->Menu_sel_COM3->statusTip(), QStringLiteral("/dev/pts/77"));
        // The environment belongs to the whole process, so the variable has to go before the
        // default name can be checked, and it must not stay for later tests.
        qunsetenv("ZR57_COM3");
        emit main_->MainMenu_COM1_sel->aboutToShow();
        // Device numbers start at 0 and ports at 1, so COM 3 falls on a device ending in 2.
        QVERIFY(main_->Menu_sel_COM3->toolTip().endsWith(QLatin1String("2"))); // ttyUSB2, ttyACM2 or ttyS2
        // QMenu shows no tool tips unless told to, and the device names would stay unseen.
        QVERIFY(main_->MainMenu_COM1_sel->toolTipsVisible());
    }

    // Works on a small bar of its own, not on main_. Disabling a menu does not disable the actions
    // inside it, so trigger() would still fire them; the function bound by bind_menu_item() has to
    // look at the menus above at the moment of the call.
    void item_in_disabled_menu_does_not_run()
    {
        QMenuBar bar;
        QMenu *top = bar.addMenu(QStringLiteral("top"));
        QMenu *sub = top->addMenu(QStringLiteral("sub"));
        QAction *item = sub->addAction(QStringLiteral("item"));
        int runs = 0;
        bind_menu_item(item, &bar, [&] { ++runs; });
        item->trigger(); // a shortcut triggers the item the same way
        QCOMPARE(runs, 1);
        // The topmost menu is off while the one holding the item stays on, so looking at the
        // direct parent alone would not be enough.
        top->menuAction()->setEnabled(false);
        item->trigger();
        QCOMPARE(runs, 1);
        top->menuAction()->setEnabled(true);
        // Now the other way round: the top is on again and the nearer menu is off.
        sub->menuAction()->setEnabled(false);
        item->trigger();
        QCOMPARE(runs, 1);
        sub->menuAction()->setEnabled(true);
        // Enabling the menus is enough to make the item work again, without a new binding. The
        // count goes from 1 to 2, which also shows that the blocked calls were not kept for later.
        item->trigger();
        QCOMPARE(runs, 2);
    }

    // The 27 names are the 12 masked fields, 7 lists, 4 check boxes and 4 buttons checked above.
    // The two read-only masked fields are among them and still take the focus.
    void focus_order()
    {
        const QStringList expected = {
            "CheckBox_Enable_measur_freq", "MaskEdit_Time_measur", "MaskEdit_Time_out_stop", "Button__Set_LED_Stop",
            "MaskEdit_Freq_out", "ComboBox_Front_activ", "ComboBox_Format_out", "ComboBox_RS485_rate",
            "CheckBox_RS485_set_param", "MaskEdit_RS485_adres", "CheckBox_CAN_Enable", "MaskEdit_CAN_Number_modul",
            "MaskEdit_CAN_byte_offset", "ComboBox_CAN_Data_type", "ComboBox_CAN_Data_format",
            "MaskEdit_CAN_Code_modul", "MaskEdit_CAN_Data_code", "ComboBox_CAN_speed", "CheckBox_Enable_out_error",
            "ComboBox_LED_bright", "Button_Set_LED_Start", "Button_Set_LED_Wait", "Button__Set_LED_Err",
            "MaskEdit_Time_start", "MaskEdit_Version", "MaskEdit_Number_board", "MaskEdit_Time_out_interf"};
        // Walk the focus chain as Tab does; an editable list takes the focus
        // through its text part.
        QStringList order;
        auto *w = find<QWidget>("CheckBox_Enable_measur_freq");
        // The focus chain is a ring with no end of its own. The walk stops when as many names as
        // expected are gathered or when it is back at the starting widget, so a missing stop gives
        // a failed comparison and not an endless loop.
        do {
            // The text part of a list is counted under the name of the list. List and text part
            // can both turn up in the chain, and order.contains() below keeps the name from being
            // entered twice.
            QWidget *owner = qobject_cast<ComboBox *>(w->parentWidget()) ? w->parentWidget() : w;
            // isVisibleTo() answers whether the widget would be seen if main_ were shown, which
            // suits a window that is not. Widgets that pass the focus on to a proxy are left out,
            // as are helpers without a name.
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(main_) && !w->focusProxy()
                && !owner->objectName().isEmpty() && !order.contains(owner->objectName()))
                order << owner->objectName();
            w = w->nextInFocusChain();
        } while (order.size() < expected.size() && w != find<QWidget>("CheckBox_Enable_measur_freq"));
        QCOMPARE(order, expected);
    }

    void components()
    {
        QVERIFY(main_->Timer1->isActive());
        QCOMPARE(main_->Timer1->interval(), 10);
        // Qt's default coarse timer may be off by some percent of its interval; a tick of 10 ms is
        // asked to be precise.
        QCOMPARE(main_->Timer1->timerType(), Qt::PreciseTimer);
        QVERIFY(!main_->Timer_TimeOut->isActive());
        QCOMPARE(main_->Timer_TimeOut->interval(), 2000);

        const QStringList filters = {"Файлы настройки ЖР57 (*.z57)", "Все файлы (*.*)"};
        for (QFileDialog *d : {main_->OpenDialog1(), main_->SaveDialog1()}) {
            QCOMPARE(d->nameFilters(), filters);
            QCOMPARE(d->selectedNameFilter(), filters.first());
            // The dialogs start in the working directory of the process, whatever it is during the
            // run, so both sides are made absolute.
            QCOMPARE(d->directory().absolutePath(), QDir(QStringLiteral(".")).absolutePath());
            // The dialog itself does not ask before an existing file is replaced.
            QVERIFY(d->testOption(QFileDialog::DontConfirmOverwrite));
            // AnyFile accepts a name that does not exist yet, in the open dialog as well.
            QCOMPARE(d->fileMode(), QFileDialog::AnyFile);
        }
        QCOMPARE(main_->OpenDialog1()->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(main_->SaveDialog1()->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(main_->SaveDialog1()->windowTitle(), QStringLiteral("Сохранить параметры настройки модуля ЖР57 в файле"));
        // Two calls must give the same object: the dialog is made once and kept, so a caller may
        // set it up in one call and use it in the next.
        QCOMPARE(main_->OpenDialog1(), main_->OpenDialog1());
        QCOMPARE(main_->SaveDialog1(), main_->SaveDialog1());
    }

    // A new window has no file dialog yet; each is made when first asked for.
    void file_dialogs_are_made_when_needed()
    {
        // Holds because init() has just built this window; the dialogs made in components() went
        // with theirs.
        QVERIFY(main_->findChildren<QFileDialog *>().isEmpty());
        QFileDialog *open = main_->OpenDialog1();
        // The whole list is compared, which also shows that asking for one dialog does not create
        // the other.
        QCOMPARE(main_->findChildren<QFileDialog *>(), QList<QFileDialog *>{open});
        // As a child of the window, the dialog is deleted together with it.
        QCOMPARE(open->parent(), main_);
        QCOMPARE(open->objectName(), QStringLiteral("OpenDialog1"));
    }
};

// Builds a QApplication before the first test runs, without which no widget may be created.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
