// zr57ctl write --plan FILE: a value per port in one run. The plan is a
// CSV file as a spreadsheet saves it:
//   - UTF-8 with or without a byte-order mark, or Windows-1251 (a text that
//     is no UTF-8 is read as Windows-1251);
//   - `,` or `;` between the cells (the one the header row uses), cells in
//     double quotes where they need them ("" for a quote inside);
//   - a header row: the first column is "port", every other one a field of
//     the record (its name in any letter case, e.g. Number_board);
//   - then a row per port: the port as -p takes it and the values as --set
//     takes them. An empty row is skipped; an empty cell is refused.
// Rows are counted as a spreadsheet counts them: the header is row 1.
//
// Everything is checked here, before any port is opened: the header, every
// port (named well, none twice) and every value.
#pragma once

#include "settings/field_table.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

namespace cli {

struct Plan_row {
    int row = 0; // in the file, the header being row 1
    QString port;
    std::vector<std::pair<const Field_desc *, std::uint32_t>> values; // in the order of the columns
};

struct Plan {
    std::vector<const Field_desc *> fields; // the columns after the port's
    std::vector<Plan_row> rows;             // in the order of the file
};

// The file's bytes as text: UTF-8 (a leading byte-order mark dropped) when
// they are UTF-8, else Windows-1251.
QString plan_text(const QByteArray &bytes);

// The cells of a CSV text, row by row, with the row each begins on. The
// separator is `;` when the first row has more of them than of `,`.
struct Csv_row {
    int row = 0;
    QStringList cells;
};
std::vector<Csv_row> csv_rows(const QString &text);

// Reads a plan from its bytes; `source` names it in messages. Empty when
// usable, else what is wrong in one line naming the row and the field:
// "plan.csv: строка 3, поле Number_board («...»): ...".
QString parse_plan(const QByteArray &bytes, const QString &source, Plan &plan);

// Reads the plan file.
QString read_plan(const QString &path, Plan &plan);

// The row of a port in the plan (two names of one device are one port);
// null when the plan has none.
const Plan_row *plan_row_of(const Plan &plan, const QString &port);

} // namespace cli
