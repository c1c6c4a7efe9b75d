// The language the programs speak: how it is chosen (--lang, ZR57_LANG, the
// choice kept by the menu «Язык / Language», else Russian), what choosing it
// in the menu does, and the window program's answers in the language chosen.
#include "app/command_line.h"
#include "base/language.h"
#include "support/answered_boxes.h"
#include "ui/main/Zr57.h"
#include "ui/platform/mnemonics.h"

#include <QAction>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using lang::Language;

// Lets QVariant carry an optional language, which QTest's data tables need to pass it from
// addColumn to QFETCH. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<Language>)

namespace {

// "ru", "en" or "" for none.
std::optional<Language> named(const QString &code)
{
    // An unknown code gives nullopt as well. Callers that dereference the result must pass a known
    // code, so the "chosen" column of chosen_data is never left blank.
    return code.isEmpty() ? std::nullopt : lang::language_named(code);
}

// A status of -1 stands for a run without an exit code of its own: it did not finish in time or
// did not end normally.
struct Run {
    int status = -1;
    QString err;
};

// The real program on the offscreen platform, with its user settings in
// `config` and the environment variables `env` added.
Run run_program(const QStringList &args, const QString &config, const QStringList &env = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // On Unix QSettings looks for the user's settings under this directory, so the program reads
    // what the test put there and not the settings of whoever runs the test.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    // Goes before the loop over `env`: a value inherited from the shell must not decide the
    // language, while one given by the test case must survive.
    environment.remove(QStringLiteral("ZR57_LANG"));
    // Splits at the first "=" only, so a value may contain more of them: "A=b=c" sets A to "b=c".
    for (const QString &variable : env)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZR57_PROGRAM), args);
    // A program that accepted its arguments would go on running, hence the limit of 60 seconds.
    // After the kill the second wait lets the process end before QProcess is destroyed, and the
    // default Run returned has status -1, which no expected exit code matches.
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // The exit code means something only after a normal exit, so a crash is reported as -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// The last line the program wrote to its error output (Qt may warn about
// its environment first).
QString last_line(const QString &text)
{
    // Empty parts are skipped because the newline that ends the text would otherwise make the last
    // line empty: "a\nb\n" gives "b".
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
}

} // namespace

// Tests the language rules from the inside, by calling lang and app directly, and from the
// outside, by starting the program. The kept choice, ZR57_LANG and the language in use are shared
// by the whole process, so init() resets them before each test.
class TestLanguage : public QObject {
    Q_OBJECT

    QTemporaryDir settings_dir_;
    Settings_struct settings_;

    // Removes every key of the settings, not just the language. It may run only after initTestCase
    // has redirected the settings path, or it would clear the user's own.
    static void forget_choice() { QSettings(QStringLiteral("zr57"), QStringLiteral("zr57")).clear(); }

private slots:
    void initTestCase()
    {
        // Must come before the first QSettings object is made, because setPath does not affect
        // objects that already exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_dir_.path());
        qunsetenv("ZR57_LANG");
    }

    // QTest calls this before every test function and again before every data row, so a row that
    // sets the variable or keeps a choice leaves nothing to the next one.
    void init()
    {
        forget_choice();
        qunsetenv("ZR57_LANG");
        lang::use_language(Language::Russian);
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<Language>>("language");
        QTest::newRow("ru") << "ru" << std::optional(Language::Russian);
        QTest::newRow("en") << "en" << std::optional(Language::English);
        QTest::newRow("capitals") << "EN" << std::optional(Language::English);
        QTest::newRow("mixed") << "Ru" << std::optional(Language::Russian);
        // From here on the rows show that only the whole two-letter code counts: no locale names,
        // no language names, no trimming of spaces.
        QTest::newRow("other language") << "de" << std::optional<Language>();
        QTest::newRow("locale name") << "en_US" << std::optional<Language>();
        QTest::newRow("word") << "english" << std::optional<Language>();
        QTest::newRow("space") << " en" << std::optional<Language>();
        QTest::newRow("empty") << "" << std::optional<Language>();
    }
    void names()
    {
        // A known name is also turned back into its code, which is in lower case: "EN" gives
        // English, and English gives "en".
        QFETCH(QString, name);
        QFETCH(std::optional<Language>, language);
        QCOMPARE(lang::language_named(name), language);
        if (language)
            QCOMPARE(lang::language_code(*language), name.toLower());
    }

