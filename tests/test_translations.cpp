// The translations are whole: lupdate reads the sources again into a copy of
// every .ts, and no text may come out new, unfinished, without a translation
// or gone from the sources; every translation keeps its source's
// placeholders and line ends and has no Cyrillic letter left. And the
// catalogue the programs carry says what the .ts says.
#include "base/language.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <vector>

namespace {

// One entry per translation element, in file order. The type stays empty when the element has no
// type attribute, which is how a finished translation is written.
struct Message {
    QString context;
    QString source;
    QString translation;
    QString type; // "", "unfinished", "vanished", "obsolete"
};

// The text of the element the reader is at, with the characters lupdate
// writes as <byte value="xd"/> (a carriage return in a source) put back.
QString element_text(QXmlStreamReader &xml)
{
    // Reading stops at the element's own end tag and consumes it, so the caller's next readNext
    // goes on behind it. Text may come in several pieces, hence the appending.
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters())
            text += xml.text();
        else if (xml.isStartElement() && xml.name() == QLatin1String("byte")) {
            bool ok = false;
            // The value is hexadecimal behind an x: "xd" loses its first character and "d" reads
            // as 13, the carriage return. A value that is no hexadecimal number leaves ok false
            // and becomes U+FFFD.
            const uint code = xml.attributes().value(QLatin1String("value")).toString().remove(0, 1).toUInt(&ok, 16);
            text += ok ? QChar(code) : QChar(QChar::ReplacementCharacter);
            // Goes past the end tag of the byte element, which would otherwise be taken for the
            // end of the whole text.
            xml.skipCurrentElement();
        } else if (xml.isEndElement())
            break;
    }
    return text;
}

// A file that can't be opened gives an empty list and an error; broken XML gives the messages read
// up to the break and an error. On success the error is left untouched, so the caller must pass an
// empty string. A message is stored when its translation is met, so its source has to stand before
// it.
std::vector<Message> read_ts(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return {};
    }
    std::vector<Message> messages;
    QXmlStreamReader xml(&file);
    // Outlives the single message: a context's name is read once and copied into each message that
    // follows, until the next name.
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            message = Message{context, {}, {}, {}};
        else if (xml.name() == QLatin1String("source"))
            message.source = element_text(xml);
        else if (xml.name() == QLatin1String("translation")) {
            // The attributes belong to the start tag the reader is at, so they are taken before
            // element_text moves it on.
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            message.translation = element_text(xml);
            messages.push_back(message);
        }
    }
    // The loop also ends at a parse error, so reaching this point does not yet mean the file was
    // read whole.
    if (xml.hasError())
        error = xml.errorString();
    return messages;
}

// The build passes the list as one string with semicolons; empty parts are skipped so that a stray
// semicolon makes no nameless test row.
QStringList ts_files()
{
    return QStringLiteral(ZR57_TS_FILES).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// The placeholders %1 .. %99 of a text, sorted.
QStringList placeholders(const QString &text)
{
    // The digits are taken greedily, so "%12" is one placeholder and not "%1" with a 2 behind it.
    // Sorting lets a translation reorder them: "%2 of %1" matches "%1: %2", but "%1 %1" does not
    // match "%1".
    static const QRegularExpression marker(QStringLiteral("%\\d+"));
    QStringList found;
    for (const QRegularExpressionMatch &m : marker.globalMatch(text))
        found << m.captured();
    found.sort();
    return found;
}

// The range takes in the blocks Cyrillic and Cyrillic Supplement, both ends included.
bool has_cyrillic(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x052F; });
}

