/*
 * Splits a mask string into positions and a blank, then lays a text over the positions from left
 * to right. fit_to_mask alternates between literals and runs of digit positions, while pos marks
 * how much of the text is used up. The result has exactly the mask's length, whatever the text.
 */
#include "settings/edit_mask.h"

#include <QStringList>

EditMask EditMask::parse(const QString &mask)
{
    EditMask m;
    const QStringList parts = mask.split(QLatin1Char(';'));
    m.positions = parts.value(0);
    const QString blank = parts.value(2);
    // Without a third part the blank stays a space; the middle part is not read.
    if (!blank.isEmpty())
        m.blank = blank.at(0);
    return m;
}

bool EditMask::isDigitPosition(int i) const
{
    const QChar c = positions.at(i);
    return c == QLatin1Char('9') || c == QLatin1Char('0');
}

// Example: "5.25" on "99.9;1;0" gives "50.2" with cut set, as "5" is filled on the right and "25"
// loses its last digit.
QString fit_to_mask(const EditMask &mask, const QString &text, bool *cut)
{
    if (cut)
        *cut = false;
    QString shown;
    shown.reserve(mask.length());
    qsizetype pos = 0; // where the current section's text starts in `text`
    int i = 0;
    while (i < mask.length()) {
        if (!mask.isDigitPosition(i)) {
            const QChar literal = mask.positions.at(i);
            shown += literal;
            // the next section starts after this literal in the given text
            const qsizetype at = pos < text.size() ? text.indexOf(literal, pos) : -1;
            // A literal missing from the text uses up the rest, so later sections show blanks
            // only.
            pos = at < 0 ? text.size() : at + 1;
            ++i;
            continue;
        }
        int width = 0;
        while (i + width < mask.length() && mask.isDigitPosition(i + width))
            ++width;
        // the section's text runs up to the next literal of the mask
        qsizetype end = text.size();
        if (i + width < mask.length()) {
            const qsizetype at = text.indexOf(mask.positions.at(i + width), pos);
            if (at >= 0)
                end = at;
        }
        const QString section = pos < end ? text.mid(pos, end - pos) : QString();
        if (cut && section.size() > width)
            *cut = true;
        for (int k = 0; k < width; ++k) {
            const QChar c = k < section.size() ? section.at(k) : QLatin1Char(' ');
            shown += (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c : mask.blank;
        }
        pos = end;
        i += width;
    }
    return shown;
}
