/*
 * Picks underlined letters for the menus in two passes over a menu's items: the first collects the
 * letters already given, the second hands out free ones and goes down into submenus, each with a
 * set of its own.
 */
#include "ui/platform/mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QWidget>

namespace {

// The letters of a caption in the order they are tried: the first letter of
// each word, then the rest.
QList<qsizetype> candidates(const QString &caption)
{
    // Positions, not letters: "Save as" gives 0 and 5 first, then 1, 2, 3 and 6.
    QList<qsizetype> first;
    QList<qsizetype> rest;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (!caption[i].isLetterOrNumber())
            continue;
        if (i == 0 || !caption[i - 1].isLetterOrNumber())
            first.append(i);
        else
            rest.append(i);
    }
    return first + rest;
}

} // namespace

QChar mnemonic_of(const QString &caption)
{
    // In "A&&B&C" the pair at 1 and 2 is stepped over, and the "&" at 4 gives "c".
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toLower();
        ++i; // "&&" is a plain "&"
    }
    return {};
}

QString without_mnemonic(const QString &caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The character after an "&" is copied unexamined, so "&&" leaves one "&"; a lone "&" at
        // the end stays.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    return plain;
}

QString escaped_for_caption(const QString &text)
{
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

void give_mnemonics(QWidget &menu)
{
    const QList<QAction *> items = menu.actions();
    QSet<QChar> used;
    // Collected beforehand, so that no item takes a letter that a later one already has.
    for (const QAction *item : items)
        if (const QChar letter = mnemonic_of(item->text()); !letter.isNull())
            used.insert(letter);
    for (QAction *item : items) {
        if (item->menu())
            give_mnemonics(*item->menu());
        const QString caption = item->text();
        if (item->isSeparator() || caption.contains(QLatin1Char('&')))
            continue;
        for (const qsizetype at : candidates(caption)) {
            const QChar letter = caption[at].toLower();
            if (used.contains(letter))
                continue;
            used.insert(letter);
            item->setText(QString(caption).insert(at, QLatin1Char('&')));
            break;
        }
    }
}
