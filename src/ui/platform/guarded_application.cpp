#include "ui/platform/guarded_application.h"

#include "ui/platform/message_box.h"

#include <QElapsedTimer>
#include <QMetaObject>

#include <cstdio>
#include <exception>

namespace {

// An error caught again within this time of its last catch is the same
// failure going on, not a new one.
constexpr qint64 recurring_ms = 1000;

qint64 now_ms()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        caught_error(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        caught_error(QString());
    }
    return false;
}

void GuardedApplication::caught_error(const QString &what)
{
    ++caught_;
    const QByteArray line = tr("%1: ошибка в обработчике события: %2\n")
                                .arg(applicationName(), what.isEmpty() ? tr("неизвестная ошибка") : what)
                                .toLocal8Bit();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);

    const qint64 now = now_ms();
    const bool recurring = what == last_ && last_ms_ >= 0 && now - last_ms_ < recurring_ms;
    last_ = what;
    last_ms_ = now;
    if (box_due_ || recurring)
        return;
    box_due_ = true;
    pending_ = what;
    QMetaObject::invokeMethod(this, &GuardedApplication::show_pending, Qt::QueuedConnection);
}

void GuardedApplication::show_pending()
{
    show_error_box(pending_);
    box_due_ = false;
    // The time the box was open does not count as a time without errors.
    if (last_ == pending_)
        last_ms_ = now_ms();
}