    // The first of --lang, ZR57_LANG, the kept choice, Russian.
    void chosen_data()
    {
        QTest::addColumn<QString>("option");   // "" none
        // The unset variable needs a marker of its own because an empty value is a case in itself,
        // tested in the last row.
        QTest::addColumn<QString>("variable"); // "<unset>" for none
        QTest::addColumn<QString>("kept");     // "" none
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("warned");
        QTest::newRow("nothing") << "" << "<unset>" << "" << "ru" << false;
        QTest::newRow("kept") << "" << "<unset>" << "en" << "en" << false;
        QTest::newRow("variable over kept") << "" << "en" << "ru" << "en" << false;
        QTest::newRow("variable in capitals") << "" << "EN" << "" << "en" << false;
        QTest::newRow("variable Russian over kept English") << "" << "ru" << "en" << "ru" << false;
        QTest::newRow("option over variable") << "ru" << "en" << "en" << "ru" << false;
        QTest::newRow("option alone") << "en" << "<unset>" << "" << "en" << false;
        // A value that names no language does not stop the search: "de" is passed over, the kept
        // English is taken, and a warning is left.
        QTest::newRow("bad variable passed over") << "" << "de" << "en" << "en" << true;
        QTest::newRow("bad variable, nothing else") << "" << "english" << "" << "ru" << true;
        // An empty variable counts as not set: the kept choice decides and there is no warning.
        QTest::newRow("empty variable") << "" << "" << "en" << "en" << false;
    }
    void chosen()
    {
        QFETCH(QString, option);
        QFETCH(QString, variable);
        QFETCH(QString, kept);
        QFETCH(QString, chosen);
        QFETCH(bool, warned);
        // init() has already removed the variable, so "<unset>" needs no action here.
        if (variable != QLatin1String("<unset>"))
            qputenv("ZR57_LANG", variable.toUtf8());
        if (!kept.isEmpty())
            lang::keep_language(*named(kept));
        QCOMPARE(lang::chosen_language(named(option)), *named(chosen));
        const QString warning = lang::language_warning();
        QCOMPARE(!warning.isEmpty(), warned);
        if (warned)
            QCOMPARE(warning, QStringLiteral("ZR57_LANG=%1: у программы нет такого языка (есть ru и en); "
                                             "переменная не учтена")
                                  .arg(variable));
    }

    void kept_choice()
    {
        QCOMPARE(lang::kept_language(), std::nullopt);
        lang::keep_language(Language::English);
        QCOMPARE(lang::kept_language(), std::optional(Language::English));
        // Reads the setting directly, which pins the key and the stored form. Settings saved by
        // one version of the program stay readable only while both remain the same.
        QCOMPARE(QSettings(QStringLiteral("zr57"), QStringLiteral("zr57")).value(QStringLiteral("language")),
                 QVariant(QStringLiteral("en")));
        lang::keep_language(Language::Russian);
        QCOMPARE(lang::kept_language(), std::optional(Language::Russian));
        // A value the program does not know counts as none.
        QSettings(QStringLiteral("zr57"), QStringLiteral("zr57")).setValue(QStringLiteral("language"), 7);
        QCOMPARE(lang::kept_language(), std::nullopt);
    }

    // Switching to and fro leaves one set of translators: the last.
    void use_language()
    {
        // The second round checks that English can be put back after Russian has replaced it.
        for (int round = 0; round < 2; ++round) {
            lang::use_language(Language::English);
            QCOMPARE(lang::language_in_use(), Language::English);
            QCOMPARE(QLocale().language(), QLocale::English);
            QCOMPARE(QCoreApplication::translate("message_box", "Да"), QStringLiteral("Yes"));
            // Choosing the language already in use must leave its translations working.
            lang::use_language(Language::English);
            QCOMPARE(QCoreApplication::translate("message_box", "Нет"), QStringLiteral("No"));

            lang::use_language(Language::Russian);
            QCOMPARE(lang::language_in_use(), Language::Russian);
            QCOMPARE(QLocale().language(), QLocale::Russian);
            // The source texts are Russian, so without an English translator the text comes back
            // as it is. A translator left over from English would still give "Yes".
            QCOMPARE(QCoreApplication::translate("message_box", "Да"), QStringLiteral("Да"));
        }
    }

    void command_line_data()
    {
        using Action = app::Command_line::Action;
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<std::optional<Language>>("language");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        const std::optional<Language> none;
        QTest::newRow("English") << QStringList{"--lang", "en"} << std::optional(Language::English) << Action::Run
                                 << "" << "";
        QTest::newRow("with =, and a file") << QStringList{"--lang=RU", "x.z57"} << std::optional(Language::Russian)
                                            << Action::Run << "x.z57" << "";
        QTest::newRow("file first") << QStringList{"x.z57", "--lang", "en"} << std::optional(Language::English)
                                    << Action::Run << "x.z57" << "";
        // The language is reported along with the help action, so it is not lost when the program
        // is not going to run.
        QTest::newRow("with help") << QStringList{"--lang", "en", "--help"} << std::optional(Language::English)
                                   << Action::Help << "" << "";
        QTest::newRow("unknown language") << QStringList{"--lang", "de"} << none << Action::Error << ""
                                          << "язык de неизвестен (ru или en)";
        QTest::newRow("no language") << QStringList{"--lang"} << none << Action::Error << ""
                                     << "ключу --lang нужен язык (ru или en)";
        QTest::newRow("empty language") << QStringList{"--lang="} << none << Action::Error << ""
                                        << "ключу --lang нужен язык (ru или en)";
        // "en" is taken as the value of --lang, so two files are counted and not three. The
        // language stays set although the line is in error.
        QTest::newRow("the language is no file") << QStringList{"--lang", "en", "a.z57", "b.z57"}
                                                 << std::optional(Language::English) << Action::Error << ""
                                                 << "за один раз открывается один файл настроек (задано 2)";
        // Asking for help suppresses the complaint about "de": the error stays empty and no
        // language is set.
        QTest::newRow("help wins") << QStringList{"--lang", "de", "--help"} << none << Action::Help << "" << "";
        // After "--" an argument is a file name even if it looks like an option.
        QTest::newRow("after --") << QStringList{"--", "--lang"} << none << Action::Run << "--lang" << "";
    }
    void command_line()
    {
        QFETCH(QStringList, args);
        QFETCH(std::optional<Language>, language);
        QFETCH(app::Command_line::Action, action);
        QFETCH(QString, file);
        QFETCH(QString, error);
        const app::Command_line line = app::parse_command_line(args);
        QCOMPARE(line.language, language);
        QCOMPARE(line.action, action);
        QCOMPARE(line.file, file);
        QCOMPARE(line.error, error);
    }

