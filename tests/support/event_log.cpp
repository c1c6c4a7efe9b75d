/*
 * Turns each link event into one line of text, so that a test can compare a whole run with a list
 * of strings. EventLog adds the lines in the order the link reports them and keeps the last image
 * apart, since its line says only that it was read.
 */
#include "support/event_log.h"

QString event_line(const LinkEvent &event)
{
    const QString op = QString::fromLatin1(op_name(event.op));
    QString line;
    // Kinds without a fault return their line at once; the two that break out share the ending
    // that names the fault.
    switch (event.kind) {
    case LinkEvent::Kind::Started:
        return QStringLiteral("started ") + op;
    case LinkEvent::Kind::Connected:
        return QStringLiteral("connected %1").arg(event.value);
    case LinkEvent::Kind::Frequency:
        return QStringLiteral("frequency %1").arg(event.value);
    case LinkEvent::Kind::SettingsRead:
        return QStringLiteral("settings_read");
    case LinkEvent::Kind::Done:
        return QStringLiteral("done ") + op;
    case LinkEvent::Kind::ConnectionEnded:
        line = QStringLiteral("ended ") + op;
        break;
    case LinkEvent::Kind::Failed:
        line = QStringLiteral("failed ") + op;
        break;
    }
    line += u' ' + QString::fromLatin1(fault_name(event.fault));
    // The code is hexadecimal, padded to two digits: 0x44 gives "44" and 5 gives "05".
    if (event.fault == LinkFault::AdapterError || event.fault == LinkFault::Refused)
        line += QStringLiteral(" %1").arg(event.code, 2, 16, QLatin1Char('0'));
    if (event.fault == LinkFault::PortFailed)
        line += u' ' + QString::fromLatin1(problem_name(event.problem));
    return line;
}

void EventLog::link_event(const LinkEvent &event)
{
    lines << event_line(event);
    if (event.kind == LinkEvent::Kind::SettingsRead)
        last_image = QByteArray(reinterpret_cast<const char *>(event.image.data()), qsizetype(event.image.size()));
}
