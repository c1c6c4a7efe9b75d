// The «Помощь» menu: «Инструкция по работе» opens the manual in the help
// window, «О программе...» the box about the tool; and the manual in the
// sources holds no dangling local link or picture.
#include "ui/help/about_box.h"
#include "ui/help/help_window.h"
#include "ui/help/manual_location.h"
#include "settings/field_table.h"
#include "ui/main/Zr57.h"
#include "ui/pattern/led_setup_for_zr57.h"
#include "ui/service/exchange_log_window.h"
#include "ui/service/frequency_chart_window.h"
#include "ui/service/service_windows.h"
#include "ui/platform/window_lifetime.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextImageFormat>
#include <QScrollBar>
#include <QImage>
#include <QPushButton>
#include <QUrl>
#include <QWindow>

#include <cmath>
#include <cstring>

#include <zr57_version.h>

namespace {

const QString manual_dir = QStringLiteral(ZR57_MANUAL_DIR);

// The manual in each language: the Russian in manual_dir, the English in en/.
void add_manual_rows()
{
    QTest::addColumn<QString>("dir");
    QTest::newRow("Russian") << manual_dir;
    QTest::newRow("English") << manual_dir + QStringLiteral("/en");
}

QStringList manual_pages(const QString &dir)
{
    QStringList pages;
    for (const QFileInfo &page : QDir(dir).entryInfoList({QStringLiteral("*.html")}, QDir::Files))
        pages << page.absoluteFilePath();
    return pages;
}

QString read_text(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The values of every href and src attribute of a page.
QStringList links(const QString &html)
{
    static const QRegularExpression attribute(QStringLiteral("\\b(?:href|src)\\s*=\\s*\"([^\"]*)\""),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const QRegularExpressionMatch &m : attribute.globalMatch(html))
        found << m.captured(1);
    return found;
}

// The anchors of a page as the help window's browser reads it: the names of
// its anchors and the ids of its elements.
QSet<QString> anchors(const QString &page)
{
    QTextDocument document;
    document.setHtml(read_text(page));
    QSet<QString> names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            for (const QString &name : it.fragment().charFormat().anchorNames())
                names.insert(name);
    return names;
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

    Settings_struct settings_;

private slots:
    void manual_opens_on_its_item()
    {
        TMain main(settings_);
        main.show();
        main.N15->trigger();
        auto *window = main.findChild<HelpWindow *>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(window->isWindow());
        QCOMPARE(window->windowTitle(), QStringLiteral("Инструкция по работе"));
        // Run from the build tree, the program shows the manual of the sources.
        QCOMPARE(manual_file(), QFileInfo(manual_dir + QStringLiteral("/index.html")).absoluteFilePath());
        QCOMPARE(window->browser()->source(), QUrl::fromLocalFile(manual_file()));
        QVERIFY(window->browser()->toPlainText().contains(QStringLiteral("Подключение адаптера")));
        QVERIFY(!QApplication::activeModalWidget()); // the main window stays usable

        // Again: the same window comes up.
        window->close();
        main.N15->trigger();
        QCOMPARE(main.findChildren<HelpWindow *>().size(), 1);
        QVERIFY(window->isVisible());
    }

    void without_the_manual_the_window_says_where_it_looked()
    {
        HelpWindow window(nullptr);
        window.show_page(QString());
        const QString text = window.browser()->toPlainText();
        QVERIFY(text.contains(QStringLiteral("Инструкция не найдена")));
        for (const QString &place : manual_candidates())
            QVERIFY2(text.contains(place), qPrintable(place));
    }

    void about_opens_on_its_item()
    {
        TMain main(settings_);
        main.show();
        main.N16->trigger();
        auto *box = main.findChild<QMessageBox *>(QStringLiteral("AboutBox"));
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QVERIFY(!box->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(box->windowTitle(), QStringLiteral("О программе"));
        const QString text = box->text();
        for (const QString &part : {QStringLiteral("Настройка модуля ЖР57"), QStringLiteral("версия " ZR57_VERSION),
                                    QStringLiteral("адаптер UX40"), QStringLiteral("Qt ") + QLatin1String(qVersion()),
                                    QStringLiteral("лицензии MIT")})
            QVERIFY2(text.contains(part), qPrintable(part));
        QVERIFY(box->detailedText().startsWith(QLatin1String("MIT License")));
        QCOMPARE(box->detailedText(), licence_text());

        main.N16->trigger();
        QCOMPARE(main.findChildren<QMessageBox *>(QStringLiteral("AboutBox")).size(), 1);
    }

    // However the manual's or the about box's window ended, its key brings
    // it back.
    void help_windows_come_back_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QString>("ending");
        for (const bool manual : {true, false})
            for (const char *ending : {"close", "destroy", "ended"})
                QTest::addRow("%s, %s", manual ? "manual" : "about", ending) << manual << QString::fromLatin1(ending);
    }

    void help_windows_come_back()
    {
        QFETCH(bool, manual);
        QFETCH(QString, ending);
        TMain main(settings_);
        main.show();
        QAction *item = manual ? main.N15 : main.N16;
        auto window = [&]() -> QWidget * {
            if (manual)
                return main.findChild<HelpWindow *>();
            return main.findChild<QMessageBox *>(QStringLiteral("AboutBox"));
        };
        item->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        if (ending == QLatin1String("close"))
            window()->close();
        else if (ending == QLatin1String("destroy"))
            window()->windowHandle()->destroy();
        else
            native_window_ended(window()->winId());
        QTRY_VERIFY(!window() || !window()->isVisible());
        item->trigger();
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QVERIFY(window()->isVisible());
    }

    // F1 and Ctrl+F1 from every window of the program: the main window,
    // the pattern editor (which disables the main window meanwhile) and the
    // «Сервис» windows. What they bring up takes input.
    void help_keys_from_every_window_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("manual");
        for (const char *from : {"main", "pattern editor", "exchange log", "frequency chart"})
            for (const bool manual : {true, false})
                QTest::addRow("%s, %s", manual ? "F1" : "Ctrl+F1", from) << QString::fromLatin1(from) << manual;
    }

    void help_keys_from_every_window()
    {
        QFETCH(QString, from);
        QFETCH(bool, manual);
        TMain main(settings_);
        TForm1 editor;
        main.set_pattern_editor(editor);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QWidget *window = &main;
        if (from == QLatin1String("pattern editor")) {
            main.Button_Set_LED_Start->click();
            window = &editor;
        } else if (from == QLatin1String("exchange log")) {
            main.Menu_exchange_log->trigger();
            window = main.Service->Exchange_log();
        } else if (from == QLatin1String("frequency chart")) {
            main.Menu_freq_chart->trigger();
            window = main.Service->Freq_chart();
        }
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));

