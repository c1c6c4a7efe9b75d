// The windows' face: "MS Sans Serif" in a given pixel size (8 pt is 11
// pixels, 10 pt 13). Where the classic Windows face is missing, a
// metric-compatible one stands in.
#pragma once

#include <QFont>

inline QFont classic_face(int pixels)
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(pixels);
    return f;
}
