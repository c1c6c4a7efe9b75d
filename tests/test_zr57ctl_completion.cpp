// zr57ctl's bash completion as the package installs it, asked by bash as
// a user's Tab would ask it: the commands, every option of the help, every
// field --set takes (in any letter case) and the items of every list field.
#include "cli/command_line.h"
#include "settings/field_table.h"

#include <QProcess>
#include <QTest>

namespace {

// What the completion offers for the line typed so far (to its end).
QStringList offered(const QString &line, const QString &wordbreaks = QStringLiteral("\"'><=;|&(:"))
{
    QProcess bash;
    const QString script = QStringLiteral(
        "source \"$1\"\n"
        "COMP_WORDBREAKS=\"$3\"\n"
        "COMP_LINE=\"$2\"; COMP_POINT=${#COMP_LINE}\n"
        "_zr57ctl\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    bash.start(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), script, QStringLiteral("bash"),
                                             QStringLiteral(ZR57CTL_COMPLETION), line, wordbreaks});
    if (!bash.waitForFinished(30'000) || bash.exitCode() != 0)
        qWarning("bash: %s", bash.readAllStandardError().constData());
    return QString::fromUtf8(bash.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A reply as the shell reads it back: bash's printf %q quoting undone.
QStringList unquoted(const QStringList &replies)
{
    QStringList out;
    for (const QString &reply : replies) {
        QString text;
        for (qsizetype i = 0; i < reply.size(); ++i) {
            if (reply.at(i) == QLatin1Char('\\') && i + 1 < reply.size())
                ++i;
            text += reply.at(i);
        }
        out << text;
    }
    return out;
}

} // namespace

class TestZr57ctlCompletion : public QObject {
    Q_OBJECT

private slots:
    void commands_and_options()
    {
        QCOMPARE(offered(QStringLiteral("zr57ctl ")),
                 (QStringList{"info", "read", "write", "reset", "store", "show", "diff", "monitor"}));
        QCOMPARE(offered(QStringLiteral("zr57ctl wr")), QStringList{QStringLiteral("write")});
        // Every option the help names.
        const QStringList options = offered(QStringLiteral("zr57ctl write line.z57 -"));
        static const QRegularExpression option(QStringLiteral("(?:^|[ ,])(--?[a-zA-Z][-a-z]*)"));
        for (const QString &line : help_text().split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1String("  -")))
                continue;
            for (auto m = option.globalMatch(line); m.hasNext();) {
                const QString name = m.next().captured(1);
                QVERIFY2(options.contains(name), qPrintable(name));
            }
        }
    }

    void fields_and_their_values()
    {
        const QStringList fields = offered(QStringLiteral("zr57ctl write line.z57 --set "));
        for (const Field_desc &f : field_table()) {
            if (f.kind == Field_kind::Read_only)
                continue;
            const QString name = QLatin1StringView(f.name);
            QVERIFY2(fields.contains(name + QLatin1Char('=')), f.name);
            // In any letter case, from a part of the name.
            QVERIFY(offered(QStringLiteral("zr57ctl write x --set ") + name.toLower().left(name.size() - 1))
                        .contains(name + QLatin1Char('=')));
            if (f.kind != Field_kind::List)
                continue;
            const QStringList items = f.item_texts();
            // `=` a word break (bash's default) or not.
            QCOMPARE(unquoted(offered(QStringLiteral("zr57ctl write x --set %1=").arg(name))), items);
            QStringList whole;
            for (const QString &item : std::as_const(items))
                whole << name + QLatin1Char('=') + item;
            QCOMPARE(unquoted(offered(QStringLiteral("zr57ctl write x --set %1=").arg(name), QStringLiteral(" \t\n"))),
                     whole);
        }
        QCOMPARE(offered(QStringLiteral("zr57ctl write x --set LED_bright=м")),
                 (QStringList{QStringLiteral("Мин."), QStringLiteral("Макс.")}));
        QCOMPARE(offered(QStringLiteral("zr57ctl write x --set CAN_Enable=")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
    }
};

QTEST_GUILESS_MAIN(TestZr57ctlCompletion)
#include "test_zr57ctl_completion.moc"
