// «Соединение → Выбор COM порта» beyond COM 1 to COM 4: the ports found on
// the machine, «Другой порт...» with the ports typed before, the marked
// port opened by «Подключить» and named in the title while connected, and
// a network address the window cannot reach, with its own message.
#include "link/ports/found_ports.h"
#include "support/answered_boxes.h"
#include "support/connection_menus.h"
#include "support/ux40_simulator.h"
#include "ui/main/Zr57.h"
#include "ui/platform/mnemonics.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTcpServer>
#include <QTest>

namespace {

QStringList titles(const QMenu *menu)
{
    QStringList t;
    for (QAction *a : menu->actions())
        t << (a->isSeparator() ? QStringLiteral("-") : without_mnemonic(a->text()));
    return t;
}

QStringList marked(const QMenu *menu)
{
    QStringList t;
    for (QAction *a : menu->actions())
        if (a->isChecked())
            t << without_mnemonic(a->text());
    return t;
}

// Chooses «Другой порт...» and types `text` into its dialog (or cancels it).
QStringList type_port(TMain &main, const QString &text, bool accept = true)
{
    QStringList offered;
    when_shown<QInputDialog>([&](QInputDialog *dialog) {
        auto *combo = dialog->findChild<QComboBox *>();
        for (int i = 0; combo && i < combo->count(); ++i)
            offered << combo->itemText(i);
        dialog->setTextValue(text);
        accept ? dialog->accept() : dialog->reject();
    });
    main.Menu_sel_other->trigger();
    return offered;
}

void open_menu(TMain &main)
{
    emit main.MainMenu_COM1_sel->aboutToShow();
}

const QString title = QStringLiteral("Настрока модуля ЖР57");

} // namespace

class TestEndToEndPorts : public QObject {
    Q_OBJECT
private slots:
    void init() { QSettings(QStringLiteral("zr57"), QStringLiteral("zr57")).remove(QStringLiteral("ports")); }

    void com_items_first_then_found_ports_then_other_port()
    {
        Settings_struct settings;
        TMain main(settings);
        QCOMPARE(titles(main.MainMenu_COM1_sel),
                 (QStringList{"COM 1", "COM 2", "COM 3", "COM 4", "-", "Другой порт..."}));
        open_menu(main);
        QStringList expected{"COM 1", "COM 2", "COM 3", "COM 4", "-"};
        for (const FoundPort &port : found_ports())
            expected << (port.summary().isEmpty() ? port.name()
                                                  : QStringLiteral("%1 (%2)").arg(port.name(), port.summary()));
        expected << "Другой порт...";
        QCOMPARE(titles(main.MainMenu_COM1_sel), expected);
        QCOMPARE(marked(main.MainMenu_COM1_sel), QStringList{"COM 1"});
        QCOMPARE(main.chosen_port(), QStringLiteral("COM1"));
    }

    void typed_ports_are_marked_and_offered_again()
    {
        Settings_struct settings;
        TMain main(settings);
        Answered_boxes boxes;
        QCOMPARE(type_port(main, QStringLiteral("tcp://plant-box:4001")), QStringList{QString()});
        QCOMPARE(main.chosen_port(), QStringLiteral("tcp://plant-box:4001"));
        QCOMPARE(marked(main.MainMenu_COM1_sel), QStringList{"tcp://plant-box:4001"});
        open_menu(main); // the typed port stays while marked
        QCOMPARE(marked(main.MainMenu_COM1_sel), QStringList{"tcp://plant-box:4001"});

        QCOMPARE(type_port(main, QStringLiteral("/dev/ttyUSB7")), QStringList{"tcp://plant-box:4001"});
        QCOMPARE(marked(main.MainMenu_COM1_sel), QStringList{"/dev/ttyUSB7"});
        // Cancelled, or a name that names no port: nothing changes.
        type_port(main, QStringLiteral("tcp://plant-box"), false);
        QCOMPARE(type_port(main, QStringLiteral("tcp://plant-box")),
                 (QStringList{"/dev/ttyUSB7", "tcp://plant-box:4001"}));
        QCOMPARE(boxes.boxes.size(), std::size_t{1});
        QVERIFY(boxes.texts().value(0).contains(QStringLiteral("tcp://plant-box")));
        QCOMPARE(main.chosen_port(), QStringLiteral("/dev/ttyUSB7"));

        // A COM item takes the mark back; the typed port leaves the menu.
        main.Menu_sel_COM3->trigger();
        QCOMPARE(main.chosen_port(), QStringLiteral("COM3"));
        open_menu(main);
        QCOMPARE(marked(main.MainMenu_COM1_sel), QStringList{"COM 3"});
        QVERIFY(!titles(main.MainMenu_COM1_sel).contains(QStringLiteral("/dev/ttyUSB7")));
    }

