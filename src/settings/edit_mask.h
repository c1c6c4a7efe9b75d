// Edit masks of the settings window's numeric fields, and how a text given
// by the program is fitted to one. No widgets here: the window's masked
// field and the command line share this.
//
// Mask syntax: "<positions>;<keep literals>;<blank>", e.g. "99.9;1;0".
// "9" (or "0") is a position for one decimal digit, every other character is
// a literal that stands fixed in the field. The blank character is shown in
// every digit position that holds no digit; since it is "0" in all our masks,
// the field's text is simply what it shows, literals included.
#pragma once

#include <QString>

struct EditMask {
    QString positions; // e.g. "99.9"
    QChar blank = QLatin1Char(' ');

    static EditMask parse(const QString &mask);
    bool isDigitPosition(int i) const;
    int length() const { return int(positions.size()); }
};

// Fits a program-given text to the mask, section by section: the text is cut
// at the mask's literal characters; a section that is too long keeps its
// leftmost characters, a short one is filled at its right end; every position
// without a digit shows the blank character. `cut`, when given, tells whether
// a section was too long, so that characters of the text were dropped.
QString fit_to_mask(const EditMask &mask, const QString &text, bool *cut = nullptr);
