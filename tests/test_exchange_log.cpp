// The exchange log: the rows it keeps of the link's trace and events, what
// counts as an error, its bound, the poll filter, saving, and its window: a
// table that catches up in batches, paints only what a batch adds, copies,
// and reads to assistive technology.
#include "link/trace_text.h"
#include "settings/atomic_file.h"
#include "support/answered_boxes.h"
#include "support/files.h"
#include "support/service_rig.h"
#include "ui/platform/file_dialog.h"
#include "ui/service/exchange_log.h"
#include "ui/service/exchange_log_window.h"
#include "ui/service/log_table.h"
#include "ui/service/service_file.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QBrush>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

namespace {

using LogRig = ServiceRig<ExchangeLog>;

// Each row as the table shows it: "direction bytes | meaning", with "!" in
// front of a row shown as an error (in red).
QStringList rows(const ExchangeLogModel &model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r) {
        auto cell = [&](int column, int role = Qt::DisplayRole) { return model.index(r, column).data(role); };
        const QString bytes = cell(ExchangeLogModel::Bytes).toString();
        const bool red = cell(ExchangeLogModel::Time, Qt::ForegroundRole).isValid();
        out << QStringLiteral("%1%2%3 | %4")
                   .arg(red ? QStringLiteral("! ") : QString(),
                        cell(ExchangeLogModel::Direction).toString().section(QLatin1Char(' '), 0, 0),
                        bytes.isEmpty() ? QString() : QLatin1Char(' ') + bytes,
                        cell(ExchangeLogModel::Meaning).toString());
    }
    return out;
}

QStringList last(const QStringList &list, qsizetype n)
{
    return list.mid(list.size() - n);
}

void add_sent(ExchangeLog &log, int n)
{
    const std::array<std::uint8_t, 3> frame{0x10, 0x28, 0x30};
    for (int i = 0; i < n; ++i)
        log.trace({TraceKind::Sent, frame});
}

