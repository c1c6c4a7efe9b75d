// Fuzz target: zr57ctl's plan files (write --plan), arbitrary bytes.
//
// For any input:
//   - the text is read whole: as UTF-8 when the bytes are UTF-8 (a leading
//     byte-order mark dropped), else one character per byte;
//   - the CSV rows begin on rows that only grow, from 1;
//   - a plan is either usable or refused with one line that names its
//     source; a usable plan has a row for every port, no port twice, every
//     port named well, a value for every column, each in its field's range
//     as the field reads it back.
#include "fuzz_input.h"

#include "cli/plan_file.h"
#include "cli/typed_value.h"
#include "link/port_name.h"

#include <QByteArray>
#include <QSet>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = cli::plan_text(bytes);
    fuzz_check(!text.isEmpty() || bytes.isEmpty() || bytes == "\xEF\xBB\xBF", "text read whole");

    int last_row = 0;
    for (const cli::Csv_row &row : cli::csv_rows(text)) {
        fuzz_check(row.row >= 1 && row.row >= last_row, "rows grow");
        fuzz_check(!row.cells.isEmpty(), "a row has a cell");
        last_row = row.row;
    }

    cli::Plan plan;
    const QString source = QStringLiteral("plan.csv");
    const QString error = cli::parse_plan(bytes, source, plan);
    if (!error.isEmpty()) {
        fuzz_check(error.startsWith(source + QLatin1Char(':')), "a refusal names its source");
        return 0;
    }
    fuzz_check(!plan.rows.empty(), "a usable plan has ports");
    QSet<QString> seen;
    for (const cli::Plan_row &row : plan.rows) {
        fuzz_check(row.row >= 2, "ports after the header");
        fuzz_check(resolve_port_name(row.port).has_value(), "ports named well");
        const QString identity = port_identity(row.port);
        fuzz_check(!seen.contains(identity), "no port twice");
        seen.insert(identity);
        fuzz_check(row.values.size() == plan.fields.size(), "a value for every column");
        for (std::size_t i = 0; i < row.values.size(); ++i) {
            const auto &[field, value] = row.values[i];
            fuzz_check(field == plan.fields[i], "values in the order of the columns");
            fuzz_check(field->kind != Field_kind::Read_only, "no measured field");
            QString why;
            const std::optional<std::uint32_t> again =
                typed_value(*field, QString::number(value), why);
            if (field->kind == Field_kind::Check || field->kind == Field_kind::List)
                fuzz_check(again == value, "a list or check value reads back");
        }
    }
    return 0;
}