    // «Помощь → Язык / Language», last in «Помощь»: the language in use is
    // checked; choosing the other one keeps it and says so in that language.
    void menu()
    {
        // The window is built while Russian is in use, as init() left it, which decides the
        // captions and the item checked at first.
        TMain main(settings_);
        auto *menu = main.findChild<QMenu *>(QStringLiteral("Menu_language"));
        QVERIFY(menu);
        QCOMPARE(main.N14->actions().constLast(), menu->menuAction());
        QCOMPARE(without_mnemonic(menu->title()), QStringLiteral("Язык / Language"));
        auto *russian = main.findChild<QAction *>(QStringLiteral("Menu_language_ru"));
        auto *english = main.findChild<QAction *>(QStringLiteral("Menu_language_en"));
        QVERIFY(russian && english);
        QCOMPARE(without_mnemonic(russian->text()), QStringLiteral("Русский"));
        QCOMPARE(without_mnemonic(english->text()), QStringLiteral("English"));
        QVERIFY(russian->isChecked());
        QVERIFY(!english->isChecked());
        QCOMPARE(english->toolTip(), QStringLiteral("Меняется при следующем запуске программы"));

        // Has to exist before the item is triggered, since the message shown then is read back
        // from it.
        const Answered_boxes boxes;
        english->trigger();
        QVERIFY(english->isChecked());
        QVERIFY(!russian->isChecked());
        QCOMPARE(lang::kept_language(), std::optional(Language::English));
        QCOMPARE(lang::language_in_use(), Language::Russian); // until the next start
        // The message is in the language just chosen, although the window still speaks Russian.
        QCOMPARE(boxes.texts(), QStringList{"The program will speak English from its next start."});
        QCOMPARE(boxes.boxes.at(0).caption, QStringLiteral("Message"));

        russian->trigger();
        QCOMPARE(lang::kept_language(), std::optional(Language::Russian));
        // The count is still the one box from choosing English, so switching back added none.
        QCOMPARE(boxes.boxes.size(), std::size_t{1}); // Russian is in use: nothing to say
    }

    // The real program's answer to a bad line, in the language chosen by
    // each means.
    void program_speaks_the_language_chosen_data()
    {
        // Every row passes a bad --lang, so the program answers on its error output and exits with
        // a status instead of opening its window.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<QString>("kept"); // "" none
        QTest::addColumn<QString>("said");
        QTest::newRow("Russian") << QStringList{"--lang", "de"} << QStringList{} << ""
                                 << "zr57: язык de неизвестен (ru или en) (ключи: zr57 --help)";
        QTest::newRow("variable") << QStringList{"--lang", "de"} << QStringList{"ZR57_LANG=en"} << ""
                                  << "zr57: unknown language de (ru or en) (zr57 --help lists the options)";
        QTest::newRow("kept") << QStringList{"--lang="} << QStringList{} << "en"
                              << "zr57: --lang needs a language (ru or en) (zr57 --help lists the options)";
        // The first --lang is valid and already sets the language in which the error about the
        // second is told, ahead of the kept English.
        QTest::newRow("option over kept") << QStringList{"--lang", "ru", "--lang=x"} << QStringList{} << "en"
                                          << "zr57: язык x неизвестен (ru или en) (ключи: zr57 --help)";
    }
    void program_speaks_the_language_chosen()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, env);
        QFETCH(QString, kept);
        QFETCH(QString, said);
        QTemporaryDir config;
        if (!kept.isEmpty()) {
            // The path is where the program's own QSettings looks under XDG_CONFIG_HOME. The
            // object must go out of scope before the program starts, because its destructor writes
            // the file.
            QSettings file(config.filePath(QStringLiteral("zr57/zr57.conf")), QSettings::IniFormat);
            file.setValue(QStringLiteral("language"), kept);
        }
        const Run run = run_program(args, config.path(), env);
        // A bad command line ends with status 2, so a crash or a timeout, reported as -1, fails
        // here before the text is compared.
        QCOMPARE(run.status, 2);
        QCOMPARE(last_line(run.err), said);
    }
};

// Creates the QApplication that the window in menu() needs, then runs the tests.
QTEST_MAIN(TestLanguage)
#include "test_language.moc"
