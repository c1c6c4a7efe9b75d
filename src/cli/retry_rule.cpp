#include "cli/retry_rule.h"

#include <array>

namespace cli {

bool worth_retrying(const PortResult &result)
{
    if (result.status != PortResult::Status::Failed || !result.port_opened)
        return false;
    static const std::array line_failures = {
        QStringLiteral("no_answer"),       QStringLiteral("bad_reply"),   QStringLiteral("module_not_found"),
        QStringLiteral("connection_lost"), QStringLiteral("unfinished"),
        // The port failed while open (problem_name): a device unplugged, a
        // network connection closed or silent.
        QStringLiteral("port_failed"),     QStringLiteral("device_not_found"), QStringLiteral("connection_closed"),
        QStringLiteral("timed_out"),
    };
    for (const QString &code : line_failures)
        if (result.error_code == code)
            return true;
    return false;
}

} // namespace cli
