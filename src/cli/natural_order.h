// Names in natural order, as a person counts: ttyUSB2 before ttyUSB10,
// COM9 before COM10. Runs of digits compare by their number, the rest by
// their characters.
#pragma once

#include <QString>
#include <QStringList>

namespace cli {

// Whether `a` comes before `b`.
bool naturally_before(const QString &a, const QString &b);

// Sorts in natural order; names equal in it keep their order.
void sort_naturally(QStringList &names);

} // namespace cli
