#include "ui/main/app_setup.h"

#include "ui/main/pictures.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void set_up_application(QApplication &app)
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto *qt = new QTranslator(&app);
    if (qt->load(QStringLiteral("qt_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
    QApplication::setWindowIcon(application_icon());
}
