// The «Помощь» menu: «Инструкция по работе» opens the manual in the help
// window, «О программе...» the box about the tool; and the manual in the
// sources holds no dangling local link or picture.
#include "ui/help/about_box.h"
#include "ui/help/help_window.h"
#include "ui/help/manual_location.h"
#include "ui/main/Zr57.h"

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
#include <QTextDocument>
#include <QUrl>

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
