// Under English, every window, dialog and box a user can reach shows no
// Cyrillic letter: a text that never passed through the translation, or one
// whose translation is missing, shows up here. And the English texts fit:
// nothing of a window is cut, at 100 % and, in the run
// test_english_windows_200 (a 1920×1200 screen at 200 %), at 200 %.
//
// The windows: the main window (its controls, lists, hints, menus and the
// tips of the COM items) and its boxes (files, form reset, invalid fields,
// the link's questions and messages), its settings file dialogs, the pattern
// editor (all four of its titles), the manual window (with the manual, and
// without it), «О программе», the program's message boxes and error box,
// Qt's file dialog as the program sets it up, the masked fields' context
// menu, the menu «Язык / Language», and the «Сервис» windows (exchange log,
// frequency chart) with their save dialogs, questions and failures. The texts
// the link, the field table and the file layer give the windows are checked
// whole, every one of them, beside the boxes that show some.
#include "base/language.h"
#include "base/system_errors.h"
#include "link/link_texts.h"
#include "link/serial/port_errors.h"
#include "link/trace_text.h"
#include "settings/common_texts.h"
#include "settings/field_table.h"
#include "support/answered_boxes.h"
#include "support/link_rig.h"
#include "support/sample_record.h"
#include "support/scripted_port.h"
#include "support/visible_texts.h"
#include "ui/help/about_box.h"
#include "ui/help/help_window.h"
#include "ui/help/manual_location.h"
#include "ui/main/Zr57.h"
#include "ui/main/pictures.h"
#include "ui/pattern/led_setup_for_zr57.h"
#include "ui/platform/file_dialog.h"
#include "ui/platform/mask_edit.h"
#include "ui/service/exchange_log_window.h"
#include "ui/service/frequency_chart_window.h"
#include "ui/service/log_table.h"
#include "ui/service/service_file.h"
#include "ui/service/service_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

namespace {

constexpr int patience_ms = 10'000;

// The texts of the first box of kind W that `open` shows, which is then
// closed by `close`.
template <class W>
QStringList texts_of_shown(const std::function<void()> &open, const std::function<void(W *)> &close)
{
    QStringList texts;
    bool seen = false;
    when_shown<W>([&](W *window) {
        seen = true;
        texts = visible_texts(*window);
        close(window);
    });
    open();
    if (!seen)
        texts << QStringLiteral("<no window shown>");
    return texts;
}

// Texts that do not fit their widget: a button, check box, group box or
// label narrower than its text needs (a wrapping label: lower than its lines
// need), or reaching beyond the window's right edge.
QStringList cut_texts(const QWidget &window)
{
    QStringList cut;
    auto note = [&](const QWidget *widget, const QString &text, int has, int needs) {
        cut << QStringLiteral("%1 \"%2\": %3 px for %4").arg(widget->objectName(), text).arg(has).arg(needs);
    };
    auto beyond_right = [&window](const QWidget *widget) {
        return widget->mapTo(&window, QPoint(widget->width(), 0)).x() > window.width();
    };
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        const int needs = qobject_cast<const QCheckBox *>(button)
                              ? button->sizeHint().width()
                              : button->fontMetrics().horizontalAdvance(button->text()) + 8;
        if (needs > button->width() || beyond_right(button))
            note(button, button->text(), button->width(), needs);
    }
    for (const QGroupBox *group : window.findChildren<QGroupBox *>()) {
        const int needs = group->fontMetrics().horizontalAdvance(group->title()) + 16;
        if (group->isVisible() && (needs > group->width() || beyond_right(group)))
            note(group, group->title(), group->width(), needs);
    }
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        if (label->wordWrap()) {
            const int needs = label->heightForWidth(label->width());
            if (needs > label->height() || beyond_right(label))
                cut << QStringLiteral("%1 \"%2\": %3 px high for %4").arg(label->objectName(), label->text())
                           .arg(label->height()).arg(needs);
        } else if (label->sizeHint().width() > label->width() || beyond_right(label)) {
            note(label, label->text(), label->width(), label->sizeHint().width());
        }
    }
    return cut;
}

// The texts with the languages' own names taken out: the language menu names
// Russian «Русский» under English too.
QStringList without_language_names(QStringList texts)
{
    texts.removeIf([](const QString &text) { return text.endsWith(QStringLiteral(": Русский")); });
    return texts;
}

// The texts and captions of the boxes shown.
QStringList box_texts(const Answered_boxes &boxes)
{
    QStringList texts;
    for (const BoxRequest &box : boxes.boxes)
        texts << box.caption + QStringLiteral(": ") + box.text + QLatin1Char(' ') + box.hint;
    return texts;
}

