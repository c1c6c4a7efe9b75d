// Start-up from the command line: the options, the real program's answers to
// --help, --version and a bad line, and a settings file named on the command
// line opened through the real window.
#include "app/command_line.h"
#include "settings/settings_file.h"
#include "support/answered_boxes.h"
#include "support/files.h"
#include "support/sample_record.h"
#include "support/window_contents.h"
#include "ui/main/Zr57.h"
#include "ui/main/app_setup.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <zr57_version.h>

namespace {

// What one finished run of the program left behind. The default status of -1 stands for a run that
// did not end normally, and it equals none of the exit codes 0, 1 and 2 that the tests expect.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// The real program with `args`, in an environment without a display unless
// `platform` names a Qt platform, and with the language `language` when
// given (ZR57_LANG).
Run run_program(const QStringList &args, const QString &platform = {}, const QString &language = {})
{
    QProcess process;
    // A copy of the test's own environment, so changes to it reach the child process only.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // The program's own language, whatever the user of the machine chose.
    env.remove(QStringLiteral("ZR57_LANG"));
    // Static, so the runs share one empty folder that lasts until the test program ends. With the
    // configuration home pointing there, settings saved by the user of the machine cannot change
    // the answers.
    static const QTemporaryDir no_settings;
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), no_settings.path());
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!language.isEmpty())
        env.insert(QStringLiteral("ZR57_LANG"), language);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZR57_PROGRAM), args);
    // False after a minute without an end, and also when the program could not be started. The
    // second wait lets the killed process end before the QProcess is destroyed, and the caller
    // gets the status -1.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // The exit code means something only after a normal exit, so a crash is reported as -1
    // instead.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace

using app::Command_line;

