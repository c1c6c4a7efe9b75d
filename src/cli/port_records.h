// What write gives each port: the settings file with the --set changes, and
// over them the port's row of the --plan.
#pragma once

#include "cli/command_line.h"
#include "settings/settings_record.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace cli {

struct Port_records {
    QStringList ports;                    // in natural order
    std::vector<Settings_struct> records; // one per port
};

// The ports of the write and their records. Without a plan every port of
// the request gets `base`. With one, the ports are the plan's, or those of
// -p (each must have its row); a field may not be both in --set and in the
// plan. Every record is checked as the window would check it before
// writing. Empty when usable; else what is wrong, in one line (the plan's
// row and field named), and no port is to be opened.
QString port_records(const Cli_request &request, const Settings_struct &base, Port_records &out);

} // namespace cli