// Both values go into one arg call, so a "%2" inside the context or source is printed as it stands
// and not replaced in its turn.
QString where(const Message &m)
{
    return QStringLiteral("%1: \"%2\"").arg(m.context, m.source.left(80));
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void translations_are_whole_data()
    {
        QTest::addColumn<QString>("ts");
        for (const QString &ts : ts_files())
            QTest::newRow(qPrintable(QFileInfo(ts).fileName())) << ts;
    }
    void translations_are_whole()
    {
        QFETCH(QString, ts);
        // The directory goes away with its contents on leaving the method, also when a failed
        // check returns early.
        QTemporaryDir dir;
        const QString copy = dir.filePath(QFileInfo(ts).fileName());
        QVERIFY(QFile::copy(ts, copy));
        // The copy inherits the permissions of the .ts; from a read-only source tree lupdate could
        // not write to it.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

        QProcess lupdate;
        // The "src" argument below is relative to this directory.
        lupdate.setWorkingDirectory(QStringLiteral(ZR57_SOURCE_DIR));
        QStringList args = QStringLiteral(ZR57_LUPDATE_OPTIONS).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        args << QStringLiteral("src") << QStringLiteral("-ts") << copy;
        lupdate.start(QStringLiteral(ZR57_LUPDATE), args);
        // False after two minutes, and also when the program could not be started.
        QVERIFY(lupdate.waitForFinished(120'000));
        // The exit code means something only after a normal exit, so both are asked.
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 lupdate.readAllStandardError().constData());

        QString error;
        const std::vector<Message> messages = read_ts(copy, error);
        QCOMPARE(error, QString());
        // With no messages the loop below would find no faults and the test would pass; the floor
        // rules that out.
        QVERIFY(messages.size() > 30);

        QStringList faults;
        for (const Message &m : messages) {
            // The state is judged first, so the comparisons at the end see only finished
            // translations that have text.
            if (m.type == QLatin1String("vanished") || m.type == QLatin1String("obsolete"))
                faults << QStringLiteral("no longer in the sources: %1").arg(where(m));
            else if (m.type == QLatin1String("unfinished"))
                faults << QStringLiteral("%1: %2").arg(m.translation.isEmpty() ? QStringLiteral("not translated")
                                                                                : QStringLiteral("unfinished"),
                                                       where(m));
            else if (m.translation.isEmpty())
                faults << QStringLiteral("empty translation: %1").arg(where(m));
            else {
                if (placeholders(m.translation) != placeholders(m.source))
                    faults << QStringLiteral("placeholders differ: %1").arg(where(m));
                // Only the last character counts: "Ready\n" against "Ready" is a fault, a line
                // break moved inside the text is not.
                if (m.translation.endsWith(QLatin1Char('\n')) != m.source.endsWith(QLatin1Char('\n')))
                    faults << QStringLiteral("line end differs: %1").arg(where(m));
                if (has_cyrillic(m.translation))
                    faults << QStringLiteral("Cyrillic in the translation: %1").arg(where(m));
            }
        }
        if (!faults.isEmpty())
            faults.prepend(QStringLiteral("(cmake --build build --target update_translations takes the sources' "
                                          "texts into %1; then translate them there)")
                               .arg(QFileInfo(ts).fileName()));
        QVERIFY2(faults.isEmpty(), qPrintable(QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
    }

    // Under English the programs say what the .ts says: the catalogue built
    // into them is the one made from it.
    void catalogue_follows_the_ts()
    {
        const QString ts = QStringLiteral(ZR57_SOURCE_DIR "/translations/zr57_en.ts");
        QString error;
        const std::vector<Message> messages = read_ts(ts, error);
        QCOMPARE(error, QString());
        // The lookups below follow the language in force, so it is switched before the first of
        // them.
        lang::use_language(lang::Language::English);
        QStringList differ;
        for (const Message &m : messages) {
            // For a text it can't find, translate returns the source itself; a missing entry thus
            // shows up as a difference, unless its translation equals the source.
            const QString said = QCoreApplication::translate(m.context.toUtf8().constData(), m.source.toUtf8().constData());
            if (said != m.translation)
                differ << QStringLiteral("%1 -> \"%2\"").arg(where(m), said);
        }
        // Set back before the check, since a failing QVERIFY2 returns at once and would leave
        // English on.
        lang::use_language(lang::Language::Russian);
        QVERIFY2(differ.isEmpty(), qPrintable(QLatin1Char('\n') + differ.join(QLatin1Char('\n'))));
        QCOMPARE(QCoreApplication::translate("TForm1", "Обновить"), QStringLiteral("Обновить"));
    }
};

// Creates a QCoreApplication without a GUI. The .moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TestTranslations)
#include "test_translations.moc"
