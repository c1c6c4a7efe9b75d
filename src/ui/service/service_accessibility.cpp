/*
 * Installs a Qt accessibility factory that gives the two «Сервис» window classes the Window role
 * and answers null for other class names, which leaves those objects to Qt's own handling.
 */
#include "ui/service/service_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

QAccessibleInterface *service_window(const QString &class_name, QObject *object)
{
    if (class_name != QLatin1String("ExchangeLogWindow") && class_name != QLatin1String("FrequencyChartWindow"))
        return nullptr;
    auto *widget = qobject_cast<QWidget *>(object);
    return widget ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
}

} // namespace

void present_service_windows_to_accessibility()
{
    // The initializer of a local static runs on the first call only, so later calls install
    // nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(service_window);
        return true;
    }();
    (void)installed;
}
