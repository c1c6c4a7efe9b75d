#include "ui/platform/message_box.h"

#include <QApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>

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

// The text as the box draws it: a line break written as "\n\r" (or "\r\n")
// is one break, not a blank line, and the spaces beside a break start or
// end no line.
QString drawn_text(const QString &text)
{
    QString drawn = text;
    drawn.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    drawn.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    drawn.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    static const QRegularExpression spaced_break(QStringLiteral(" *\n *"));
    drawn.replace(spaced_break, QStringLiteral("\n"));
    return drawn;
}

// The hint as the box draws it: a word with a slash in it (a path such as
// /dev/serial/by-id/, a command) is never broken across two lines.
QString drawn_hint(const QString &hint)
{
    QStringList words = hint.split(QLatin1Char(' '));
    for (QString &word : words) {
        const bool path = word.contains(QLatin1Char('/'));
        word = word.toHtmlEscaped();
        if (path)
            word = QStringLiteral("<nobr>%1</nobr>").arg(word);
    }
    return words.join(QLatin1Char(' '));
}

// The box is made wide enough for its caption: the window manager draws it
// in the title bar, beside its icon and buttons, and would cut a caption
// wider than the box ("Setti...error!").
void fit_caption(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    QFont title_font = box.font();
    title_font.setBold(true);
    const QFontMetrics metrics(title_font);
    const int needed = metrics.horizontalAdvance(box.windowTitle()) + 8 * metrics.height();
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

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
    box.setText(drawn_text(request.text));
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(request.hint);
    if (auto *hint = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
        hint->setTextFormat(Qt::RichText);
        hint->setText(drawn_hint(request.hint));
    }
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

    fit_caption(box);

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