        if (manual)
            QTest::keyClick(window->windowHandle(), Qt::Key_F1);
        else
            QTest::keyClick(window->windowHandle(), Qt::Key_F1, Qt::ControlModifier);
        QWidget *help = manual ? static_cast<QWidget *>(main.findChild<HelpWindow *>())
                               : main.findChild<QMessageBox *>(QStringLiteral("AboutBox"));
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QVERIFY(help->isEnabled());
        QCOMPARE(main.isEnabled(), window != &editor);
    }

    // The manual and the about box, opened before, still take input while
    // the pattern editor keeps the main window disabled.
    void help_windows_usable_behind_the_pattern_editor()
    {
        TMain main(settings_);
        TForm1 editor;
        main.set_pattern_editor(editor);
        main.show();
        main.N15->trigger();
        main.N16->trigger();
        main.Button__Set_LED_Stop->click();
        QVERIFY(!main.isEnabled());
        QTRY_VERIFY(main.findChild<HelpWindow *>()->isEnabled());
        QTRY_VERIFY(main.findChild<QMessageBox *>(QStringLiteral("AboutBox"))->isEnabled());
    }

    // Every local link and picture of every page leads somewhere: the file
    // exists, and a #name exists in that file as the browser reads it.
    void manual_links_resolve_data() { add_manual_rows(); }
    void manual_links_resolve()
    {
        QFETCH(QString, dir);
        const QStringList pages = manual_pages(dir);
        QVERIFY(pages.contains(QFileInfo(dir + QStringLiteral("/index.html")).absoluteFilePath()));
        QStringList dangling;
        QSet<QString> used_files;
        int named_places = 0;
        for (const QString &page : pages) {
            const QUrl base = QUrl::fromLocalFile(page);
            for (const QString &link : links(read_text(page))) {
                const QUrl url = base.resolved(QUrl(link));
                if (!url.isLocalFile())
                    continue; // web addresses and mail are the desktop's
                const QString target = url.toLocalFile();
                used_files.insert(QFileInfo(target).absoluteFilePath());
                if (!QFileInfo(target).isFile()) {
                    dangling << QStringLiteral("%1: %2 (no file)").arg(QFileInfo(page).fileName(), link);
                    continue;
                }
                if (!url.hasFragment())
                    continue;
                ++named_places;
                if (!anchors(target).contains(url.fragment()))
                    dangling << QStringLiteral("%1: %2 (no anchor)").arg(QFileInfo(page).fileName(), link);
            }
        }
        QCOMPARE(dangling, QStringList());
        QVERIFY(named_places > 10); // the contents at least

        // And every picture of the manual is shown somewhere.
        QStringList unused;
        for (const QFileInfo &image : QDir(dir + QStringLiteral("/images")).entryInfoList(QDir::Files))
            if (!used_files.contains(image.absoluteFilePath()))
                unused << image.fileName();
        QCOMPARE(unused, QStringList());
    }

    // The manual's table of the window's fields names them as the window
    // does, row by row in the window's order, group by group, with every
    // item of the lists; and it quotes every field's message.
    void manual_names_every_field()
    {
        QTextDocument document;
        document.setHtml(read_text(manual_dir + QStringLiteral("/index.html")));
        const QString text = document.toPlainText().simplified();
        qsizetype at = 0;
        QStringList missing;
        auto find_next = [&](const QString &wanted) {
            const qsizetype found = text.indexOf(wanted, at);
            if (found < 0)
                missing << wanted;
            else
                at = found + wanted.size();
        };
        const char *group = "";
        for (const Field_desc *field : fields_as_shown()) {
            if (std::strcmp(field->group, group) != 0)
                find_next(QString::fromUtf8(group = field->group));
            find_next(field->label_text().trimmed());
            for (const QString &item : field->item_texts())
                QVERIFY2(text.contains(item), qPrintable(item));
        }
        QCOMPARE(missing, QStringList());
        for (const Field_desc &field : field_table())
            if (field.message)
                QVERIFY2(text.contains(QString::fromUtf8(field.message)), field.message);
    }

    // Whatever the window's width, the pictures fit the page: scaled down
    // to it, in proportion, where it is narrower than they are, and at
    // their own size where not; no picture makes the page scroll sideways.
    void manual_pictures_fit_the_window_data()
    {
        QTest::addColumn<int>("width"); // 0: as the window opens
        QTest::newRow("as it opens") << 0;
        QTest::newRow("wide") << 1200;
        QTest::newRow("narrow") << 500;
        QTest::newRow("narrow, then wide again") << -1200;
    }

    void manual_pictures_fit_the_window()
    {
        QFETCH(int, width);
        HelpWindow window(nullptr);
        window.show_page(manual_dir + QStringLiteral("/index.html"));
        if (width < 0) {
            window.resize(500, 600);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        if (width)
            window.resize(std::abs(width), 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTextBrowser &page = *window.browser();
        QAbstractTextDocumentLayout &layout = *page.document()->documentLayout();
        const qreal edge = page.viewport()->width() - page.document()->documentMargin();
        int pictures = 0;
        for (QTextBlock block = page.document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (!it.fragment().charFormat().isImageFormat())
                    continue;
                ++pictures;
                const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
                const QImage image(QUrl(page.source()).resolved(QUrl(format.name())).toLocalFile());
                const int at = it.fragment().position() - block.position();
                const qreal left = layout.blockBoundingRect(block).x()
                                   + block.layout()->lineForTextPosition(at).cursorToX(at);
                // As wide as the page shows it: its own size unless a width is set.
                const qreal shown = format.hasProperty(QTextFormat::ImageWidth) ? format.width() : image.width();
                const qreal right = left + shown;
                QVERIFY2(right <= edge, qPrintable(format.name()));
                // At its own size, or scaled down just to its paragraph's
                // right margin.
                const qreal paragraph_edge = edge - block.blockFormat().rightMargin();
                QVERIFY2(shown == image.width() || (shown < image.width() && right > paragraph_edge - 2),
                         qPrintable(format.name()));
                if (shown != image.width())
                    QVERIFY(std::abs(format.height() / shown - qreal(image.height()) / image.width()) < 0.01);
            }
        QVERIFY(pictures >= 5);
        // Wide enough for the tables' words too, nothing scrolls sideways.
        if (width == 1200)
            QCOMPARE(page.horizontalScrollBar()->maximum(), 0);
    }

    // The pictures load in the help window as they are.
    void manual_pictures_load_data() { add_manual_rows(); }
    void manual_pictures_load()
    {
        QFETCH(QString, dir);
        HelpWindow window(nullptr);
        window.show_page(dir + QStringLiteral("/index.html"));
        int pictures = 0;
        for (const QString &link : links(read_text(dir + QStringLiteral("/index.html")))) {
            if (!link.endsWith(QLatin1String(".png")))
                continue;
            ++pictures;
            const QVariant image = window.browser()->loadResource(QTextDocument::ImageResource, QUrl(link));
            QVERIFY2(image.isValid() && !image.isNull(), qPrintable(link));
        }
        QVERIFY(pictures >= 2); // the main window and the pattern editor at least
    }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
