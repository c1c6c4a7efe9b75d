#include "cli/retry_rule.h"

#include <algorithm>
#include <array>

namespace cli {

bool worth_retrying(const PortResult &result)
{
    // A command that went out unconfirmed is sent again: the module then
    // either confirms it or tells why not.
    if ((result.status != PortResult::Status::Failed && result.status != PortResult::Status::Unconfirmed)
        || !result.port_opened)
        return false;
    static const std::array line_failures = {
        QStringLiteral("no_answer"),       QStringLiteral("bad_reply"),   QStringLiteral("module_not_found"),
        QStringLiteral("connection_lost"), QStringLiteral("unfinished"),
        // The port failed while open (problem_name): a device unplugged, a
        // network connection closed or silent.
        QStringLiteral("port_failed"),     QStringLiteral("device_not_found"), QStringLiteral("connection_closed"),
        QStringLiteral("timed_out"),
    };
    return std::ranges::any_of(line_failures, [&result](const QString &code) { return result.error_code == code; });
}

} // namespace cli
