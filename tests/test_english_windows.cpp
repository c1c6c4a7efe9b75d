// Under English, every window, dialog and box a user can reach shows no
// Cyrillic letter: a text that never passed through the translation, or one
// whose translation is missing, shows up here. And the English texts fit:
// nothing of a fixed-size window is cut.
//
// Covered so far: the pattern editor (all four of its titles), the manual
// window (with the manual, and without it), «О программе», the program's
// message boxes and error box, Qt's file dialog as the program sets it up,
// the masked fields' context menu, and the menu «Язык / Language».
//
// Still to come, with the texts of their own sources: the main window (its
// controls, lists, hints, menus and the tips of the COM items), its boxes
// (files, form reset, reading and writing the module, the link's messages,
// the port's errors), the titles and filters of its settings file dialogs,
// and the «Сервис» windows (exchange log, frequency chart) with their save
// dialogs. Each gets its case here when its texts are translated.
#include "app/language.h"
#include "support/answered_boxes.h"
#include "support/visible_texts.h"
#include "ui/help/about_box.h"
#include "ui/help/help_window.h"
#include "ui/help/manual_location.h"
#include "ui/main/Zr57.h"
#include "ui/pattern/led_setup_for_zr57.h"
#include "ui/platform/file_dialog.h"
#include "ui/platform/mask_edit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileSystemModel>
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

// Texts that do not fit their widget: a button or label narrower than its
// text needs.
QStringList cut_texts(const QWidget &window)
{
    QStringList cut;
    for (const QPushButton *button : window.findChildren<QPushButton *>()) {
        const int needs = button->fontMetrics().horizontalAdvance(button->text()) + 8;
        if (button->isVisible() && needs > button->width())
            cut << QStringLiteral("%1 \"%2\": %3 px for %4").arg(button->objectName(), button->text())
                       .arg(button->width()).arg(needs);
    }
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        const QRect inside = label->geometry();
        if (label->isVisible() && (label->sizeHint().width() > inside.width() || inside.right() >= window.width()))
            cut << QStringLiteral("%1 \"%2\": %3 px for %4, right edge %5 in %6")
                       .arg(label->objectName(), label->text())
                       .arg(inside.width())
                       .arg(label->sizeHint().width())
                       .arg(inside.right())
                       .arg(window.width());
    }
    return cut;
}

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
        show_about(&owner);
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
                    Message_box(QStringLiteral("Write the settings into the module?"), QStringLiteral("Attention!"),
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
