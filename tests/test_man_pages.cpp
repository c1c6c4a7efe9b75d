// The manual pages against the programs: every option, command and
// environment variable that a program's --help names is in its page, in
// each language the page is written in.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

QString help_of(const QString &program, const QStringList &arguments)
{
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("ZR57_LANG"));
    run.setProcessEnvironment(environment);
    run.start(program, arguments);
    if (!run.waitForFinished(30000) || run.exitCode() != 0)
        return {};
    return QString::fromUtf8(run.readAllStandardOutput());
}

// The page's text as man shows it: "\-" a hyphen, no font changes.
QString page_text(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression font(QStringLiteral(R"(\\f[BIRP])"));
    text.remove(font);
    text.replace(QLatin1String("\\-"), QLatin1String("-"));
    return text;
}

// What the help names: the options of its option column (a line that
// starts with two spaces and a hyphen), the commands of its list of commands
// (the lines under "Команды:" or "Commands:"), and the environment variables
// it mentions (ZR57_COM1..4 as ZR57_COM).
QStringList named_in_help(const QString &help)
{
    QSet<QString> names;
    static const QRegularExpression option_column(QStringLiteral(R"(^  (-\S.*?)(?:\s{2,}|$))"));
    static const QRegularExpression option(QStringLiteral(R"((?<![\w-])--?[A-Za-z][\w-]*)"));
    static const QRegularExpression command(QStringLiteral(R"(^  ([a-z]+)\b)"));
    static const QRegularExpression variable(QStringLiteral(R"(\bZR57[A-Z_]*[A-Z])"));
    bool in_commands = false;
    for (const QString &line : help.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            in_commands = false;
        if (line == u"Команды:" || line == u"Commands:") {
            in_commands = true;
            continue;
        }
        if (const QRegularExpressionMatch column = option_column.match(line); column.hasMatch())
            for (const QRegularExpressionMatch &found : option.globalMatch(column.captured(1)))
                names << found.captured();
        if (const QRegularExpressionMatch found = command.match(line); in_commands && found.hasMatch())
            names << found.captured(1);
        for (const QRegularExpressionMatch &found : variable.globalMatch(line))
            names << found.captured();
    }
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted;
}

} // namespace

class TestManPages : public QObject {
    Q_OBJECT
private slots:
    void help_is_in_the_page_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("expected"); // a few the help must name at least
        const QString man = QStringLiteral(ZR57_MAN_DIR);
        const QStringList ru{"--help"}, en{"--lang", "en", "--help"};
        QTest::newRow("zr57, Russian") << QStringLiteral(ZR57_PROGRAM) << ru << man + "/ru/zr57.1"
                                       << QStringList{"--lang", "--version", "ZR57_LANG"};
        QTest::newRow("zr57, English") << QStringLiteral(ZR57_PROGRAM) << en << man + "/zr57.1"
                                       << QStringList{"--lang", "--version", "ZR57_LANG"};
        QTest::newRow("zr57ctl, Russian") << QStringLiteral(ZR57CTL_PROGRAM) << ru << man + "/zr57ctl.1"
                                          << QStringList{"ports", "--plan", "--lang", "ZR57CTL_PORT"};
        QTest::newRow("zr57ctl, English") << QStringLiteral(ZR57CTL_PROGRAM) << en << man + "/en/zr57ctl.1"
                                          << QStringList{"ports", "--plan", "--lang", "ZR57CTL_PORT"};
        QTest::newRow("ux40-sim, English") << QStringLiteral(UX40_SIM_PROGRAM) << QStringList{"--help"} << man + "/ux40-sim.1"
                                           << QStringList{"--lines", "--link", "--strict-line", "--corrupt-write"};
        QTest::newRow("ux40-sim, Russian") << QStringLiteral(UX40_SIM_PROGRAM) << QStringList{"--help"} << man + "/ru/ux40-sim.1"
                                           << QStringList{"--lines", "--link", "--strict-line", "--corrupt-write"};
    }

    void help_is_in_the_page()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, page);
        QFETCH(QStringList, expected);
        const QString help = help_of(program, arguments);
        QVERIFY2(!help.isEmpty(), qPrintable(program));
        const QStringList names = named_in_help(help);
        for (const QString &name : expected)
            QVERIFY2(names.contains(name), qPrintable(names.join(QLatin1Char(' '))));
        const QString text = page_text(page);
        QVERIFY2(!text.isEmpty(), qPrintable(page));
        QStringList missing;
        for (const QString &name : names) {
            // Whole: no letter, digit or hyphen around it; a variable's
            // number may follow it (ZR57_COM1, ZR57_COMn).
            const QString after = name.startsWith(QLatin1String("ZR57")) ? QStringLiteral("[A-Za-z_]")
                                                                         : QStringLiteral("[\\w-]");
            const QRegularExpression whole(QStringLiteral("(?<![\\w-])%1(?!%2)")
                                               .arg(QRegularExpression::escape(name), after));
            if (!text.contains(whole))
                missing << name;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(page + QStringLiteral(" lacks ") + missing.join(QLatin1Char(' '))));
    }
};

QTEST_GUILESS_MAIN(TestManPages)
#include "test_man_pages.moc"
