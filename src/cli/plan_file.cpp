/*
 * Turns a CSV table of ports and field values into a plan, or into a message about the first fault
 * found. The bytes are decoded, split into numbered rows and checked, the header before the rest,
 * because it fixes which field each column sets. An empty message means success. Rows are matched
 * to ports by the port's identity rather than its spelling, both when repeats are refused and when
 * a row is looked up afterwards.
 */
#include "cli/plan_file.h"

#include "cli/typed_value.h"
#include "link/port_name.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace cli {

namespace {

// What zr57ctl says about a plan, in one place.
namespace text {
QString cannot_open(const QString &source, const QString &reason)
{
    return QCoreApplication::translate("zr57ctl", "%1: план не открывается (%2)").arg(source, reason);
}
QString empty(const QString &source)
{
    return QCoreApplication::translate("zr57ctl",
                                       "%1: план пуст: нужна строка заголовка «port,ПОЛЕ,...» и строки портов")
        .arg(source);
}
QString workbook(const QString &source)
{
    return QCoreApplication::translate("zr57ctl", "%1: это книга электронной таблицы (xlsx, ods, xls), а не текст "
                                                  "CSV: сохраните лист как CSV (разделитель «,» или «;»)")
        .arg(source);
}
QString first_column(const QString &source, const QString &name)
{
    // Only a short and printable part of what stands there.
    QString shown;
    // A file that is not text can put control characters here, which would otherwise reach the
    // terminal.
    for (const QChar c : name.left(40))
        shown += c.isPrint() ? c : QChar(u'\uFFFD');
    // The mark tells a name that was cut from one of exactly 40 characters.
    if (name.size() > 40)
        shown += QChar(u'…');
    return QCoreApplication::translate("zr57ctl", "%1: строка 1: первый столбец должен называться port, а не «%2»")
        .arg(source, shown);
}
// Columns are counted from 1 in the messages, so callers pass their index plus one.
QString unnamed_column(const QString &source, int column)
{
    return QCoreApplication::translate("zr57ctl", "%1: строка 1: у столбца %2 нет имени поля").arg(source).arg(column);
}
QString unknown_field(const QString &source, const QString &name)
{
    // Lists only the fields a plan may set; a read-only one would be refused in its turn.
    QStringList names;
    for (const Field_desc &f : field_table())
        if (f.kind != Field_kind::Read_only)
            names << QLatin1StringView(f.name);
    return QCoreApplication::translate("zr57ctl", "%1: строка 1: нет поля «%2»; поля: %3")
        .arg(source, name, names.join(QStringLiteral(", ")));
}
QString read_only_field(const QString &source, const Field_desc &field)
{
    return QCoreApplication::translate("zr57ctl", "%1: строка 1: поле %2 только показывается, задать его нельзя")
        .arg(source, field_title(field));
}
QString column_twice(const QString &source, const Field_desc &field)
{
    return QCoreApplication::translate("zr57ctl", "%1: строка 1: поле %2 — в двух столбцах")
        .arg(source, field_title(field));
}
QString no_ports(const QString &source)
{
    return QCoreApplication::translate("zr57ctl", "%1: в плане нет ни одного порта").arg(source);
}
QString cells_missing(const QString &source, int row, int has, int wants)
{
    return QCoreApplication::translate("zr57ctl", "%1: строка %2: значений %3, а столбцов %4")
        .arg(source)
        .arg(row)
        .arg(has)
        .arg(wants);
}
QString cell_without_column(const QString &source, int row, int column)
{
    return QCoreApplication::translate("zr57ctl", "%1: строка %2: значение в столбце %3, у которого нет имени")
        .arg(source)
        .arg(row)
        .arg(column);
}
QString no_port(const QString &source, int row)
{
    return QCoreApplication::translate("zr57ctl", "%1: строка %2: не указан порт").arg(source).arg(row);
}
QString bad_port(const QString &source, int row, const QString &port, const QString &why)
{
    return QCoreApplication::translate("zr57ctl", "%1: строка %2: порт «%3»: %4").arg(source).arg(row).arg(port, why);
}
QString port_twice(const QString &source, int row, const QString &port, int first, const QString &first_port)
{
    // One device can have two names. The earlier name is given too, since searching the plan for
    // the later one would not find the first row.
    if (first_port != port)
        return QCoreApplication::translate("zr57ctl", "%1: строка %2: порт %3 уже задан в строке %4 как %5 (это "
                                                      "одно устройство)")
            .arg(source)
            .arg(row)
            .arg(port)
            .arg(first)
            .arg(first_port);
    return QCoreApplication::translate("zr57ctl", "%1: строка %2: порт %3 уже задан в строке %4")
        .arg(source)
        .arg(row)
        .arg(port)
        .arg(first);
}
QString empty_value(const QString &source, int row, const Field_desc &field)
{
    return QCoreApplication::translate("zr57ctl", "%1: строка %2, поле %3: пустое значение")
        .arg(source)
        .arg(row)
        .arg(field_title(field));
}
QString bad_value(const QString &source, int row, const Field_desc &field, const QString &value, const QString &why)
{
    return QCoreApplication::translate("zr57ctl", "%1: строка %2, поле %3: «%4»: %5")
        .arg(source)
        .arg(row)
        .arg(field_title(field), value, why);
}
} // namespace text

// Windows-1251 from 0x80 to 0xBF; 0xC0..0xFF are А..я in order.
constexpr std::array<char16_t, 64> cp1251_high = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Each byte gives one character, so this cannot fail. From 0xC0 on the letters follow Unicode
// order: 0xE0 gives 0x0410 + 0x20 = U+0430, the small а.
QString from_cp1251(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto c = static_cast<unsigned char>(b);
        if (c < 0x80)
            out += QChar(c);
        else if (c < 0xC0)
            out += QChar(cp1251_high[c - 0x80]);
        else
            out += QChar(static_cast<char16_t>(0x0410 + (c - 0xC0)));
    }
    return out;
}

