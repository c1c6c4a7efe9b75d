/*
 * Builds quoted names and sentences with bracketed notes for messages.
 */
#include "cli/cli_texts.h"

#include <QCoreApplication>

QString quoted(const QString &text)
{
    return QCoreApplication::translate("zr57ctl", "«%1»").arg(text);
}

QString with_note(const QString &sentence, const QString &note)
{
    QString text = sentence;
    const bool stop = text.endsWith(QLatin1Char('.'));
    if (stop)
        text.chop(1);
    // One arg() call fills all three places at once, so a "%1" inside the text or note stays as it
    // is.
    return QStringLiteral("%1 (%2)%3").arg(text, note, stop ? QStringLiteral(".") : QString());
}
