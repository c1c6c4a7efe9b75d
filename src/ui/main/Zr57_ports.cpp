// «Соединение → Выбор COM порта» below COM 4: the serial ports found on
// this machine, the port typed last, and «Другой порт...»; and the port in
// use in the window's title while connected.
#include "ui/main/Zr57.h"

#include "link/link_events.h"
#include "link/port_name.h"
#include "link/ports/found_ports.h"
#include "ui/platform/accessibility.h"
#include "ui/platform/menu_item.h"
#include "ui/platform/mnemonics.h"
#include "ui/platform/message_box.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QInputDialog>
#include <QMenu>
#include <QSettings>

namespace {

// How many typed ports «Другой порт...» offers again.
constexpr qsizetype recent_port_count = 8;

QSettings port_settings()
{
    return QSettings(QStringLiteral("zr57"), QStringLiteral("zr57"));
}

QStringList recent_ports()
{
    return port_settings().value(QStringLiteral("ports/recent")).toStringList();
}

void remember_port(const QString &port)
{
    QStringList recent = recent_ports();
    recent.removeAll(port);
    recent.prepend(port);
    QSettings settings = port_settings();
    settings.setValue(QStringLiteral("ports/recent"), recent.mid(0, recent_port_count));
}

QString title_text()
{
    return TMain::tr("Настрока модуля ЖР57");
}

// Calls back on the link's events: the window learns of the connection
// from them.
class EventHook final : public LinkListener {
public:
    explicit EventHook(std::function<void(const LinkEvent &)> hook) : hook_(std::move(hook)) {}
    void link_event(const LinkEvent &event) override { hook_(event); }

private:
    std::function<void(const LinkEvent &)> hook_;
};

} // namespace

void TMain::buildPortItems()
{
    portsLine_ = MainMenu_COM1_sel->addSeparator();
    portsLine_->setObjectName(QStringLiteral("Menu_sel_ports_line"));
    Menu_sel_other = MainMenu_COM1_sel->addAction(QCoreApplication::translate("TMain", "Другой порт..."));
    Menu_sel_other->setObjectName(QStringLiteral("Menu_sel_other"));
    bind_menu_item(Menu_sel_other, this, [this] { Menu_sel_otherClick(); });
    connect(MainMenu_COM1_sel, &QMenu::aboutToShow, this, &TMain::show_found_ports);

    titleListener_ = std::make_unique<EventHook>([this](const LinkEvent &event) {
        if (event.kind == LinkEvent::Kind::Connected)
            show_port_in_use(true);
        else if (event.kind == LinkEvent::Kind::ConnectionEnded)
            show_port_in_use(false);
    });
    Link.add_listener(titleListener_.get());
}

// The found ports as they are now, and the typed port while it is marked,
// between the line and «Другой порт...».
void TMain::show_found_ports()
{
    for (QAction *item : portItems_) {
        MainMenu_COM1_sel->removeAction(item);
        item->deleteLater();
    }
    portItems_.clear();
    const auto add = [this](const QString &port, const QString &caption, const QString &tip) {
        auto *item = new QAction(escaped_for_caption(caption), MainMenu_COM1_sel);
        item->setObjectName(QStringLiteral("Menu_sel_port"));
        item->setData(port);
        item->setCheckable(true);
        item->setChecked(!otherPort_.isEmpty() && port_identity(otherPort_) == port_identity(port));
        item->setToolTip(tip);
        item->setStatusTip(tip);
        describe_by_status_tip(*item);
        MainMenu_COM1_sel->insertAction(Menu_sel_other, item);
        bind_menu_item(item, this, [this, port] { Menu_sel_portClick(port); });
        portItems_.push_back(item);
        return item;
    };
    bool typed_shown = otherPort_.isEmpty();
    for (const FoundPort &found : found_ports()) {
        const QString summary = found.summary();
        add(found.name(), summary.isEmpty() ? found.name() : QStringLiteral("%1 (%2)").arg(found.name(), summary),
            summary.isEmpty() ? found.device : summary);
        typed_shown = typed_shown || port_identity(found.name()) == port_identity(otherPort_);
    }
    if (!typed_shown)
        add(otherPort_, otherPort_, otherPort_);
}

void TMain::Menu_sel_portClick(const QString &port)
{
    for (int k = 1; k <= 4; ++k)
        comItem(k)->setChecked(false);
    otherPort_ = port;
    for (QAction *item : portItems_)
        item->setChecked(port_identity(item->data().toString()) == port_identity(port));
}

// A device path or a network address, typed or taken from the last ones.
void TMain::Menu_sel_otherClick()
{
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("Other_port_dialog"));
    dialog.setWindowTitle(QCoreApplication::translate("TMain", "Другой порт"));
    dialog.setLabelText(QCoreApplication::translate(
        "TMain", "Устройство (/dev/ttyUSB0) или адрес сервера (tcp://ХОСТ:ПОРТ, rfc2217://ХОСТ:ПОРТ):"));
    dialog.setComboBoxEditable(true);
    const QStringList recent = recent_ports();
    dialog.setComboBoxItems(recent.isEmpty() ? QStringList{QString()} : recent);
    // What is typed is what is opened: the ports typed before are offered
    // in the list, never completed into the field (a completion the user
    // did not see would open another port).
    if (auto *combo = dialog.findChild<QComboBox *>())
        combo->setCompleter(nullptr);
    dialog.setTextValue(otherPort_.isEmpty() ? recent.value(0) : otherPort_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString port = dialog.textValue().trimmed();
    QString why;
    if (!resolve_port_name(port, &why)) {
        Message_box(why, QCoreApplication::translate("TMain", "Другой порт"));
        return;
    }
    remember_port(port);
    Menu_sel_portClick(port);
    show_found_ports();
}

QString TMain::chosen_port() const
{
    for (int n = 1; n <= 4; ++n)
        if (comItem(n)->isChecked())
            return QStringLiteral("COM%1").arg(n);
    return otherPort_.isEmpty() ? QStringLiteral("COM1") : otherPort_;
}

// "Настрока модуля ЖР57 — COM1 (/dev/ttyUSB0)" while connected.
void TMain::show_port_in_use(bool connected)
{
    if (!connected) {
        setWindowTitle(title_text());
        return;
    }
    const QString port = Link.port_name();
    const QString device = VaComm1.Device();
    setWindowTitle(device.isEmpty() || device == port ? QStringLiteral("%1 — %2").arg(title_text(), port)
                                                      : QStringLiteral("%1 — %2 (%3)").arg(title_text(), port, device));
}
