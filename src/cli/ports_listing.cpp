/*
 * Walks the ports that found_ports() reports, probes each one and prints it before going on to the
 * next, as a JSON object or as a tab-separated line. The JSON form has the same keys for every
 * port and marks gaps with null, while the text form leaves an empty summary out. A port that
 * cannot be opened is still listed and does not change the exit status.
 */
#include "cli/ports_listing.h"

#include "cli/command_line.h"
#include "cli/output.h"
#include "link/link_events.h"
#include "link/ports/found_ports.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QStringList>

namespace cli {

namespace {

QJsonValue text_or_null(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

} // namespace

// A line: "/dev/serial/by-id/usb-FTDI_...-port0  FT232R USB UART, FTDI,
// A12345, 0403:6001, /dev/ttyUSB0  свободен" (or the reason it cannot be
// opened).
int list_ports(bool json)
{
    for (const FoundPort &port : found_ports()) {
        const PortAvailability state = probe_port(port.device);
        if (json) {
            print_json(QJsonObject{
                {QStringLiteral("device"), port.device},
                {QStringLiteral("name"), port.name()},
                {QStringLiteral("stable_name"), text_or_null(port.stable_name)},
                {QStringLiteral("description"), text_or_null(port.description)},
                {QStringLiteral("manufacturer"), text_or_null(port.manufacturer)},
                {QStringLiteral("serial_number"), text_or_null(port.serial_number)},
                {QStringLiteral("vid_pid"), text_or_null(port.vid_pid())},
                {QStringLiteral("available"), state.available},
                {QStringLiteral("error"),
                 state.available ? QJsonValue(QJsonValue::Null) : QJsonValue(problem_name(state.problem))},
                {QStringLiteral("message"), text_or_null(state.reason)},
            });
            continue;
        }
        QStringList parts{port.name()};
        if (const QString summary = port.summary(); !summary.isEmpty())
            parts << summary;
        // The state is the last column, but its position shifts: third when there is a summary,
        // second when there is none.
        parts << (state.available ? QCoreApplication::translate("zr57ctl", "свободен") : state.reason);
        print(parts.join(QLatin1Char('\t')) + QLatin1Char('\n'));
    }
    return exit_status::done;
}

} // namespace cli