// The separator the header row uses.
QChar separator_of(const QString &text)
{
    // Counts both candidates up to the first line break outside quotes; those inside quotes belong
    // to a name. A header "port;a;b" has two semicolons and no comma, so the semicolon is chosen.
    // A tie, as with "port" alone, gives the comma.
    qsizetype commas = 0;
    qsizetype semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        // A doubled quote flips this twice and so leaves it as it was.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
    }
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}

// Also true for a row of bare separators or spaces, which spreadsheets tend to leave below a
// table.
bool blank(const QStringList &cells)
{
    return std::ranges::all_of(cells, [](const QString &cell) { return cell.trimmed().isEmpty(); });
}

} // namespace

// UTF-8 is tried first because it can be refused: Cyrillic text in Windows-1251 is rarely valid
// UTF-8, while any bytes at all can be read as Windows-1251.
QString plan_text(const QByteArray &bytes)
{
    QByteArray body = bytes;
    // Removed by hand so that the Windows-1251 reading below does not turn the mark into three
    // stray characters.
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    // One byte-order mark is the file's; anything after it is text (a
    // second mark shows in the cell it starts, instead of vanishing).
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return from_cp1251(body);
}

std::vector<Csv_row> csv_rows(const QString &text)
{
    const QChar separator = separator_of(text);
    std::vector<Csv_row> rows;
    Csv_row row{1, {}};
    QString cell;
    bool quoted = false;     // inside a quoted cell
    // Tells a row that has begun from the empty one set up after each line break.
    bool row_started = false;
    int line = 1;
    auto end_cell = [&] {
        row.cells << cell;
        cell.clear();
    };
    // Closes the last cell as well, as no separator follows it. The next row takes its number from
    // line, so the break must be counted before this is called.
    auto end_row = [&] {
        end_cell();
        rows.push_back(std::move(row));
        row = Csv_row{line, {}};
        row_started = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Two quotes inside a quoted cell stand for one; the second is skipped so that it
                // does not close the cell.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Line breaks in quotes belong to the cell but still count, or the numbers of
                // later rows would fall behind.
                if (c == QLatin1Char('\n'))
                    ++line;
                cell += c;
            }
            continue;
        }
        // Quoting may begin anywhere in a cell, and separators and line breaks then count as text
        // until it ends.
        if (c == QLatin1Char('"')) {
            quoted = true;
            row_started = true;
        } else if (c == separator) {
            end_cell();
            row_started = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF is one break; taken as two, it would add an empty row and put the line numbers
            // out.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++line;
            end_row();
        } else {
            cell += c;
            row_started = true;
        }
    }
    // The last row need not end in a line break. When the text does end in one, nothing has begun
    // since, and no empty row is added.
    if (row_started || !cell.isEmpty() || !row.cells.isEmpty())
        end_row();
    return rows;
}

