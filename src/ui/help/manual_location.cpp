#include "ui/help/manual_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// ZR57_MANUAL_FROM_BINDIR (the installed copy's main page relative to the
// folder of the program) and ZR57_SOURCE_MANUAL (the sources' main page)
// come from the build.

QStringList manual_candidates()
{
    return {QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" ZR57_MANUAL_FROM_BINDIR)),
            QStringLiteral(ZR57_SOURCE_MANUAL)};
}

QString manual_file()
{
    for (const QString &file : manual_candidates())
        if (QFileInfo(file).isFile())
            return file;
    return {};
}