    // What is typed is what is opened: a port typed before that begins with
    // the typed text is offered in the list, never completed into the field,
    // and Return accepts the text as typed.
    void typed_port_is_not_completed_from_earlier_ones_data()
    {
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("typed");
        QTest::newRow("device") << "/tmp/x/ux40b" << "/tmp/x/ux40";
        QTest::newRow("network address") << "tcp://127.0.0.1:45411" << "tcp://127.0.0.1:4541";
        QTest::newRow("other letter case") << "/dev/TTYUSB0" << "/dev/ttyUSB0";
    }
    void typed_port_is_not_completed_from_earlier_ones()
    {
        QFETCH(QString, earlier);
        QFETCH(QString, typed);
        Settings_struct settings;
        TMain main(settings);
        type_port(main, earlier);
        QString in_field;
        QStringList offered;
        when_shown<QInputDialog>([&](QInputDialog *dialog) {
            auto *combo = dialog->findChild<QComboBox *>();
            for (int i = 0; combo && i < combo->count(); ++i)
                offered << combo->itemText(i);
            QLineEdit *edit = combo ? combo->lineEdit() : nullptr;
            if (!edit) {
                dialog->reject();
                return;
            }
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, typed);
            in_field = edit->text();
            QTest::keyClick(edit, Qt::Key_Return);
            if (dialog->isVisible()) // Return only took a completion
                dialog->reject();
        });
        main.Menu_sel_other->trigger();
        QCOMPARE(offered, QStringList{earlier});
        QCOMPARE(in_field, typed);
        QCOMPARE(main.chosen_port(), typed);
    }

    // The typed device is what «Подключить» opens; the title names it while
    // connected.
    void connect_opens_the_typed_device()
    {
        Ux40Simulator sim{QStringLiteral(UX40_SIM_PROGRAM)};
        const QString device = sim.start({});
        QVERIFY(device.startsWith(QStringLiteral("/dev/")));
        Answered_boxes boxes{BoxAnswer::Yes};
        Settings_struct settings;
        TMain main(settings);
        type_port(main, device);
        main.MainMenu_connect->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(main.windowTitle(), QStringLiteral("%1 — %2").arg(title, device), 10'000);
        QCOMPARE(connection_menus(main), QStringLiteral("discon control"));
        main.Main_menu_discon->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(main.windowTitle(), title, 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(connection_menus(main), QStringLiteral("connect COMs"), 10'000);
    }

    // A server that refuses: one message naming the address, then the
    // disconnected menus.
    void refused_network_port()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString address = QStringLiteral("rfc2217://127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        Answered_boxes boxes;
        Settings_struct settings;
        TMain main(settings);
        type_port(main, address);
        main.MainMenu_connect->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), std::size_t{1}, 10'000);
        QVERIFY2(boxes.texts().value(0).contains(address + QStringLiteral(": сервер отказал в соединении")),
                 qPrintable(boxes.texts().join('\n')));
        QTRY_COMPARE_WITH_TIMEOUT(connection_menus(main), QStringLiteral("connect COMs"), 10'000);
        QCOMPARE(main.windowTitle(), title);
    }
};

QTEST_MAIN(TestEndToEndPorts)
#include "test_end_to_end_ports.moc"