// The part of the window's picture on the screen that shows the widget.
QImage on_screen(QWidget &window, QWidget &widget)
{
    const QPixmap all = window.screen()->grabWindow(window.winId());
    const QRect area(widget.mapTo(&window, QPoint(0, 0)) * all.devicePixelRatio(), widget.size() * all.devicePixelRatio());
    return all.copy(area).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage painted_anew(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestExchangeLog : public QObject {
    Q_OBJECT
private slots:
    void handshake_and_read_chain()
    {
        LogRig rig;
        rig.connect();
        rig.link.N6Click();
        rig.tick();
        rig.answer(hex("44 80 00 10 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f"));
        rig.answer(hex("44 80 10 10 10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f"));
        rig.answer(hex("44 80 20 08 20 21 22 23 24 25 26 27"));
        ExchangeLogModel model(rig.recorder);
        QCOMPARE(rows(model),
                 (QStringList{
                     "· | порт открыт: COM1",
                     "→ 10 28 30 | запрос режима 28h",
                     "← 10 28 00 | ответ: режим 28h",
                     "→ 10 20 30 | запрос режима 20h",
                     "← 10 20 00 | ответ: режим 20h",
                     "→ 40 80 00 | поиск модуля",
                     "← 40 80 00 | ответ: модуль найден",
                     "· | соединение установлено",
                     "→ 44 80 28 02 00 | запрос версии",
                     "← 44 80 28 02 2D 01 | ответ: версия 3.01",
                     "→ 44 80 00 10 00 | запрос чтения 00h, 16 байт",
                     "← 44 80 00 10 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F | ответ: данные 00h, 16 байт",
                     "→ 44 80 10 10 00 | запрос чтения 10h, 16 байт",
                     "← 44 80 10 10 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F | ответ: данные 10h, 16 байт",
                     "→ 44 80 20 08 00 | запрос чтения 20h, 8 байт",
                     "← 44 80 20 08 20 21 22 23 24 25 26 27 | ответ: данные 20h, 8 байт",
                 }));
        QCOMPARE(model.index(0, ExchangeLogModel::Time).data().toString(), QStringLiteral("09:05:07.042"));
        // The direction in words beside its arrow, every column headed.
        QCOMPARE(model.index(0, ExchangeLogModel::Direction).data().toString(), QStringLiteral("· событие"));
        QCOMPARE(model.index(1, ExchangeLogModel::Direction).data().toString(), QStringLiteral("→ запрос"));
        QCOMPARE(model.index(2, ExchangeLogModel::Direction).data().toString(), QStringLiteral("← ответ"));
        QStringList headings;
        for (int column = 0; column < model.columnCount(); ++column)
            headings << model.headerData(column, Qt::Horizontal).toString();
        QCOMPARE(headings, (QStringList{"Время", "Направление", "Байты", "Значение"}));
    }

    void time_out_and_disconnection()
    {
        LogRig rig;
        rig.connect();
        rig.link.Main_menu_disconClick();
        rig.tick(101);
        ExchangeLogModel model(rig.recorder);
        QCOMPARE(last(rows(model), 5),
                 (QStringList{"→ 10 28 30 | запрос режима 28h", "! · | тайм-аут: нет ответа", "· | порт закрыт",
                              "· | соединение завершено", "! · | сообщение: Нет ответа от модуля UX40"}));

        LogRig orderly;
        orderly.connect();
        orderly.link.Main_menu_disconClick();
        orderly.tick();
        orderly.answer(hex("10 28 00"));
        ExchangeLogModel ended(orderly.recorder);
        QCOMPARE(last(rows(ended), 4), (QStringList{"→ 10 28 30 | запрос режима 28h", "← 10 28 00 | ответ: режим 28h",
                                                    "· | порт закрыт", "· | соединение завершено"}));
    }

    // An operation that fails gets a row that says which and why; a reply
    // that stopped short says so. What is an error follows from the kinds
    // of the entries and from the link's events.
    void failures_from_the_events_data()
    {
        QTest::addColumn<QString>("command"); // N6..N9, or "poll"
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("rows"); // the last rows
        QTest::newRow("short read reply")
            << "N6" << "44 80 00 10 00 01 02"
            << QStringList{"→ 44 80 00 10 00 | запрос чтения 00h, 16 байт",
                           "← 44 80 00 10 00 01 02 | ответ: данные 00h, 3 байт",
                           "! · | сбой: чтение настроек — неполный ответ",
                           "! · | сообщение: Ответ модуля UX40 не подходит к запросу"};
        QTest::newRow("short poll reply") << "poll" << "44 80 1d 02 dc"
                                          << QStringList{"→ 44 80 1D 02 00 | запрос частоты",
                                                         "← 44 80 1D 02 DC | ответ: данные 1Dh, 1 байт",
                                                         "! · | сбой: опрос частоты — неполный ответ"};
        QTest::newRow("reply to another request")
            << "N6" << "44 80 1d 02 dc 05"
            << QStringList{"→ 44 80 00 10 00 | запрос чтения 00h, 16 байт", "← 44 80 1D 02 DC 05 | ответ: частота 1500",
                           "! · | сбой: чтение настроек — ответ не на этот запрос",
                           "! · | сообщение: Ответ модуля UX40 не подходит к запросу"};
        QTest::newRow("stray byte before a store's reply")
            << "N9" << "55 42 80 00"
            << QStringList{"← 55 42 80 00 | неизвестный ответ",
                           "! · | сбой: сохранение в энергонезависимой памяти — ответ не на этот запрос",
                           "! · | сообщение: Запрос сохранения отправлен, подтверждение не получено: ответ модуля UX40 "
                           "не подходит к запросу"};
        QTest::newRow("reset echoed")
            << "N8" << "42 80 e2 01 f2 00"
            << QStringList{"! ← 42 80 E2 01 F2 00 | ответ: запись не выполнена (E2h)", "· | порт закрыт",
                           "· | соединение завершено",
                           "! · | сбой: сброс модуля — Линия возвращает посланные байты: модуль UX40 не отвечает",
                           "! · | сообщение: Линия возвращает посланные байты: модуль UX40 не отвечает"};
        QTest::newRow("adapter error") << "N8" << "c4"
                                       << QStringList{"→ 42 80 E2 01 F2 00 | сброс модуля",
                                                      "! ← C4 | ошибка адаптера C4h",
                                                      "! · | сбой: сброс модуля — модуль UX40 ответил ошибкой C4h"};
        QTest::newRow("write refused") << "N9" << "42 80 05"
                                       << QStringList{"→ 42 80 E2 01 40 00 | сохранение настроек в энергонезависимой памяти",
                                                      "! ← 42 80 05 | ответ: запись не выполнена (05h)",
                                                      "! · | сбой: сохранение в энергонезависимой памяти — модуль не "
                                                      "принял запись (ответ 05h)"};
        QTest::newRow("done") << "N8" << "42 80 00"
                              << QStringList{"→ 42 80 E2 01 F2 00 | сброс модуля", "← 42 80 00 | ответ: запись выполнена",
                                             "· | сообщение: Параметры успешно переданы в модуль ЖР57"};
    }
    void failures_from_the_events()
    {
        QFETCH(QString, command);
        QFETCH(QString, reply);
        QFETCH(QStringList, rows);
        Answered_boxes boxes(BoxAnswer::Yes);
        LogRig rig;
        rig.connect();
        if (command == QStringLiteral("poll")) {
            rig.tick_to(51);
        } else {
            if (command == QStringLiteral("N6"))
                rig.link.N6Click();
            else if (command == QStringLiteral("N8"))
                rig.link.N8Click();
            else
                rig.link.N9Click();
            rig.tick();
        }
        rig.answer(hex(reply.toLatin1().constData()));
        ExchangeLogModel model(rig.recorder);
        QCOMPARE(last(::rows(model), rows.size()), rows);
    }

    // A message of the link is an error by its kind, whatever its caption.
    void errors_by_kind_never_by_caption()
    {
        ExchangeLog log;
        log.trace({TraceKind::ErrorMessage, {}, QStringLiteral("Нет ответа от модуля UX40"), QStringLiteral("Сообщение")});
        log.trace({TraceKind::Message, {}, QStringLiteral("Параметры успешно переданы"), QStringLiteral("Ошибка связи")});
        ExchangeLogModel model(log);
        QCOMPARE(rows(model), (QStringList{"! · | сообщение: Нет ответа от модуля UX40",
                                          "· | сообщение: Параметры успешно переданы"}));
    }

    void keeps_the_newest_ten_thousand()
    {
        ExchangeLog log;
        QCOMPARE(log.limit(), 10'000);
        ExchangeLogModel model(log);
        add_sent(log, 3);
        QCOMPARE(model.rowCount(), 0); // until it catches up
        QCOMPARE(model.sync(), 0);
        QCOMPARE(model.rowCount(), 3);

        add_sent(log, 10'002);
        QCOMPARE(log.size(), 10'000);
        QCOMPARE(log.first_number(), 5);
        QCOMPARE(model.sync(), 3); // the three shown went at the top
        QCOMPARE(model.rowCount(), 10'000);
        QCOMPARE(&model.shown_row(0), &log.row(5));

        log.clear();
        QCOMPARE(log.size(), 0);
        QCOMPARE(model.sync(), 10'000);
        QCOMPARE(model.rowCount(), 0);
        add_sent(log, 1);
        model.sync();
        QCOMPARE(model.rowCount(), 1);
    }

    // A full log drops its oldest row for every new one, between two
    // catch-ups of the model: what the model shows stays readable, copied
    // and saved as shown, however many rows the log has dropped since.
    void full_log_drops_rows_the_model_shows()
    {
        ExchangeLog log;
        add_sent(log, 10'000);
        ExchangeLogModel model(log);
        QCOMPARE(model.rowCount(), 10'000);
        const QString shown = model.lines();
        const QString first = model.index(0, ExchangeLogModel::Meaning).data().toString();

        add_sent(log, 3); // the three oldest rows go
        QCOMPARE(log.first_number(), 3);
        QCOMPARE(model.rowCount(), 10'000);
        QCOMPARE(model.lines(), shown);
        QCOMPARE(model.index(0, ExchangeLogModel::Meaning).data().toString(), first);
        QCOMPARE(model.shown_row(0).line(), shown.section(QLatin1Char('\n'), 0, 0));

        add_sent(log, 10'000); // every row shown is gone from the log
        QCOMPARE(model.lines(), shown);
        QCOMPARE(model.sync(), 10'000);
        QCOMPARE(model.rowCount(), 10'000);
        QCOMPARE(model.lines().count(QLatin1Char('\n')), 10'000);
    }

    // The window: every row selected and copied, and a save whose dialog
    // stays open while new rows push the oldest out.
    void full_log_copied_and_saved_while_rows_come()
    {
        ExchangeLog log;
        qint64 now = local_ms(10, 0, 0);
        log.clock = [&now] { return now; };
        add_sent(log, 10'000);
        ExchangeLogWindow window(log);
        window.show();
        QCOMPARE(window.model().rowCount(), 10'000);

        QTest::keySequence(window.Table, QKeySequence::SelectAll);
        add_sent(log, 5);
        QTest::qWait(20); // the table paints rows the log has dropped
        QTest::keySequence(window.Table, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text().count(QLatin1Char('\n')), 10'000);
        QCOMPARE(QGuiApplication::clipboard()->text(), window.model().lines());

        // While the dialog is open the link goes on, the window catches up
        // and new rows push out the oldest once more.
        QTemporaryDir dir;
        QString file = dir.filePath(QStringLiteral("full.txt"));
        set_file_dialog_handler([&](QFileDialog &) {
            add_sent(log, 7);
            now += 5000;
            window.pace();
            add_sent(log, 11);
            return file;
        });
        window.Button_save->click();
        set_file_dialog_handler({});
        QCOMPARE(read_file(file).count('\n'), 10'000);
        QCOMPARE(QString::fromUtf8(read_file(file)), window.model().lines());
    }

    void poll_rows_hidden_on_request()
    {
        LogRig rig;
        rig.connect();
        rig.tick_to(51);
        rig.answer(hex("44 80 1d 02 dc 05"));
        ExchangeLogModel model(rig.recorder);
        QCOMPARE(last(rows(model), 2),
                 (QStringList{"→ 44 80 1D 02 00 | запрос частоты", "← 44 80 1D 02 DC 05 | ответ: частота 1500"}));

        model.set_hide_poll(true);
        QCOMPARE(last(rows(model), 1), QStringList{"← 44 80 28 02 2D 01 | ответ: версия 3.01"});
        rig.tick_to(102);
        rig.answer(hex("44 80 1d 02 e8 03"));
        rig.link.Main_menu_disconClick();
        rig.tick();
        rig.answer(hex("10 28 00"));
        model.sync();
        QCOMPARE(last(rows(model), 4), (QStringList{"→ 10 28 30 | запрос режима 28h", "← 10 28 00 | ответ: режим 28h",
                                                    "· | порт закрыт", "· | соединение завершено"}));
        QCOMPARE(model.rowCount(), 14);
        QCOMPARE(model.lines().count(QLatin1Char('\n')), 14); // saving takes what is shown

        model.set_hide_poll(false);
        QCOMPARE(model.rowCount(), 18);
        QCOMPARE(rows(model)[13], QStringLiteral("← 44 80 1D 02 E8 03 | ответ: частота 1000"));
    }

    // The lines of a trace file, the device the link opened as the port.
    void lines_and_saving()
    {
        LogRig rig;
        rig.port.fail_open = QStringLiteral("Specified device not found (COM1).");
        QVERIFY_THROWS_EXCEPTION(ComPortError, rig.link.MainMenu_connectClick());
        rig.port.fail_open.clear();
        rig.now = local_ms(23, 59, 59, 999);
        rig.link.MainMenu_connectClick();
        rig.tick();
        ExchangeLogWindow window(rig.recorder);
        window.refresh();
        const QString expected = QStringLiteral("09:05:07.042\t-\t·\t-\tпорт не открыт: Specified device not found (COM1).\n"
                                                "23:59:59.999\tCOM1\t·\t-\tпорт открыт: COM1\n"
                                                "23:59:59.999\tCOM1\t→\t10 28 30\tзапрос режима 28h\n");
        QCOMPARE(window.model().lines(), expected);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("exchange.txt"));
        write_file(file, "an older, longer file that the save replaces whole");
        {
            Answered_boxes boxes(BoxAnswer::Yes);
            Answered_dialogs dialogs(file);
            window.Button_save->click();
            QCOMPARE(dialogs.shown, std::vector<QString>{QStringLiteral("SaveDialog_log")});
            QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Файл %1 уже существует.\nЗаменить его?")
                                                    .arg(QDir::toNativeSeparators(file))});
            QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Внимание!"));
            QCOMPARE(boxes.boxes[0].buttons, BoxButtons::YesNo);
        }
        QCOMPARE(QString::fromUtf8(read_file(file)), expected);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"exchange.txt"}); // no temporary left
    }

    // The next dialog starts in the folder used last; «Нет» to the
    // question brings the dialog back, in the file's folder.
    void saving_remembers_the_folder_and_asks()
    {
        ExchangeLog log;
        add_sent(log, 2);
        ExchangeLogWindow window(log);
        QTemporaryDir dir;
        const QString sub = dir.filePath(QStringLiteral("sub"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        {
            Answered_dialogs dialogs(dir.filePath(QStringLiteral("sub/first.txt")));
            window.Button_save->click();
        }
        QCOMPARE(read_file(dir.filePath(QStringLiteral("sub/first.txt"))), window.model().lines().toUtf8());
        QCOMPARE(service_save_folder(), QFileInfo(sub).absoluteFilePath());

        const QString kept = dir.filePath(QStringLiteral("kept.txt"));
        write_file(kept, "kept");
        QStringList folders;
        QStringList names;
        set_file_dialog_handler([&](QFileDialog &dialog) {
            folders << QFileInfo(dialog.directory().absolutePath()).absoluteFilePath();
            names << dialog.selectedFiles().value(0).section(QLatin1Char('/'), -1);
            return folders.size() == 1 ? kept : QString();
        });
        {
            Answered_boxes boxes(BoxAnswer::No);
            window.Button_save->click();
            QCOMPARE(boxes.boxes.size(), 1u);
        }
        set_file_dialog_handler({});
        QCOMPARE(folders, (QStringList{QFileInfo(sub).absoluteFilePath(), QFileInfo(dir.path()).absoluteFilePath()}));
        QVERIFY(names[0].startsWith(QStringLiteral("zr57-log-")));
        QCOMPARE(names[1], QStringLiteral("kept.txt"));
        QCOMPARE(read_file(kept), QByteArray("kept"));
    }

    // A file that cannot be written is reported with its name and why.
    void save_failures_name_the_file_and_the_reason_data()
    {
        QTest::addColumn<QString>("target"); // in a new folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("no such folder") << "missing/exchange.txt" << "нет такого файла или каталога";
        QTest::newRow("a folder by that name") << "sub" << "это каталог";
    }
    void save_failures_name_the_file_and_the_reason()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        ExchangeLog log;
        ExchangeLogWindow window(log);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        const QString path = dir.filePath(target);
        Answered_boxes boxes;
        Answered_dialogs dialogs(path);
        window.Button_save->click();
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Файл не удается сохранить.\n\n%1\nПричина: %2")
                                                .arg(QDir::toNativeSeparators(path), reason)});
        QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Ошибка!"));
    }

    void atomic_save()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("out.txt"));
        QVERIFY(write_file_atomically(file, "first"));
        QVERIFY(write_file_atomically(file, "2nd"));
        QCOMPARE(read_file(file), QByteArray("2nd"));
        QVERIFY(!write_file_atomically(dir.path(), "a folder is no file"));
        QVERIFY(!write_file_atomically(dir.filePath(QStringLiteral("no/such/folder")), "x"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"});
    }

    // New rows reach the table in batches, paced by the tick, and only
    // while the window is shown; a reading comes at once. The table follows
    // new rows unless scrolled up.
    void window_catches_up_in_batches()
    {
        ExchangeLog log;
        qint64 now = local_ms(10, 0, 0);
        log.clock = [&now] { return now; };
        ExchangeLogWindow window(log);
        add_sent(log, 5);
        window.pace();
        QCOMPARE(window.model().rowCount(), 0); // hidden: nothing to do
        window.show();
        QCOMPARE(window.model().rowCount(), 5);

        // A burst waits a tenth of a second for its rest; rows that keep
        // coming, a second after the last batch.
        add_sent(log, 300);
        QVERIFY(window.waiting());
        now += 99;
        window.pace();
        QCOMPARE(window.model().rowCount(), 5);
        now += 1;
        window.pace();
        QCOMPARE(window.model().rowCount(), 305);
        QVERIFY(!window.waiting());
        add_sent(log, 2);
        now += 999;
        window.pace();
        QCOMPARE(window.model().rowCount(), 305);
        now += 1;
        window.pace();
        QCOMPARE(window.model().rowCount(), 307);
        QScrollBar *bar = window.Table->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        // Made larger or smaller (as a window manager may, right after it
        // shows the window), it goes on following.
        for (const int height : {window.height() + 150, window.height() - 100}) {
            window.resize(window.width(), height);
            QTRY_COMPARE(window.Table->height() > 0, true);
            QCoreApplication::processEvents();
            QCOMPARE(bar->value(), bar->maximum());
        }

        // A reading of the link: at the next pace, whenever the last batch was.
        const std::array<std::uint8_t, 6> reply{0x44, 0x80, 0x1d, 0x02, 0xdc, 0x05};
        add_sent(log, 1);
        log.trace({TraceKind::Received, reply});
        log.link_event({LinkEvent::Kind::Frequency, LinkOp::Poll, LinkFault::None, 0, 1500});
        window.pace();
        QCOMPARE(window.model().rowCount(), 309);
        QCOMPARE(window.model().index(308, ExchangeLogModel::Meaning).data().toString(),
                 QStringLiteral("ответ: частота 1500"));

        // Scrolled up, the table stays where the user put it.
        bar->setValue(10);
        add_sent(log, 46);
        window.refresh();
        QCOMPARE(window.model().rowCount(), 355);
        QCOMPARE(bar->value(), 10);
        // Back at the end, it follows again.
        bar->setValue(bar->maximum());
        add_sent(log, 50);
        window.refresh();
        QCOMPARE(bar->value(), bar->maximum());

        window.Button_clear->click();
        QCOMPARE(log.size(), 0);
        QCOMPARE(window.model().rowCount(), 0);
        QCOMPARE(bar->maximum(), 0);
        window.close();
        QVERIFY(window.isHidden());
        add_sent(log, 1);
        now += 5000;
        window.pace();
        QCOMPARE(window.model().rowCount(), 0);
    }

    // A batch at the end moves the rows on the screen and paints only the
    // new ones, and the screen shows what a full repaint would: growing,
    // at the cap (rows pushed out at the top), and scrolled up.
    void table_paints_what_a_batch_adds()
    {
        ExchangeLog log(400);
        ExchangeLogWindow window(log);
        for (int i = 0; i < 300; ++i) // rows that differ from each other
            log.trace({TraceKind::Message, {}, QString::number(i)});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        LogTable &table = *window.Table;
        QWidget &rows = *table.viewport();
        QVERIFY(table.verticalScrollBar()->maximum() > 0);

        struct Painted : QObject {
            int height = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint)
                    height += static_cast<QPaintEvent *>(event)->region().boundingRect().height();
                return false;
            }
        } painted;
        rows.installEventFilter(&painted);
        int next = 300;
        auto batch = [&](int n) {
            QTest::qWait(30);
            painted.height = 0;
            for (int i = 0; i < n; ++i)
                log.trace({TraceKind::Message, {}, QString::number(next++)});
            window.refresh();
            QTest::qWait(30);
        };

        batch(2); // growing
        QVERIFY(painted.height > 0);
        QVERIFY2(painted.height <= 3 * table.line_height(), qPrintable(QString::number(painted.height)));
        QCOMPARE(on_screen(window, rows), painted_anew(rows));

        batch(100); // to the cap and beyond: 2 rows pushed out at the top
        QCOMPARE(log.first_number(), 2);
        batch(3); // at the cap: the screen moves by the rows gone
        QVERIFY2(painted.height <= 4 * table.line_height(), qPrintable(QString::number(painted.height)));
        QCOMPARE(on_screen(window, rows), painted_anew(rows));

        // Scrolled up, 150 rows pushed out: the same rows stay in view.
        table.verticalScrollBar()->setValue(150);
        const LogRow *top = &window.model().shown_row(150);
        batch(150);
        QCOMPARE(log.first_number(), 155);
        QCOMPARE(&window.model().shown_row(table.verticalScrollBar()->value()), top);
        QCOMPARE(on_screen(window, rows), painted_anew(rows));
        rows.removeEventFilter(&painted);
    }

    // Ctrl+A and Ctrl+C, click and Shift+click: the rows as lines of a
    // trace file.
    void copying_rows()
    {
        LogRig rig;
        rig.connect();
        ExchangeLogWindow window(rig.recorder);
        window.show();
        LogTable &table = *window.Table;
        QTest::keySequence(&table, QKeySequence::SelectAll);
        QTest::keySequence(&table, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), window.model().lines());
        QCOMPARE(window.model().lines().count(QLatin1Char('\n')), 10);

        table.scrollToTop();
        const int h = table.line_height();
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(5, h / 2));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, h * 2 + h / 2));
        QTest::keySequence(&table, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), window.model().lines(0, 2));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(5, h * 5 + h / 2));
        QCOMPARE(table.selected_lines(), window.model().lines(0, 2) + window.model().lines(5, 5));
    }

    // What a screen reader reads: the window as a window, the table's
    // headings, rows and cells, and which rows are errors.
    void rows_read_by_assistive_technology()
    {
        Answered_boxes boxes;
        LogRig rig;
        rig.connect();
        rig.link.Main_menu_disconClick();
        rig.tick(101);
        ExchangeLogWindow window(rig.recorder);
        window.show();

        QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(&window);
        QVERIFY(frame);
        QCOMPARE(frame->role(), QAccessible::Window);
        QCOMPARE(frame->text(QAccessible::Name), QStringLiteral("Журнал обмена"));

        QAccessibleInterface *view = QAccessible::queryAccessibleInterface(window.Table);
        QVERIFY(view);
        QCOMPARE(view->role(), QAccessible::Table);
        QAccessibleTableInterface *table = view->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), window.model().rowCount());
        QCOMPARE(table->columnCount(), 4);
        QStringList headings;
        for (int column = 0; column < table->columnCount(); ++column)
            headings << table->columnDescription(column);
        QCOMPARE(headings, (QStringList{"Время", "Направление", "Байты", "Значение"}));

        auto row_text = [&](int row) {
            QStringList cells;
            for (int column = 0; column < table->columnCount(); ++column)
                cells << table->cellAt(row, column)->text(QAccessible::Name);
            return cells;
        };
        QCOMPARE(row_text(1), (QStringList{"09:05:07.042", "→ запрос", "10 28 30", "запрос режима 28h"}));
        const int last = table->rowCount() - 1;
        QCOMPARE(row_text(last).last(), QStringLiteral("сообщение: Нет ответа от модуля UX40"));
        QCOMPARE(table->cellAt(last, ExchangeLogModel::Meaning)->text(QAccessible::Description),
                 QStringLiteral("ошибка"));
        QCOMPARE(table->cellAt(1, ExchangeLogModel::Meaning)->text(QAccessible::Description), QString());

        // Selection, as the reader sees it.
        window.Table->selectRow(2);
        QCOMPARE(table->selectedRowCount(), 1);
        QCOMPARE(table->selectedRows(), QList<int>{2});
    }

    // Every column wide enough for what it holds; a text its column cuts is
    // shown whole in a tooltip.
    void columns_fit_and_tips_show_the_rest()
    {
        ExchangeLog log;
        log.trace({TraceKind::PortError, {}, QStringLiteral("Specified device not found (COM1).")});
        const std::array<std::uint8_t, 20> reply{0x44, 0x80, 0x00, 0x10};
        log.trace({TraceKind::Received, reply});
        const QString long_error = QStringLiteral("Can't open specified device /dev/serial/by-id/"
                                                  "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 (Error 13, "
                                                  "Permission denied)");
        log.trace({TraceKind::PortError, {}, long_error});
        ExchangeLogWindow window(log);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        LogTable &table = *window.Table;
        const ExchangeLogModel &model = window.model();
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                QVERIFY2(!table.cut(model.index(row, column)), qPrintable(model.index(row, column).data().toString()));
        for (int column = 0; column < model.columnCount(); ++column)
            QVERIFY(table.columnWidth(column) >= table.column_width_needed(column));
        // The direction in the table's own font, its column as wide as its heading.
        QVERIFY(!model.index(0, ExchangeLogModel::Direction).data(Qt::FontRole).isValid());
        QVERIFY(table.columnWidth(ExchangeLogModel::Direction)
                >= table.horizontalHeader()->sectionSizeHint(ExchangeLogModel::Direction));

        // The long meaning is cut, and its tip shows it whole.
        const QModelIndex meaning = model.index(2, ExchangeLogModel::Meaning);
        QVERIFY(table.cut(meaning));
        const QPoint at = table.visualRect(meaning).center();
        QHelpEvent tip(QEvent::ToolTip, at, table.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(table.viewport(), &tip);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("порт не открыт: ") + long_error);

        // A text that fits has none.
        const QPoint time = table.visualRect(model.index(0, ExchangeLogModel::Meaning)).center();
        QHelpEvent none(QEvent::ToolTip, time, table.viewport()->mapToGlobal(time));
        QCoreApplication::sendEvent(table.viewport(), &none);
        QTRY_VERIFY(!QToolTip::isVisible());
    }
};

QTEST_MAIN(TestExchangeLog)
#include "test_exchange_log.moc"
