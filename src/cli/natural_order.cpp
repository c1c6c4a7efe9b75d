/*
 * Walks both names from the left in step, taking digit runs that meet as whole numbers and
 * everything else character by character; the sort passes this comparison to a stable sort.
 */
#include "cli/natural_order.h"

#include <algorithm>

namespace cli {

namespace {

// ASCII digits only; digits of other scripts compare as plain characters.
bool digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool naturally_before(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (digit(a.at(i)) && digit(b.at(j))) {
            qsizetype ie = i;
            qsizetype je = j;
            while (ie < a.size() && digit(a.at(ie)))
                ++ie;
            while (je < b.size() && digit(b.at(je)))
                ++je;
            // The numbers without their leading zeros: the longer is the
            // greater, else the first digit that differs decides.
            qsizetype ia = i;
            qsizetype jb = j;
            // Stops before the run's last digit, so 000 still compares as 0.
            while (ia + 1 < ie && a.at(ia) == QLatin1Char('0'))
                ++ia;
            while (jb + 1 < je && b.at(jb) == QLatin1Char('0'))
                ++jb;
            // Nothing is converted to an integer, so a run of any length cannot overflow. For 2
            // and 10 the lengths are 1 and 2, and 2 comes first.
            if (ie - ia != je - jb)
                return ie - ia < je - jb;
            for (; ia < ie; ++ia, ++jb)
                if (a.at(ia) != b.at(jb))
                    return a.at(ia) < b.at(jb);
            if (ie - i != je - j) // 7 before 07
                return ie - i < je - j;
            i = ie;
            j = je;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j);
        ++i;
        ++j;
    }
    // At least one name has run out; equal names give false, as a strict ordering needs.
    return a.size() - i < b.size() - j;
}

void sort_naturally(QStringList &names)
{
    std::stable_sort(names.begin(), names.end(), naturally_before);
}

} // namespace cli
