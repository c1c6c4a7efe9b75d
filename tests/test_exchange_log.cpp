// The exchange log: the rows it keeps of the link's trace, its bound, the
// poll filter, saving, and its window catching up in batches.
#include "link/trace_text.h"
#include "settings/atomic_file.h"
#include "support/answered_boxes.h"
#include "support/files.h"
#include "support/service_rig.h"
#include "ui/service/exchange_log.h"
#include "ui/service/exchange_log_window.h"
#include "ui/service/log_lines.h"
#include "ui/service/service_file.h"

#include <QBrush>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using LogRig = ServiceRig<ExchangeLog>;

// Each row as the table shows it: "direction bytes | meaning", with "!" in
// front of a row shown in red.
QStringList rows(const ExchangeLogModel &model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r) {
        auto cell = [&](int column, int role = Qt::DisplayRole) { return model.index(r, column).data(role); };
        const QString bytes = cell(ExchangeLogModel::Bytes).toString();
        const bool red = cell(ExchangeLogModel::Time, Qt::ForegroundRole).value<QBrush>().color() == Qt::red;
        out << QStringLiteral("%1%2%3 | %4")
                   .arg(red ? QStringLiteral("! ") : QString(), cell(ExchangeLogModel::Direction).toString(),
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
        // As lines in columns under their titles.
        QCOMPARE(model.row_text(1), QStringLiteral("09:05:07.042  →  10 28 30") + QString(51, u' ')
                                        + QStringLiteral("  запрос режима 28h"));
        QCOMPARE(ExchangeLogModel::header_text().indexOf(QStringLiteral("Значение")),
                 model.row_text(1).indexOf(QStringLiteral("запрос")));
        // A frame too long for its column is whole in the tip.
        QCOMPARE(model.index(11, ExchangeLogModel::Bytes).data(Qt::ToolTipRole).toString(),
                 model.index(11, ExchangeLogModel::Bytes).data().toString());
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
        rig.recorder.port_device = [](const QString &name) { return QStringLiteral("/dev/tty") + name; };
        rig.port.fail_open = QStringLiteral("Specified device not found (COM1).");
        QVERIFY_THROWS_EXCEPTION(ComPortError, rig.link.MainMenu_connectClick());
        rig.port.fail_open.clear();
        rig.now = local_ms(23, 59, 59, 999);
        rig.link.MainMenu_connectClick();
        rig.tick();
        ExchangeLogWindow window(rig.recorder);
        window.refresh();
        const QString expected = QStringLiteral("09:05:07.042\t-\t·\t-\tпорт не открыт: Specified device not found (COM1).\n"
                                                "23:59:59.999\t/dev/ttyCOM1\t·\t-\tпорт открыт: COM1\n"
                                                "23:59:59.999\t/dev/ttyCOM1\t→\t10 28 30\tзапрос режима 28h\n");
        QCOMPARE(window.model().lines(), expected);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("exchange.txt"));
        write_file(file, "an older, longer file that the save replaces whole");
        {
            Answered_dialogs dialogs(file);
            window.Button_save->click();
            QCOMPARE(dialogs.shown, std::vector<QString>{QStringLiteral("SaveDialog_log")});
        }
        QCOMPARE(QString::fromUtf8(read_file(file)), expected);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"exchange.txt"}); // no temporary left

        // A file that cannot be written is reported.
        Answered_boxes boxes;
        Answered_dialogs dialogs(dir.filePath(QStringLiteral("missing/exchange.txt")));
        window.Button_save->click();
        QCOMPARE(boxes.texts(), QStringList{"Файл не удается сохранить."});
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

    // New rows reach the lines in batches, paced by the tick, and only
    // while the window is shown; the lines follow them unless scrolled up.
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
        QScrollBar *bar = window.Lines->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());

        // Scrolled up, the lines stay where the user put them.
        bar->setValue(10);
        add_sent(log, 48);
        window.refresh();
        QCOMPARE(window.model().rowCount(), 355);
        QCOMPARE(bar->value(), 10);
        // Back at the end, they follow again.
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

    // A batch at the end moves the lines on the screen and paints only the
    // new ones; rows pushed out at the top keep the lines a user reads.
    void lines_paint_what_a_batch_adds()
    {
        ExchangeLog log(400);
        ExchangeLogWindow window(log);
        add_sent(log, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        LogLines &lines = *window.Lines;
        QVERIFY(lines.verticalScrollBar()->maximum() > 0);

        struct Painted : QObject {
            int height = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint)
                    height += static_cast<QPaintEvent *>(event)->region().boundingRect().height();
                return false;
            }
        } painted;
        lines.viewport()->installEventFilter(&painted);
        QTest::qWait(50);
        painted.height = 0;
        add_sent(log, 2);
        window.refresh();
        QTRY_VERIFY(painted.height > 0);
        QTest::qWait(50);
        QVERIFY2(painted.height <= 3 * lines.line_height(), qPrintable(QString::number(painted.height)));

        // Scrolled up, 150 rows pushed out: the same rows stay in view.
        lines.verticalScrollBar()->setValue(150);
        const LogRow *top = &window.model().shown_row(150);
        add_sent(log, 150);
        window.refresh();
        QCOMPARE(log.first_number(), 52);
        QCOMPARE(&window.model().shown_row(lines.verticalScrollBar()->value()), top);
    }

    // Ctrl+A and Ctrl+C: the rows as lines of a trace file.
    void copying_rows()
    {
        LogRig rig;
        rig.connect();
        ExchangeLogWindow window(rig.recorder);
        window.show();
        QTest::keySequence(window.Lines, QKeySequence::SelectAll);
        QCOMPARE(window.Lines->selection_first(), 0);
        QCOMPARE(window.Lines->selection_last(), 9);
        QTest::keySequence(window.Lines, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), window.model().lines());

        QTest::mouseClick(window.Lines->viewport(), Qt::LeftButton, {}, QPoint(5, window.Lines->line_height() / 2));
        QTest::mouseClick(window.Lines->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          QPoint(5, window.Lines->line_height() * 2 + 1));
        QCOMPARE(window.Lines->selected_lines(),
                 window.model().lines().section(QLatin1Char('\n'), 0, 2) + QLatin1Char('\n'));
    }
};

QTEST_MAIN(TestExchangeLog)
#include "test_exchange_log.moc"
