#include "cli/typed_value.h"

#include "cli/cli_texts.h"
#include "settings/edit_mask.h"
#include "settings/field_rules.h"
#include "settings/number_text.h"
#include "settings/pattern_code.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

bool ascii_digits(QStringView text)
{
    return std::ranges::all_of(text, [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The typed number as the field would show it, or nothing when it does not
// fit the mask. Zeros that end the digits after a literal beyond the room
// the mask has for them change nothing and are dropped ("2.50", as a
// spreadsheet formats 2.5 with two decimals, is 2.5 in a "99.9" field);
// other digits beyond it set `decimals` to the room there is.
std::optional<QString> masked_text(const EditMask &mask, const QString &typed, int *decimals = nullptr)
{
    // The mask's sections: runs of digit positions between its literals.
    struct Section {
        int width;
        QChar literal_after; // null for the last one
    };
    QList<Section> sections;
    int i = 0;
    while (i < mask.length()) {
        int width = 0;
        while (i < mask.length() && mask.isDigitPosition(i)) {
            ++width;
            ++i;
        }
        const QChar literal = i < mask.length() ? mask.positions.at(i) : QChar();
        sections.append({width, literal});
        ++i;
    }

    QString shown;
    qsizetype pos = 0;
    for (qsizetype s = 0; s < sections.size(); ++s) {
        const Section &section = sections.at(s);
        qsizetype end = typed.size();
        if (!section.literal_after.isNull()) {
            const qsizetype at = typed.indexOf(section.literal_after, pos);
            if (at >= 0)
                end = at;
        }
        QString digits = pos < end ? typed.mid(pos, end - pos) : QString();
        if (s > 0)
            while (digits.size() > section.width && digits.endsWith(QLatin1Char('0')))
                digits.chop(1);
        if (digits.size() > section.width || !ascii_digits(digits)) {
            if (decimals && s > 0 && ascii_digits(digits))
                *decimals = section.width;
            return std::nullopt;
        }
        const QString blanks(section.width - digits.size(), mask.blank);
        // The whole part stands at the right of its section, the rest at the left.
        shown += s == 0 ? blanks + digits : digits + blanks;
        if (!section.literal_after.isNull())
            shown += section.literal_after;
        pos = end < typed.size() ? end + 1 : typed.size();
    }
    if (pos < typed.size())
        return std::nullopt; // more than the mask has sections for
    return shown;
}

// The mask's text for the number k, its digits filling the digit positions
// from the right.
QString mask_text(const EditMask &mask, long k)
{
    QString text = mask.positions;
    for (int i = mask.length() - 1; i >= 0; --i) {
        if (!mask.isDigitPosition(i))
            continue;
        text[i] = QLatin1Char(static_cast<char>('0' + k % 10));
        k /= 10;
    }
    return text;
}

// A text of the mask as a user would type it: without the zeros that lead
// its whole part ("00.5" is 0.5, "017" is 17).
QString plain_number(const QString &text)
{
    qsizetype zeros = 0;
    while (zeros + 1 < text.size() && text.at(zeros) == QLatin1Char('0') && text.at(zeros + 1).isDigit())
        ++zeros;
    return text.mid(zeros);
}

// What the field really takes: the smallest and the largest text of its
// mask that its rule accepts. (The window's hint may say otherwise: the
// pause's "от 0.00 до 8.30" while 7.68 and above are refused.) The texts of
// a mask, counted as k = 0, 1, ..., stand for growing numbers, so the rule's
// whole v = floor(x * factor) grows with k and the texts it takes are one
// run; its ends are found by halving.
QString accepted_range(const Field_desc &field, const EditMask &mask)
{
    long count = 1;
    for (int i = 0; i < mask.length(); ++i)
        if (mask.isDigitPosition(i))
            count *= 10;
    const Field_rule &rule = *field.rule;
    auto whole = [&](long k) { return std::floor(parse_number(mask_text(mask, k).toStdString()) * rule.factor); };
    // The first k for which `reached` holds, `count` for none; `reached`
    // holds from some k on.
    auto first = [count](auto reached) {
        long low = 0;
        long high = count;
        while (low < high) {
            const long mid = low + (high - low) / 2;
            if (reached(mid))
                high = mid;
            else
                low = mid + 1;
        }
        return low;
    };
    const long lowest = first([&](long k) { return whole(k) >= rule.lowest; });
    const long highest = first([&](long k) { return whole(k) >= rule.limit; }) - 1;
    if (lowest > highest)
        return {};
    return QCoreApplication::translate("zr57ctl", "от %1 до %2")
        .arg(plain_number(mask_text(mask, lowest)), plain_number(mask_text(mask, highest)));
}

// Whether the text holds only what a number of the mask is typed with:
// digits and the mask's literals.
bool number_like(const EditMask &mask, const QString &text)
{
    return std::ranges::all_of(text, [&mask](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (mask.positions.contains(c) && !c.isDigit());
    });
}

std::optional<std::uint32_t> list_value(const Field_desc &field, const QString &typed)
{
    // An item as the window shows it in either language.
    const QStringList items = field.item_texts();
    const QStringList shown = field.shown_items();
    for (qsizetype k = 0; k < items.size(); ++k)
        if (items.at(k).compare(typed, Qt::CaseInsensitive) == 0
            || shown.at(k).compare(typed, Qt::CaseInsensitive) == 0)
            return static_cast<std::uint32_t>(k);
    bool number = false;
    const uint index = typed.toUInt(&number);
    if (number && ascii_digits(typed) && index < static_cast<uint>(items.size()))
        return index;
    return std::nullopt;
}

} // namespace

const Field_desc *field_named(QStringView name)
{
    if (const Field_desc *exact = find_field(name))
        return exact;
    for (const Field_desc &f : field_table())
        if (name.compare(QLatin1StringView(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QString field_title(const Field_desc &field)
{
    return QStringLiteral("%1 (%2)").arg(QLatin1StringView(field.name), quoted(field.shown_label().trimmed()));
}

std::optional<std::uint32_t> typed_value(const Field_desc &field, const QString &typed, QString &error)
{
    QString text = typed.trimmed();
    switch (field.kind) {
    case Field_kind::Number: {
        const EditMask mask = EditMask::parse(QString::fromLatin1(field.mask));
        // A decimal comma, as a Russian spreadsheet writes 0,5, is the mask's
        // point.
        if (mask.positions.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('.'))
            && text.count(QLatin1Char(',')) == 1)
            text.replace(QLatin1Char(','), QLatin1Char('.'));
        if (!number_like(mask, text)) {
            error = QCoreApplication::translate("zr57ctl", "«%1» — не число: ожидаются цифры, как в поле окна (%2)")
                        .arg(text, accepted_range(field, mask));
            return std::nullopt;
        }
        int decimals = -1;
        const std::optional<QString> shown = masked_text(mask, text, &decimals);
        std::optional<std::uint32_t> value;
        if (shown)
            value = read_field(*field.rule, shown->toStdString());
        if (!value && decimals >= 0)
            error = QCoreApplication::translate("zr57ctl", "после точки в этом поле знаков не больше %1 (%2)")
                        .arg(decimals)
                        .arg(accepted_range(field, mask));
        else if (!value)
            error = with_note(field_text(field.message), accepted_range(field, mask));
        return value;
    }
    case Field_kind::Check:
        // 1 or 0, or yes or no in either language.
        if (text == QLatin1String("1") || text.compare(QStringLiteral("да"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
            return 1u;
        if (text == QLatin1String("0") || text.compare(QStringLiteral("нет"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
            return 0u;
        error = QCoreApplication::translate("zr57ctl", "ожидается 1 или 0 (да или нет)");
        return std::nullopt;
    case Field_kind::List:
        if (const std::optional<std::uint32_t> value = list_value(field, text))
            return value;
        error = QCoreApplication::translate("zr57ctl", "нет такого пункта; пункты: %1 (или номер пункта от 0 до %2)")
                    .arg(field.shown_items().join(QStringLiteral(", ")))
                    .arg(field.items.size() - 1);
        return std::nullopt;
    case Field_kind::Pattern: {
        bool hex = text.size() == 8;
        for (const QChar c : text)
            hex = hex && c.unicode() < 128 && QStringLiteral("0123456789abcdefABCDEF").contains(c);
        if (hex)
            return pattern_code_from_text(text.toUpper().toStdString());
        error =
            QCoreApplication::translate("zr57ctl", "ожидаются ровно восемь шестнадцатеричных цифр, например 7F7F7F7F");
        return std::nullopt;
    }
    case Field_kind::Read_only:
        error = QCoreApplication::translate("zr57ctl", "поле только показывается, задать его нельзя");
        return std::nullopt;
    }
    return std::nullopt;
}

QString apply_setting(Settings_struct &record, const QString &assignment)
{
    const qsizetype eq = assignment.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return QCoreApplication::translate("zr57ctl", "--set %1: ожидается ПОЛЕ=ЗНАЧЕНИЕ, например Number_board=017")
            .arg(assignment);
    const QString name = assignment.left(eq).trimmed();
    const Field_desc *field = field_named(name);
    if (!field) {
        QStringList names;
        for (const Field_desc &f : field_table())
            if (f.kind != Field_kind::Read_only) // the measured frequency cannot be set
                names << QLatin1StringView(f.name);
        return QCoreApplication::translate("zr57ctl", "--set %1: нет поля «%2»; поля: %3")
            .arg(assignment, name, names.join(QStringLiteral(", ")));
    }
    QString error;
    const std::optional<std::uint32_t> value = typed_value(*field, assignment.mid(eq + 1), error);
    if (!value)
        return QStringLiteral("--set %1: %2: %3").arg(assignment, field_title(*field), error);
    field->set(record, *value);
    return {};
}
