/*
 * Turns settings records into text for people and JSON for programs. The text functions word each
 * value through shown_here, which follows the language in use; the JSON functions call shown_text
 * directly, so their output does not change with it. differing_fields yields the list that
 * differences_text and differences_json take, and they need the same two records in the same
 * order.
 */
#include "cli/settings_report.h"

#include "cli/cli_texts.h"
#include "settings/common_texts.h"
#include "settings/field_rules.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QStringList>

#include <algorithm>

namespace {

QString label_of(const Field_desc &field)
{
    return field.shown_label().trimmed();
}

// What the window shows for the field, in the language in use. (The JSON
// keeps the window's own Russian texts, which do not change with the
// language.)
QString shown_here(const Field_desc &field, const Settings_struct &record)
{
    QString shown = shown_text(field, record);
    // A nonzero value of any size counts as checked, and the text from shown_text is dropped.
    if (field.kind == Field_kind::Check)
        return field.get(record) != 0 ? QCoreApplication::translate("fields", "да")
                                      : QCoreApplication::translate("fields", "нет");
    // The item's own text is the translation key; where no translation is loaded, translate()
    // hands it back unchanged.
    if (field.kind == Field_kind::List)
        return QCoreApplication::translate("fields", shown.toUtf8().constData());
    return shown;
}

// The two extra spaces keep a gap after even the widest text of a column. max() stops an overlong
// text from giving a negative count: at width 10, 4 characters get 8 spaces and 13 characters get
// 2.
QString padded(const QString &text, qsizetype width)
{
    return text + QString(std::max<qsizetype>(width - text.size(), 0) + 2, QLatin1Char(' '));
}

} // namespace

QString settings_text(const Settings_struct &record, std::optional<std::uint32_t> version)
{
    qsizetype label_width = 0;
    qsizetype text_width = 0;
    for (const Field_desc *field : fields_as_shown()) {
        // The 2 is room for the indent that labels get under a group caption.
        label_width = std::max(label_width, label_of(*field).size() + 2);
        text_width = std::max(text_width, shown_here(*field, record).size());
    }
    QString out;
    if (version) {
        out += padded(QCoreApplication::translate("zr57ctl", "Версия ПО"), label_width)
               + common_text::version_shown(*version) + QLatin1Char('\n');
        // Version 0 still gets its line above, but no CAN warning.
        if (*version != 0 && !common_text::version_has_can(*version))
            out += common_text::can_unsupported() + QLatin1Char('\n');
    }
    // Starting empty, it gives no caption to leading fields without a group. A caption is printed
    // whenever the group changes, so fields of one group must stand next to each other in
    // fields_as_shown() to share one.
    QString group;
    for (const Field_desc *field : fields_as_shown()) {
        const QString this_group = field_text(field->group);
        if (this_group != group) {
            group = this_group;
            out += QStringLiteral("[%1]\n").arg(group);
        }
        const QString label = (group.isEmpty() ? QString() : QStringLiteral("  ")) + label_of(*field);
        out += padded(label, label_width) + padded(shown_here(*field, record), text_width)
               + QLatin1StringView(field->name) + QLatin1Char('\n');
    }
    return out;
}

QJsonObject settings_values_json(const Settings_struct &record)
{
    // QJsonObject sorts its keys, so the output follows the field names, not the table's order.
    QJsonObject values;
    for (const Field_desc &field : field_table())
        values.insert(QLatin1StringView(field.name), static_cast<qint64>(field.get(record)));
    return values;
}

QJsonObject settings_shown_json(const Settings_struct &record)
{
    QJsonObject shown;
    for (const Field_desc &field : field_table())
        shown.insert(QLatin1StringView(field.name), shown_text(field, record));
    return shown;
}

// Compares stored values, not texts, so two values that look alike are still listed. The pointers
// are borrowed from fields_as_shown().
QList<const Field_desc *> differing_fields(const Settings_struct &a, const Settings_struct &b)
{
    QList<const Field_desc *> fields;
    for (const Field_desc *field : fields_as_shown())
        if (field->kind != Field_kind::Read_only && field->get(a) != field->get(b))
            fields.append(field);
    return fields;
}

QString differences_text(const QList<const Field_desc *> &fields, const Settings_struct &a,
                         const Settings_struct &b)
{
    QString out;
    for (const Field_desc *field : fields) {
        QString left = shown_here(*field, a);
        QString right = shown_here(*field, b);
        // Unequal values can share a text: a check box holding 1 and 3 shows "да" twice, which
        // becomes "да (1)" and "да (3)".
        if (left == right) {
            left += QStringLiteral(" (%1)").arg(field->get(a));
            right += QStringLiteral(" (%1)").arg(field->get(b));
        }
        // With only one side empty, its stored number stands in for the text, so the column is not
        // blank.
        if (left.isEmpty())
            left = QStringLiteral("(%1)").arg(field->get(a));
        if (right.isEmpty())
            right = QStringLiteral("(%1)").arg(field->get(b));
        // One arg() call fills all four places, so a percent sign inside a label or value is not
        // taken for a placeholder.
        out += QStringLiteral("%1\t%2\t%3\t%4\n")
                   .arg(QLatin1StringView(field->name), quoted(label_of(*field)), left, right);
    }
    return out;
}

QJsonArray differences_json(const QList<const Field_desc *> &fields, const Settings_struct &a,
                            const Settings_struct &b)
{
    QJsonArray out;
    for (const Field_desc *field : fields)
        out.append(QJsonObject{
            {QStringLiteral("field"), QLatin1StringView(field->name)},
            {QStringLiteral("a"), static_cast<qint64>(field->get(a))},
            {QStringLiteral("b"), static_cast<qint64>(field->get(b))},
            {QStringLiteral("a_shown"), shown_text(*field, a)},
            {QStringLiteral("b_shown"), shown_text(*field, b)},
        });
    return out;
}