// Stops at the first fault. The plan is cleared at the start but may then hold the columns and
// rows accepted before the fault, so use it only when the returned message is empty.
QString parse_plan(const QByteArray &bytes, const QString &source, Plan &plan)
{
    plan = {};
    // A workbook saved as it is: a zip archive (xlsx, ods) or an OLE2
    // compound file (xls).
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return text::workbook(source);
    std::vector<Csv_row> rows = csv_rows(plan_text(bytes));
    // Dropped only after numbering, so the rows that stay keep their own line numbers.
    std::erase_if(rows, [](const Csv_row &r) { return blank(r.cells); });
    if (rows.empty())
        return text::empty(source);

    // The header: "port", then fields; empty names at its end are the
    // spreadsheet's unused columns.
    QStringList header = rows.front().cells;
    // Keeps at least one cell, which the check of the first column relies on.
    while (header.size() > 1 && header.constLast().trimmed().isEmpty())
        header.removeLast();
    if (header.constFirst().trimmed().compare(QLatin1String("port"), Qt::CaseInsensitive) != 0)
        return text::first_column(source, header.constFirst().trimmed());
    // Column 0 is the port, so the field of column c stands at plan.fields[c - 1].
    for (qsizetype c = 1; c < header.size(); ++c) {
        const QString name = header.at(c).trimmed();
        if (name.isEmpty())
            return text::unnamed_column(source, static_cast<int>(c + 1));
        const Field_desc *field = field_named(name);
        if (!field)
            return text::unknown_field(source, name);
        if (field->kind == Field_kind::Read_only)
            return text::read_only_field(source, *field);
        // Compared by pointer, so different spellings that lead to one field count as a repeat.
        if (std::find(plan.fields.begin(), plan.fields.end(), field) != plan.fields.end())
            return text::column_twice(source, *field);
        plan.fields.push_back(field);
    }

    // Taken after the trimming: a header "port,a,," leaves two columns.
    const int columns = static_cast<int>(header.size());
    // Grows in step with plan.rows, so an index found here is also the index of the earlier row.
    QStringList identities;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const Csv_row &csv = rows[r];
        QStringList cells = csv.cells;
        // Blank cells past the header are let through, but a value there has no field to go to and
        // is refused rather than silently lost.
        for (qsizetype c = columns; c < cells.size(); ++c)
            if (!cells.at(c).trimmed().isEmpty())
                return text::cell_without_column(source, csv.row, static_cast<int>(c + 1));
        // Past this check every column has a cell, so the lookups by index below stay in range.
        if (cells.size() < columns)
            return text::cells_missing(source, csv.row, static_cast<int>(cells.size()), columns);

        Plan_row row;
        row.row = csv.row;
        row.port = cells.at(0).trimmed();
        if (row.port.isEmpty())
            return text::no_port(source, csv.row);
        // Comes before the identity is asked for, so only names that resolve are compared.
        if (QString why; !resolve_port_name(row.port, &why))
            return text::bad_port(source, csv.row, row.port, why);
        const QString identity = port_identity(row.port);
        if (const qsizetype first = identities.indexOf(identity); first >= 0) {
            const Plan_row &earlier = plan.rows[static_cast<std::size_t>(first)];
            return text::port_twice(source, csv.row, row.port, earlier.row, earlier.port);
        }
        identities << identity;

        for (int c = 1; c < columns; ++c) {
            const Field_desc &field = *plan.fields[static_cast<std::size_t>(c - 1)];
            const QString value = cells.at(c).trimmed();
            // An empty cell does not mean that the field is left as it is; each row must give a
            // value for each named field.
            if (value.isEmpty())
                return text::empty_value(source, csv.row, field);
            QString why;
            const std::optional<std::uint32_t> typed = typed_value(field, value, why);
            if (!typed)
                return text::bad_value(source, csv.row, field, value, why);
            row.values.emplace_back(&field, *typed);
        }
        plan.rows.push_back(std::move(row));
    }
    // Reached with a header and no rows below it; a file without even a header has been answered
    // as empty.
    if (plan.rows.empty())
        return text::no_ports(source);
    return {};
}

QString read_plan(const QString &path, Plan &plan)
{
    QFile file(path);
    // Asked before opening, so that a folder gets this plain reason instead of the system's error
    // text.
    if (QFileInfo(path).isDir())
        return text::cannot_open(path, QCoreApplication::translate("zr57ctl", "это каталог, а не файл"));
    if (!file.open(QIODevice::ReadOnly))
        return text::cannot_open(path, file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll does not itself report a failure, and a plan cut short at a row's end could pass for
    // a complete one with fewer ports.
    if (file.error() != QFileDevice::NoError)
        return text::cannot_open(path, file.errorString());
    return parse_plan(bytes, path, plan);
}

// Finds the row under any name of the same device; null when the plan has none. The pointer leads
// into plan.rows, so it holds only while the plan exists and its rows are not changed.
const Plan_row *plan_row_of(const Plan &plan, const QString &port)
{
    const QString identity = port_identity(port);
    const auto found = std::ranges::find_if(plan.rows, [&identity](const Plan_row &row) {
        return port_identity(row.port) == identity;
    });
    return found == plan.rows.end() ? nullptr : &*found;
}

} // namespace cli
