/*
 * Builds two parallel lists, the ports and the record each is to get, and returns the first
 * problem found as text. Without a plan every port gets a copy of the base record. With one, the
 * plan is read, fields also given by --set are refused, the ports are chosen, and each port's row
 * is laid over its own copy of the base before the result is checked.
 */
#include "cli/port_records.h"

#include "cli/natural_order.h"
#include "cli/plan_file.h"
#include "cli/settings_source.h"
#include "cli/typed_value.h"
#include "settings/field_table.h"

#include <algorithm>

namespace cli {

namespace {

// What zr57ctl says about the ports of a plan, in one place.
namespace text {
QString set_and_plan(const QString &plan, const Field_desc &field)
{
    return QStringLiteral("поле %1 задано и в --set, и в плане %2: оставьте одно").arg(field_title(field), plan);
}
QString port_not_in_plan(const QString &plan, const QString &port)
{
    return QStringLiteral("-p %1: в плане %2 нет строки этого порта").arg(port, plan);
}
QString row_source(const QString &plan, int row)
{
    return QStringLiteral("%1: строка %2").arg(plan).arg(row);
}
} // namespace text

} // namespace

QString port_records(const Cli_request &request, const Settings_struct &base, Port_records &out)
{
    // A failure part way leaves the ports handled so far in here, so only an empty return makes
    // the lists usable.
    out = {};
    if (request.plan.isEmpty()) {
        out.ports = request.ports;
        out.records.assign(static_cast<std::size_t>(request.ports.size()), base);
        return {};
    }
    Plan plan;
    if (QString error = read_plan(request.plan, plan); !error.isEmpty())
        return error;
    // The name is what stands before the first "=", so "Number_board=5" looks up "Number_board";
    // an unknown name is passed over here.
    for (const QString &set : request.sets)
        if (const Field_desc *field = field_named(set.section(QLatin1Char('='), 0, 0).trimmed()))
            if (std::find(plan.fields.begin(), plan.fields.end(), field) != plan.fields.end())
                return text::set_and_plan(request.plan, *field);

    QStringList ports = request.ports;
    if (ports.isEmpty()) {
        for (const Plan_row &row : plan.rows)
            ports << row.port;
        sort_naturally(ports);
    }
    for (const QString &port : std::as_const(ports)) {
        const Plan_row *row = plan_row_of(plan, port);
        if (!row)
            return text::port_not_in_plan(request.plan, port);
        // A fresh copy for each port keeps one row's values out of the next port's record.
        Settings_struct record = base;
        for (const auto &[field, value] : row->values)
            field->set(record, value);
        if (const Field_desc *field = first_field_not_shown_exactly(record))
            return not_shown_message(text::row_source(request.plan, row->row), *field, record);
        out.ports << port;
        out.records.push_back(record);
    }
    return {};
}

} // namespace cli
