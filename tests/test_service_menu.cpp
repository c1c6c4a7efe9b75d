// The menu «Сервис» of the main window: where it stands, its items and
// keys, and the two windows it opens, which record from the start and leave
// the main window as it is.
#include "support/answered_boxes.h"
#include "support/connection_menus.h"
#include "support/scripted_port.h"
#include "support/window_contents.h"
#include "ui/main/Zr57.h"
#include "ui/platform/mask_edit.h"
#include "ui/platform/menu_item.h"
#include "ui/platform/mnemonics.h"
#include "ui/service/exchange_log_window.h"
#include "ui/service/frequency_chart_window.h"
#include "ui/service/service_windows.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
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
            titles << without_mnemonic(a->text());
        QCOMPARE(titles, (QStringList{"Файл", "Действие", "Соединение", "Сервис", "Помощь"}));
        QCOMPARE(main.MainMenu1->actions()[3], main.Menu_service->menuAction());
        QCOMPARE(main.Menu_service->actions(), (QList<QAction *>{main.Menu_exchange_log, main.Menu_freq_chart}));

        const std::tuple<QAction *, const char *, const char *> items[] = {
            {main.Menu_exchange_log, "Журнал обмена", "Ctrl+J"},
            {main.Menu_freq_chart, "График частоты", "Ctrl+G"},
        };
        for (const auto &[item, caption, key] : items) {
            QCOMPARE(without_mnemonic(item->text()), QString::fromUtf8(caption));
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
        // Windows on the accessibility bus, named by their titles.
        for (QWidget *window : {static_cast<QWidget *>(log), static_cast<QWidget *>(chart)}) {
            QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(window);
            QVERIFY(frame);
            QCOMPARE(frame->role(), QAccessible::Window);
            QCOMPARE(frame->text(QAccessible::Name), window->windowTitle());
        }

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

    // The main window, the newest row of the log and the chart's «Последнее»
    // show the same reading after every tick, the moment the link has it;
    // a reply that stops short is a reading for none of them.
    void every_view_shows_the_reading_of_the_moment()
    {
        Answered_boxes boxes;
        Settings_struct settings;
        ScriptedPort port;
        TMain main(settings, &port);
        main.Driver.Timer1().stop(); // the test ticks
        main.show();
        main.Menu_exchange_log->trigger();
        main.Menu_freq_chart->trigger();
        ExchangeLogWindow *log = main.Service->Exchange_log();
        FrequencyChartWindow *chart = main.Service->Freq_chart();
        auto tick = [&] {
            main.Link.Timer1Timer();
            emit main.Driver.ticked();
        };
        main.MainMenu_connect->trigger();
        for (const char *reply : {"10 28 00", "10 20 00", "40 80 00", "44 80 28 02 2d 01"}) {
            tick();
            port.arrive(QByteArray::fromHex(reply));
            for (int i = 0; i < 4; ++i)
                tick();
        }
        QVERIFY(main.Link.connected());

        auto newest_reading = [&]() -> QString {
            const ExchangeLogModel &model = log->model();
            for (int row = model.rowCount() - 1; row >= 0; --row) {
                const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^ответ: частота (\\d+)$"))
                                                      .match(model.index(row, ExchangeLogModel::Meaning).data().toString());
                if (m.hasMatch())
                    return m.captured(1);
            }
            return QStringLiteral("—");
        };
        auto shown = [&] {
            return QStringList{QString::number(main.MaskEdit_Freq_out->text().toInt()), newest_reading(),
                               chart->Label_last->text()};
        };
        QStringList seen;
        const char *readings[] = {"dc 05", "e8 03", "dc", "10 27", "00 00"}; // "dc": stops short
        for (const char *value : readings) {
            while (!main.Link.busy())
                tick();
            port.arrive(QByteArray::fromHex(QByteArray("44 80 1d 02 ") + value));
            for (int i = 0; i < 6; ++i) {
                tick();
                const QStringList views = shown();
                if (views != QStringList{"0", "—", "—"})
                    QVERIFY2(views.count(views[0]) == 3, qPrintable(views.join(QStringLiteral(" / "))));
            }
            seen << shown()[0];
        }
        QCOMPARE(seen, (QStringList{"1500", "1000", "1000", "10000", "0"}));
    }
};

QTEST_MAIN(TestServiceMenu)
#include "test_service_menu.moc"
