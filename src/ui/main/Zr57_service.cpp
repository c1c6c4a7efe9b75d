// «Сервис»: the exchange log and the frequency chart (ui/service/). They add
// to the window and change nothing of it; the link's trace feeds them from
// the moment the window exists, whether they are open or not, and the link's
// tick paces their painting.
#include "ui/main/Zr57.h"

#include "ui/platform/menu_item.h"
#include "ui/service/service_windows.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

void TMain::buildServiceMenu()
{
    Service = std::make_unique<ServiceWindows>(Link);

    Menu_service = new QMenu(tr("Сервис"), MainMenu1);
    Menu_service->setObjectName(QStringLiteral("Menu_service"));
    Menu_service->menuAction()->setObjectName(QStringLiteral("Menu_service"));
    MainMenu1->insertMenu(N14->menuAction(), Menu_service);

    Menu_exchange_log = Menu_service->addAction(tr("Журнал обмена"));
    Menu_exchange_log->setObjectName(QStringLiteral("Menu_exchange_log"));
    Menu_exchange_log->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    Menu_freq_chart = Menu_service->addAction(tr("График частоты"));
    Menu_freq_chart->setObjectName(QStringLiteral("Menu_freq_chart"));
    Menu_freq_chart->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));

    // The two keys work from the service windows too.
    Menu_exchange_log->setShortcutContext(Qt::ApplicationShortcut);
    Menu_freq_chart->setShortcutContext(Qt::ApplicationShortcut);

    bind_menu_item(Menu_exchange_log, this, [this] { Service->show_exchange_log(); });
    bind_menu_item(Menu_freq_chart, this, [this] { Service->show_freq_chart(); });

    // Right after each tick, so that the windows paint between two ticks.
    connect(&Driver, &LinkDriver::ticked, this, [this] { Service->pace(); });
}
