#include "ui/platform/message_box.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

BoxHandler &box_handler()
{
    static BoxHandler handler;
    return handler;
}

// Ends a box's wait when the box is hidden, not minimized.
class Quit_on_hide : public QObject {
public:
    explicit Quit_on_hide(QEventLoop &loop) : loop_(loop) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous())
            loop_.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop &loop_;
};

BoxAnswer show_box(const BoxRequest &request)
{
    if (box_handler())
        return box_handler()(request);

    // A parentless QMessageBox::exec() is application-modal; the program's
    // boxes must leave the main window usable, so the box is shown
    // non-modal and waited for in a local event loop.
    QMessageBox box;
    box.setWindowModality(Qt::NonModal);
    box.setWindowTitle(request.caption);
    box.setText(request.text);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(request.hint);
    box.setIcon(request.icon == BoxIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon);
    QPushButton *yes = nullptr;
    QPushButton *no = nullptr;
    if (request.buttons == BoxButtons::YesNo) {
        yes = box.addButton(QCoreApplication::translate("message_box", "Да"), QMessageBox::YesRole);
        no = box.addButton(QCoreApplication::translate("message_box", "Нет"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
    } else {
        QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    }

    QEventLoop loop;
    QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
    // A box whose window ends otherwise (destroyed from outside) is closed.
    Quit_on_hide quit_on_hide(loop);
    box.installEventFilter(&quit_on_hide);
    box.show();
    box.raise();
    box.activateWindow();
    loop.exec();

    if (request.buttons == BoxButtons::Ok)
        return BoxAnswer::Ok;
    return box.clickedButton() == yes ? BoxAnswer::Yes : BoxAnswer::No;
}

} // namespace

void set_box_handler(BoxHandler handler)
{
    box_handler() = std::move(handler);
}

BoxAnswer Message_box(const QString &text, const QString &caption, BoxButtons buttons)
{
    return show_box({text, caption, buttons, BoxIcon::None});
}

void show_error_box(const QString &text, const QString &hint)
{
    show_box({text, QCoreApplication::applicationName(), BoxButtons::Ok, BoxIcon::Stop, hint});
}