// The command line is tested at three levels: the parser called directly, the built program run as
// a child process for its exit codes and output, and the main window opened inside the test to see
// what a named file does to it.
class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void command_line_data()
    {
        using Action = Command_line::Action;
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing") << QStringList{} << Action::Run << "" << "";
        QTest::newRow("a file") << QStringList{"/tmp/pump 3.z57"} << Action::Run << "/tmp/pump 3.z57" << "";
        QTest::newRow("help") << QStringList{"--help"} << Action::Help << "" << "";
        QTest::newRow("-h") << QStringList{"-h"} << Action::Help << "" << "";
        QTest::newRow("version") << QStringList{"--version"} << Action::Version << "" << "";
        // Help is chosen over the version and over an unknown option, although it comes last on
        // the line.
        QTest::newRow("help wins") << QStringList{"--version", "--bogus", "-h"} << Action::Help << "" << "";
        QTest::newRow("version wins over a mistake") << QStringList{"a", "b", "--version"} << Action::Version << ""
                                                     << "";
        QTest::newRow("unknown option") << QStringList{"--bogus", "a.z57"} << Action::Error << ""
                                        << "неизвестный ключ --bogus";
        QTest::newRow("two files") << QStringList{"a.z57", "b.z57"} << Action::Error << ""
                                   << "за один раз открывается один файл настроек (задано 2)";
        QTest::newRow("empty name") << QStringList{""} << Action::Error << "" << "пустое имя файла";
        // Without the Qt mode a Qt option is a mistake like any other, and the error names the
        // option, not the word after it.
        QTest::newRow("a Qt option, once Qt has taken them") << QStringList{"-style", "Fusion"} << Action::Error << ""
                                                           << "неизвестный ключ -style";
        // After a bare -- even something that looks like an option is taken as the file name.
        QTest::newRow("after --") << QStringList{"--", "--help"} << Action::Run << "--help" << "";
        QTest::newRow("a lone dash is a name") << QStringList{"-"} << Action::Run << "-" << "";
    }

    void command_line()
    {
        QFETCH(QStringList, args);
        QFETCH(Command_line::Action, action);
        QFETCH(QString, file);
        QFETCH(QString, error);
        // The second argument is left at its default, under which options of Qt are unknown;
        // command_line_before_qt parses with Qt_options::Present.
        const Command_line line = app::parse_command_line(args);
        QCOMPARE(line.action, action);
        QCOMPARE(line.file, file);
        QCOMPARE(line.error, error);
    }

    // Before Qt starts, Qt's own options are passed over with their values,
    // so that a mistake can be told before anything else.
    void command_line_before_qt_data()
    {
        using Action = Command_line::Action;
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        // Fusion is consumed as the value of -style. Were it counted as a file, the line would
        // name two files and be refused.
        QTest::newRow("option and value") << QStringList{"-style", "Fusion", "a.z57"} << Action::Run << "a.z57" << "";
        QTest::newRow("value after =") << QStringList{"-style=Fusion", "a.z57"} << Action::Run << "a.z57" << "";
        QTest::newRow("two dashes") << QStringList{"--platform", "offscreen"} << Action::Run << "" << "";
        QTest::newRow("without a value") << QStringList{"-reverse", "a.z57"} << Action::Run << "a.z57" << "";
        QTest::newRow("value missing") << QStringList{"-platform"} << Action::Error << ""
                                       << "ключу -platform нужно значение";
        // -reverse takes no value, so the form with = matches no option and is reported whole.
        QTest::newRow("no value for a flag") << QStringList{"-reverse=1"} << Action::Error << ""
                                             << "неизвестный ключ -reverse=1";
        QTest::newRow("ours unknown") << QStringList{"-style", "Fusion", "--bogus"} << Action::Error << ""
                                      << "неизвестный ключ --bogus";
        // The value 800x600 is skipped, so the message counts 2 files and not 3.
        QTest::newRow("two files beside Qt's") << QStringList{"a.z57", "-geometry", "800x600", "b.z57"}
                                               << Action::Error << ""
                                               << "за один раз открывается один файл настроек (задано 2)";
    }

    void command_line_before_qt()
    {
        QFETCH(QStringList, args);
        QFETCH(Command_line::Action, action);
        QFETCH(QString, file);
        QFETCH(QString, error);
        const Command_line line = app::parse_command_line(args, app::Qt_options::Present);
        QCOMPARE(line.action, action);
        QCOMPARE(line.file, file);
        QCOMPARE(line.error, error);
    }

    // --help and --version answer before Qt starts, so without a display too.
    void program_help_and_version()
    {
        const Run version = run_program({QStringLiteral("--version")});
        QCOMPARE(version.status, 0);
        QCOMPARE(version.out, QStringLiteral("zr57 " ZR57_VERSION "\n"));
        QCOMPARE(version.err, QString());

        const Run help = run_program({QStringLiteral("x.z57"), QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        // The expected text is made in the test process and the other in the child, so they agree
        // only while both use the same language. The fragments below are checked as well, since
        // two equally incomplete texts would pass this comparison.
        QCOMPARE(help.out, app::help_text());
        for (const char *option : {"Использование: zr57 [--lang ЯЗЫК] [ФАЙЛ]", "--help", "--version", "ZR57_COM1"})
            QVERIFY2(help.out.contains(QString::fromUtf8(option)), option);
    }

    void program_refusals()
    {
        const Run no_display = run_program({QStringLiteral("x.z57")});
        // Exit code 1 means that the program could not start for want of a display; a mistake on
        // the command line gives 2, so the two can be told apart.
        QCOMPARE(no_display.status, 1);
        QVERIFY2(no_display.err.startsWith(QStringLiteral("zr57: нет дисплея")), qPrintable(no_display.err));

        // A mistake on the line is told first, display or none; Qt's own
        // options are no mistake.
        for (const QStringList &args : {QStringList{"--bogus"}, QStringList{"-style", "Fusion", "--bogus"}}) {
            const Run bad = run_program(args);
            QCOMPARE(bad.status, 2);
            QCOMPARE(bad.err, QStringLiteral("zr57: неизвестный ключ --bogus (ключи: zr57 --help)\n"));
        }
        // In English for those who chose it.
        const Run english = run_program({QStringLiteral("--bogus")}, {}, QStringLiteral("en"));
        QCOMPARE(english.status, 2);
        QCOMPARE(english.err, QStringLiteral("zr57: unknown option --bogus (zr57 --help lists the options)\n"));
        const Run english_display = run_program({QStringLiteral("x.z57")}, {}, QStringLiteral("en"));
        QCOMPARE(english_display.status, 1);
        QVERIFY2(english_display.err.startsWith(QStringLiteral("zr57: no display")), qPrintable(english_display.err));
        // Here --lang on the command line chooses the language, with ZR57_LANG removed from the
        // environment.
        const Run english_help = run_program({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("-h")});
        QCOMPARE(english_help.status, 0);
        QVERIFY2(english_help.out.startsWith(QStringLiteral("Usage: zr57 [--lang LANG] [FILE]")), qPrintable(english_help.out));

        // Qt's own options are taken; anything else is refused before a window.
        const Run bad = run_program({QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("--bogus")},
                                    QStringLiteral("offscreen"));
        // With the offscreen platform a display is no obstacle, so the refusal comes from the
        // mistake itself.
        QCOMPARE(bad.status, 2);
        // Qt may warn about its environment first; the program's line is the last.
        const QStringList lines = bad.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // value() gives an empty string for an index out of range, so empty error output fails the
        // comparison instead of reading outside the list.
        QCOMPARE(lines.value(lines.size() - 1), QStringLiteral("zr57: неизвестный ключ --bogus (ключи: zr57 --help)"));
        QCOMPARE(bad.out, QString());
    }

    void open_at_start_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // "<none>": no file
        QTest::addColumn<QString>("message");  // empty: opens without one
        Settings_struct sample = sample_record();
        const Settings_file_bytes good = settings_file_bytes(sample);
        const QByteArray file(reinterpret_cast<const char *>(good.data()), static_cast<qsizetype>(good.size()));
        QByteArray damaged = file;
        // Flipping one bit by XOR is sure to change the byte whatever it held, and the length of
        // the file stays the same.
        damaged[7] = char(damaged[7] ^ 0x10);
        QTest::newRow("valid") << file << "";
        QTest::newRow("damaged") << damaged << "Файл поврежден, загрузка данных не выполнена.";
        QTest::newRow("missing") << QByteArray("<none>") << "Файл не удается открыть.";
    }

    // The file opens as «Открыть» would open it, once the window is up; on a
    // failure the window keeps its first contents.
    void open_at_start()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        // A new folder for each row, so the row without a file cannot find one left by an earlier
        // row.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pump 3.z57"));
        if (bytes != "<none>")
            write_file(path, bytes);

        // A row that expects a message also expects the record to stay at its initial value, since
        // a failed load must not alter it.
        Settings_struct expected = message.isEmpty() ? sample_record() : Settings_struct{};
        Settings_struct shown_record = expected;
        // A second window, never shown, is filled from a record known to be right and serves as
        // the model for the comparison at the end. It gets its own copy, so expected stays
        // independent of it.
        TMain shows_expected(shown_record);
        shows_expected.Data_out_form();

        Settings_struct settings;
        TMain main(settings);
        // In place before the file is opened, so that a message raised by the loading is recorded.
        const Answered_boxes boxes;
        main.show();
        // This call only arranges the opening: the two checks after it find no message and an
        // unchanged record. The work is done once events are processed.
        open_file_at_start(main, path);
        QVERIFY(boxes.boxes.empty()); // not before the event loop runs
        QVERIFY(settings == Settings_struct{});
        // Runs the event loop until the load shows a result, either a message or a changed record.
        // A successful load is noticed only because the sample differs from an empty record.
        QTRY_VERIFY(!boxes.boxes.empty() || !(settings == Settings_struct{}));
        // A little more time for events, so that a further message or a late change to the window
        // would still be caught below.
        QTest::qWait(20);

        QVERIFY(main.isVisible());
        QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            // Index 0 is valid here, because the comparison of the texts has already ended the
            // test unless there was exactly one message.
            QCOMPARE(boxes.boxes[0].caption, QStringLiteral("Ошибка!"));
            QCOMPARE(boxes.boxes[0].buttons, BoxButtons::Ok);
        }
        QVERIFY(settings == expected);
        // The record alone would not prove that the form was refreshed, so the contents of both
        // windows are compared, and the list of differences must be empty.
        QCOMPARE(changes(window_contents(shows_expected), window_contents(main)), QStringList());
    }
};

// Unlike a test without a GUI, this one creates TMain windows in its own process and so needs the
// application object that this macro sets up.
QTEST_MAIN(TestStartUp)
#include "test_start_up.moc"
