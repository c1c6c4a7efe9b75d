// The menu «Сервис» of the main window: where it stands, its items and
// keys, and the two windows it opens, which record from the start and leave
// the main window as it is.
#include "support/answered_boxes.h"
#include "support/connection_menus.h"
#include "support/scripted_port.h"
#include "support/window_contents.h"
#include "ui/main/Zr57.h"
#include "ui/platform/menu_item.h"
#include "ui/service/exchange_log_window.h"
#include "ui/service/frequency_chart_window.h"
#include "ui/service/service_windows.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

class TestServiceMenu : public QObject {
    Q_OBJECT
private slots:
    void menu()
    {
        Settings_struct settings;
        ScriptedPort port;
        TMain main(settings, &port);
        QStringList titles;
        for (QAction *a : main.MainMenu1->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"Файл", "Действие", "Соединение", "Сервис", "Помощь"}));
        QCOMPARE(main.MainMenu1->actions()[3], main.Menu_service->menuAction());
        QCOMPARE(main.Menu_service->actions(), (QList<QAction *>{main.Menu_exchange_log, main.Menu_freq_chart}));

        const std::tuple<QAction *, const char *, const char *> items[] = {
            {main.Menu_exchange_log, "Журнал обмена", "Ctrl+J"},
            {main.Menu_freq_chart, "График частоты", "Ctrl+G"},
        };
        for (const auto &[item, caption, key] : items) {
            QCOMPARE(item->text(), QString::fromUtf8(caption));
            QCOMPARE(item->shortcut(), QKeySequence(QString::fromLatin1(key)));
            QCOMPARE(item->shortcutContext(), Qt::ApplicationShortcut); // from the service windows too
            QVERIFY(menu_item_available(item));
        }
        // Neither key is one the window had already.
        QList<QKeySequence> keys;
        for (QAction *a : main.findChildren<QAction *>())
            if (!a->shortcut().isEmpty())
                keys << a->shortcut();
        QCOMPARE(keys.count(QKeySequence(QStringLiteral("Ctrl+J"))), 1);
        QCOMPARE(keys.count(QKeySequence(QStringLiteral("Ctrl+G"))), 1);
    }

    // The log and the chart hear the link from the window's first moment;
    // their windows come when asked, beside the main window, and closing
    // one only hides it.
    void windows_record_from_the_start()
    {
        Settings_struct settings;
        ScriptedPort port;
        TMain main(settings, &port);
        main.show();
        const Window_contents before = window_contents(main);
        main.MainMenu_connect->trigger();
        main.Link.Timer1Timer();
        QCOMPARE(main.Service->Log.size(), 2); // port opened, mode request

        main.Menu_exchange_log->trigger();
        ExchangeLogWindow *log = main.Service->Exchange_log();
        QVERIFY(log->isVisible());
        QVERIFY(!log->isModal());
        QVERIFY(log->isWindow());
        QCOMPARE(log->parentWidget(), nullptr); // not disabled with the main window under the pattern editor
        QCOMPARE(log->model().rowCount(), 2);
        QCOMPARE(log->windowTitle(), QStringLiteral("Журнал обмена"));

        main.Menu_freq_chart->trigger();
        FrequencyChartWindow *chart = main.Service->Freq_chart();
        QVERIFY(chart->isVisible());
        QVERIFY(!chart->isModal());
        QCOMPARE(chart->windowTitle(), QStringLiteral("График частоты"));

        // The main window stays as it was, and usable.
        QVERIFY(main.isEnabled());
        QCOMPARE(window_contents(main), before);
        QCOMPARE(connection_menus(main), QString());

        log->close();
        QVERIFY(log->isHidden());
        port.arrive(QByteArray::fromHex("10 28 00"));
        for (int i = 0; i < 4; ++i)
            main.Link.Timer1Timer();
        QCOMPARE(main.Service->Log.size(), 4); // recording goes on
        main.Menu_exchange_log->trigger();
        QCOMPARE(main.Service->Exchange_log(), log);
        QVERIFY(log->isVisible());
        QCOMPARE(log->model().rowCount(), 4);
    }

    // The open windows catch up right after the ticks of Timer1.
    void timer1_paces_the_windows()
    {
        Answered_boxes boxes; // the unanswered request's time-out, should it come first
        Settings_struct settings;
        ScriptedPort port;
        TMain main(settings, &port);
        main.show();
        main.Menu_exchange_log->trigger();
        ExchangeLogWindow *log = main.Service->Exchange_log();
        QCOMPARE(log->model().rowCount(), 0);
        main.MainMenu_connect->trigger(); // the port opens; no tick has run
        QVERIFY(log->waiting());
        QTRY_COMPARE_WITH_TIMEOUT(log->model().rowCount(), 2, 5000); // and the mode request of the first tick
    }
};

QTEST_MAIN(TestServiceMenu)
#include "test_service_menu.moc"
