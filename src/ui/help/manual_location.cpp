#include "ui/help/manual_location.h"

#include "base/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// ZR57_MANUAL_FROM_BINDIR (the installed copy's main page relative to the
// folder of the program) and ZR57_SOURCE_MANUAL (the sources' main page)
// come from the build; both name the Russian page.

namespace {

// The Russian main pages, installed copy first.
QStringList russian_pages()
{
    return {QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" ZR57_MANUAL_FROM_BINDIR)),
            QStringLiteral(ZR57_SOURCE_MANUAL)};
}

// The page in the language in use beside a Russian main page.
QString in_language_in_use(const QString &russian_page)
{
    if (lang::language_in_use() == lang::Language::Russian)
        return russian_page;
    const QFileInfo page(russian_page);
    return page.dir().filePath(lang::language_code(lang::language_in_use()) + QLatin1Char('/') + page.fileName());
}

} // namespace

QStringList manual_candidates()
{
    QStringList places;
    for (const QString &page : russian_pages())
        places << in_language_in_use(page);
    for (const QString &page : russian_pages())
        if (!places.contains(page))
            places << page;
    return places;
}

QString manual_file()
{
    for (const QString &file : manual_candidates())
        if (QFileInfo(file).isFile())
            return file;
    return {};
}

QString manual_in_sources()
{
    return in_language_in_use(QStringLiteral("docs/manual/index.html"));
}