// The main window on a scripted port; the test steps the link's tick.
struct WindowRig {
    Settings_struct settings;
    ScriptedPort port;
    TMain main{settings, &port};

    WindowRig() { main.Timer1->stop(); }
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            main.Link.Timer1Timer();
    }
    void answer(const char *bytes)
    {
        port.arrive(hex(bytes));
        tick(4);
    }
    void connect()
    {
        main.MainMenu_connect->trigger();
        tick();
        answer("10 28 00");
        answer("10 20 00");
        answer("40 80 00");
        answer("44 80 28 02 2d 01");
    }
};

} // namespace

class TestEnglishWindows : public QObject {
    Q_OBJECT

    QTemporaryDir settings_dir_;
    Settings_struct settings_;

private slots:
    void initTestCase()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_dir_.path());
        QApplication::setStyle(QStringLiteral("Fusion"));
        lang::use_language(lang::Language::English);
    }

    void cleanupTestCase() { lang::use_language(lang::Language::Russian); }

    void pattern_editor_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::newRow("power-on") << 0;
        QTest::newRow("waiting") << 1;
        QTest::newRow("missing data") << 2;
        QTest::newRow("stop") << 3;
    }
    void pattern_editor()
    {
        QFETCH(int, pattern);
        TMain main(settings_);
        TForm1 editor;
        main.set_pattern_editor(editor);
        main.show();
        QPushButton *opener[] = {main.Button_Set_LED_Start, main.Button_Set_LED_Wait, main.Button__Set_LED_Err,
                                 main.Button__Set_LED_Stop};
        opener[pattern]->click();
        QVERIFY(editor.isVisible());
        EXPECT_NONE(cyrillic(visible_texts(editor)));
        EXPECT_NONE(cut_texts(editor));
        editor.Button2Click();
    }

    void manual_window()
    {
        QWidget owner;
        show_manual(&owner);
        auto *window = owner.findChild<HelpWindow *>();
        QVERIFY(window);
        QVERIFY(manual_file().endsWith(QLatin1String("/docs/manual/en/index.html")));
        QCOMPARE(window->browser()->source().toLocalFile(), manual_file());
        QVERIFY(window->browser()->toPlainText().contains(QLatin1String("UX40")));
        EXPECT_NONE(cyrillic(visible_texts(*window)));
    }

    void manual_missing()
    {
        HelpWindow window(nullptr);
        window.show_page(QString());
        QVERIFY(window.browser()->toPlainText().contains(QLatin1String("docs/manual/en/index.html")));
        EXPECT_NONE(cyrillic(visible_texts(window)));
    }

    void about_box()
    {
        QWidget owner;
        show_about(&owner, application_icon());
        auto *box = owner.findChild<QMessageBox *>(QStringLiteral("AboutBox"));
        QVERIFY(box);
        QVERIFY(box->text().contains(QLatin1String("ZR57")));
        EXPECT_NONE(cyrillic(visible_texts(*box)));
        box->close();
    }

    // The program's own boxes: their buttons. (Their texts and captions come
    // from the windows that show them.)
    void message_boxes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("question") << 0;
        QTest::newRow("notice") << 1;
        QTest::newRow("error") << 2;
    }
    void message_boxes()
    {
        QFETCH(int, kind);
        const QStringList texts = texts_of_shown<QMessageBox>(
            [kind] {
                if (kind == 0)
                    Message_box(QStringLiteral("Write the settings into the module?"), QStringLiteral("Confirm"),
                                BoxButtons::YesNo);
                else if (kind == 1)
                    Message_box(QStringLiteral("Done."), QStringLiteral("Message"));
                else
                    show_error_box(QStringLiteral("Specified device not found (/dev/ttyUSB0)."));
            },
            [](QMessageBox *box) { box->buttons().constLast()->click(); });
        EXPECT_NONE(cyrillic(texts));
        if (kind == 0) {
            QVERIFY2(texts.join(QLatin1Char('\n')).contains(QLatin1String(": Yes")), qPrintable(texts.join('\n')));
            QVERIFY2(texts.join(QLatin1Char('\n')).contains(QLatin1String(": No")), qPrintable(texts.join('\n')));
        }
    }

    // Qt's own file dialog as the program sets it up, over a folder with a
    // file and a sub-folder, in the detail view.
    void file_dialog()
    {
        QTemporaryDir folder;
        QDir(folder.path()).mkdir(QStringLiteral("sub"));
        QFile file(folder.filePath(QStringLiteral("pump.z57")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(41, '\0'));
        file.close();

        QFileDialog dialog(nullptr, QStringLiteral("Open"), folder.path(),
                           QStringLiteral("ZR57 settings files (*.z57);;All files (*.*)"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        set_up_file_dialog(dialog);
        QSignalSpy loaded(dialog.findChild<QFileSystemModel *>(), &QFileSystemModel::directoryLoaded);
        dialog.show();
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), patience_ms);
        QCoreApplication::processEvents();
        const QStringList texts = visible_texts(dialog);
        QVERIFY2(texts.join(QLatin1Char('\n')).contains(QLatin1String(": Folder")), qPrintable(texts.join('\n')));
        QVERIFY2(texts.join(QLatin1Char('\n')).contains(QLatin1String(" KB")), qPrintable(texts.join('\n')));
        EXPECT_NONE(cyrillic(texts));

        dialog.setAcceptMode(QFileDialog::AcceptSave);
        EXPECT_NONE(cyrillic(visible_texts(dialog)));
        dialog.reject();
    }

    void mask_edit_menu()
    {
        MaskEdit edit(QStringLiteral("99.9;1;0"));
        edit.show();
        const QStringList texts = texts_of_shown<QMenu>(
            [&edit] {
                QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
                QCoreApplication::sendEvent(&edit, &event);
            },
            [](QMenu *menu) { menu->close(); });
        QVERIFY2(texts.join(QLatin1Char('\n')).contains(QLatin1String("Select all")), qPrintable(texts.join('\n')));
        EXPECT_NONE(cyrillic(texts));
    }

    // The main window: its title, labels, groups, lists, hints, buttons, the
    // CAN warning and every menu with the tips of the COM items.
    void main_window()
    {
        WindowRig rig;
        rig.main.show();
        rig.main.Label_CAN2_0B->show();
        rig.main.show_com_devices();
        QCoreApplication::processEvents();
        const QStringList texts = visible_texts(rig.main);
        QVERIFY2(texts.join(QLatin1Char('\n')).contains(QLatin1String("Display parameters")), qPrintable(texts.join('\n')));
        EXPECT_NONE(cyrillic(without_language_names(texts)));
        EXPECT_NONE(cut_texts(rig.main));
    }

    // The boxes of the main window itself: the form's reset, an invalid
    // field, the settings files that cannot be opened, read or saved.
    void main_window_boxes()
    {
        WindowRig rig;
        rig.main.show();
        QTemporaryDir dir;
        const QString damaged = dir.filePath(QStringLiteral("damaged.z57"));
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("zr57");
        file.close();

        rig.settings = sample_record();
        rig.main.Data_out_form();
        const Answered_boxes boxes(BoxAnswer::No);
        rig.main.N4Click();
        rig.main.MaskEdit_Number_board->setText(QStringLiteral("000"));
        rig.main.Data_form_in_struct();
        rig.main.MaskEdit_Number_board->setText(QStringLiteral("019"));
        rig.main.open_file(dir.filePath(QStringLiteral("missing.z57")));
        rig.main.open_file(damaged);
        {
            const Answered_dialogs dialogs(dir.filePath(QStringLiteral("no folder/settings.z57")));
            rig.main.N3Click();
        }
        const QStringList texts = box_texts(boxes);
        QCOMPARE(texts, (QStringList{QStringLiteral("Confirm: Reset the form? "),
                                     QStringLiteral("Settings error!: Invalid module number. "),
                                     QStringLiteral("Error!: The file cannot be opened. "),
                                     QStringLiteral("Error!: The file is damaged; no data loaded. "),
                                     QStringLiteral("Error!: The file cannot be saved. ")}));
    }

    // The link's questions and messages as the window shows them.
    void link_boxes()
    {
        const Answered_boxes boxes(BoxAnswer::No);
        {
            WindowRig rig;
            rig.connect();
            rig.main.N7->trigger();
            rig.main.N8->trigger();
            rig.main.N9->trigger();
            rig.main.Main_menu_discon->trigger();
            rig.tick(101);
            QCoreApplication::processEvents();
        }
        {
            WindowRig rig;
            rig.port.fail_open = QStringLiteral("Specified device not found (/dev/ttyS0).");
            rig.main.MainMenu_connect->trigger();
            rig.tick();
            QCoreApplication::processEvents();
        }
        const QStringList texts = box_texts(boxes);
        QVERIFY2(texts.size() >= 4, qPrintable(texts.join('\n')));
        QVERIFY2(texts.contains(QStringLiteral("Link error: No answer from the UX40 adapter ")),
                 qPrintable(texts.join('\n')));
        EXPECT_NONE(cyrillic(texts));
    }

    // «Другой порт...»: the dialog for a typed port, and the box for a port
    // name the program cannot use.
    void other_port_dialog()
    {
        WindowRig rig;
        rig.main.show();
        const Answered_boxes boxes;
        QStringList cut;
        const QStringList texts = texts_of_shown<QInputDialog>([&rig] { rig.main.Menu_sel_other->trigger(); },
                                                               [&cut](QInputDialog *dialog) {
                                                                   cut = cut_texts(*dialog);
                                                                   dialog->setTextValue(QStringLiteral("tcp://"));
                                                                   dialog->accept();
                                                               });
        QVERIFY2(texts.join(QLatin1Char('\n')).contains(QLatin1String("tcp://HOST:PORT")), qPrintable(texts.join('\n')));
        EXPECT_NONE(cyrillic(texts));
        EXPECT_NONE(cut);
        QCOMPARE(boxes.boxes.size(), std::size_t{1});
        EXPECT_NONE(cyrillic(box_texts(boxes)));
    }

    // Every text the link, the settings files and the field table give the
    // windows, whether or not a box above happened to show it.
    void texts_of_the_core()
    {
        QStringList texts{link_text::link_error(),   link_text::notice(),           link_text::attention(),
                          link_text::no_answer(),    link_text::mode_unsupported(), link_text::module_not_found(),
                          link_text::written(),      link_text::echo(),             link_text::ask_write(),
                          link_text::ask_reset(),    link_text::ask_store(),        common_text::file_error_caption(),
                          common_text::cannot_open(), common_text::damaged(),       common_text::cannot_save(),
                          common_text::can_unsupported()};
        for (const LinkOp op : {LinkOp::Read, LinkOp::Write, LinkOp::Reset, LinkOp::Store})
            texts << link_text::unfit_reply(op);
        for (int fault = 0; fault <= static_cast<int>(LinkFault::Refused); ++fault)
            texts << link_text::fault_text(static_cast<LinkFault>(fault), 0x10, {});
        for (int code = 1; code < 134; ++code)
            texts << system_error_text(code);
        // What the error box of a port that did not open says to do about it.
        for (const QString &name : {QStringLiteral("COM1"), QStringLiteral("/dev/ttyUSB7")})
            for (const PortProblem problem : {PortProblem::NotFound, PortProblem::NoPermission, PortProblem::Busy})
                texts << port_problem_hint(problem, name, QStringLiteral("/dev/ttyUSB7"))
                      << port_problem_hint(problem, name, QStringLiteral("/dev/null"));
        for (const Field_desc &field : field_table()) {
            texts << field.shown_label() << field.shown_items() << field_text(field.hint) << field_text(field.message)
                  << field_text(field.group);
        }

        // The exchange log's meaning of each kind of entry and of each
        // request and reply the link sends and receives.
        const std::vector<std::vector<std::uint8_t>> frames{
            {},
            {0x10, 0x28, 0x00},
            {0x40, 0x80, 0x00},
            {0x44, 0x80, 0x28, 0x02, 0x2d, 0x01},
            {0x44, 0x80, 0x1d, 0x02, 0xe8, 0x03},
            {0x44, 0x80, 0x10, 0x02, 0x00, 0x00},
            {0x44},
            {0x90},
            {0xc0},
            {0xc4},
            {0x10},
            {0x42, 0x80, 0x00},
            {0x42, 0x80, 0x01},
            {0x42},
            {0x77},
        };
        for (const auto &frame : frames) {
            texts << trace_meaning({TraceKind::Sent, frame}) << trace_meaning({TraceKind::Received, frame});
        }
        for (const TraceKind kind : {TraceKind::Dropped, TraceKind::PortOpened, TraceKind::PortError,
                                     TraceKind::PortClosed, TraceKind::Connected, TraceKind::Disconnected,
                                     TraceKind::TimeOut, TraceKind::Message, TraceKind::ErrorMessage,
                                     TraceKind::PortNote})
            texts << trace_meaning({kind, {}, QStringLiteral("COM1")}) << trace_meaning({kind});
        EXPECT_NONE(cyrillic(texts));
    }

    // The settings file dialogs of «Файл»: titles and filters.
    void settings_file_dialogs()
    {
        WindowRig rig;
        for (QFileDialog *dialog : {rig.main.OpenDialog1(), rig.main.SaveDialog1()}) {
            QStringList texts = visible_texts(*dialog) << dialog->nameFilters();
            EXPECT_NONE(cyrillic(texts));
        }
        QCOMPARE(rig.main.SaveDialog1()->windowTitle(), QStringLiteral("Save the ZR57 module settings to a file"));
    }

    // The «Сервис» windows after a connection that failed and one that
    // worked, with readings; their save dialogs, the question before a file
    // is replaced and the box of a save that failed.
    void service_windows()
    {
        const Answered_boxes boxes(BoxAnswer::Yes);
        WindowRig rig;
        rig.main.show();
        rig.main.MainMenu_connect->trigger();
        rig.tick(101);
        rig.connect();
        rig.tick(60);
        rig.main.Service->Frequency.add_reading(QDateTime::currentMSecsSinceEpoch() - 2000, 1500);
        rig.main.Service->Frequency.add_reading(QDateTime::currentMSecsSinceEpoch(), 1520);
        QCoreApplication::processEvents();

        // A byte dropped: its direction, "× dropped", is the widest in English.
        const std::array<std::uint8_t, 1> stray{0x00};
        rig.main.Service->Log.trace({TraceKind::Dropped, stray});
        ExchangeLogWindow *log = rig.main.Service->Exchange_log();
        FrequencyChartWindow *chart = rig.main.Service->Freq_chart();
        rig.main.Menu_exchange_log->trigger();
        rig.main.Menu_freq_chart->trigger();
        QVERIFY(log->isVisible());
        QVERIFY(chart->isVisible());
        log->refresh();
        chart->refresh();
        QCoreApplication::processEvents();
        QVERIFY(log->model().rowCount() > 5);
        for (int row = 0; row < log->model().rowCount(); ++row)
            QVERIFY2(!log->Table->cut(log->model().index(row, ExchangeLogModel::Direction)),
                     qPrintable(log->model().index(row, ExchangeLogModel::Direction).data().toString()));
        for (QWidget *window : std::initializer_list<QWidget *>{log, chart}) {
            EXPECT_NONE(cyrillic(visible_texts(*window)));
            EXPECT_NONE(cut_texts(*window));
        }
        for (QFileDialog *dialog : {log->SaveDialog(), chart->SaveDialog_csv(), chart->SaveDialog_png()}) {
            QStringList texts = visible_texts(*dialog) << dialog->nameFilters();
            EXPECT_NONE(cyrillic(texts));
        }
        EXPECT_NONE(cyrillic({chart->picture_title(), chart->picture_span(),
                              rig.main.Service->Frequency.csv().section(QLatin1Char('\n'), 0, 0)}));
        QCOMPARE(chart->picture_span().left(2), QStringLiteral("20")); // the year first

        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("log.txt"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const std::size_t before = boxes.boxes.size();
        {
            const Answered_dialogs dialogs(existing);
            log->save();
        }
        {
            const Answered_dialogs dialogs(dir.filePath(QStringLiteral("no folder/chart.csv")));
            chart->save_csv();
        }
        const QStringList texts = box_texts(boxes);
        QCOMPARE(texts.size(), before + 2);
        QVERIFY2(texts.constLast().startsWith(QLatin1String("Error!: The file cannot be saved.")), qPrintable(texts.join('\n')));
        EXPECT_NONE(cyrillic(texts));
    }

    // The menu names each language in that language: «Русский» is the one
    // Cyrillic text it may show, and the notice that Russian comes with the
    // next start is said in Russian.
    void language_menu()
    {
        TMain main(settings_);
        auto *menu = main.findChild<QMenu *>(QStringLiteral("Menu_language"));
        QVERIFY(menu);
        QStringList texts = visible_texts(*menu->menuAction());
        const QString russian_item = QStringLiteral("menu > QAction Menu_language > QAction Menu_language_ru text: Русский");
        QVERIFY2(texts.removeAll(russian_item) == 1, qPrintable(texts.join('\n')));
        EXPECT_NONE(cyrillic(texts));

        const Answered_boxes boxes;
        main.findChild<QAction *>(QStringLiteral("Menu_language_en"))->trigger();
        QCOMPARE(boxes.texts(), QStringList()); // English is in use already
        main.findChild<QAction *>(QStringLiteral("Menu_language_ru"))->trigger();
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Программа будет говорить по-русски со следующего запуска.")});
    }
};

QTEST_MAIN(TestEnglishWindows)
#include "test_english_windows.moc"
