// The simulator's command line.
#include "support/ux40_sim_input.h"
#include "ux40-sim/options.h"

#include <QStringList>
#include <QTest>

#include <string>

#include <zr57_version.h>

using namespace ux40;

// Arguments go to parse without a program name. On success the result holds options; on a mistake
// options is empty and error holds the message, so the tests check options before they dereference
// it.
class TestUx40SimOptions : public QObject {
    Q_OBJECT
private slots:
    void defaults()
    {
        const ParsedOptions p = parse({});
        QVERIFY(p.options);
        const Options &o = *p.options;
        QVERIFY(o.nvram.empty());
        // Bit 0 of the version word is set by default; --no-can clears it.
        QCOMPARE(o.version_word(), std::uint16_t{0x0065});
        QCOMPARE(o.rpm.centre, 1500u);
        // Kept in microseconds, though --turnaround is given in milliseconds.
        QCOMPARE(o.timing.turnaround, Micros{2000});
        QCOMPARE(o.faults.split_gap, std::chrono::milliseconds{60});
        QVERIFY(!o.log && !o.dump_on_exit && !o.help && !o.strict_line && o.link.empty());
        // A fault must be off unless asked for, or a plain run would answer wrongly. A new trigger
        // has to be added to this list to be checked.
        for (const Trigger *t : {&o.faults.no_answer, &o.faults.mode_unsupported, &o.faults.module_not_found,
                                 &o.faults.read_error, &o.faults.write_error, &o.faults.corrupt_write, &o.faults.split, &o.faults.stray,
                                 &o.faults.hang_up, &o.faults.echo, &o.faults.wrong_reply})
            QVERIFY(!t->enabled);
    }

    void values_are_taken()
    {
        // Mixes the two ways to give a value, "--rpm 900" and "--rpm-swing=0". Fault options such
        // as --hang-up take their request number after "=" alone, since the number may be left
        // out.
        const ParsedOptions p = parse({"--nvram", "m.z57", "--firmware=0x012D", "--no-can", "--rpm", "900",
                                       "--rpm-swing=0", "--turnaround", "5", "--gap=80", "--stray-bytes",
                                       "aa bb", "--log", "--dump-on-exit", "--no-answer", "--hang-up=3",
                                       "--link", "/tmp/ux40", "--strict-line", "--split=5-", "--wrong-bytes",
                                       "10 20"});
        // QVERIFY2 leaves the test on failure, so the dereference below is reached only when
        // options are there.
        QVERIFY2(p.options, p.error.c_str());
        const Options &o = *p.options;
        QCOMPARE(o.nvram, std::string("m.z57"));
        // 0x012D with bit 0 cleared by --no-can gives 0x012C.
        QCOMPARE(o.version_word(), std::uint16_t{0x012C});
        QCOMPARE(o.rpm.centre, 900u);
        QCOMPARE(o.rpm.swing, 0u);
        // 5 ms become 5000 microseconds.
        QCOMPARE(o.timing.turnaround, Micros{5000});
        QCOMPARE(o.faults.split_gap, std::chrono::milliseconds{80});
        QCOMPARE(to_hex(o.faults.stray_bytes), std::string("aa bb"));
        QVERIFY(o.log && o.dump_on_exit);
        QCOMPARE(o.link, std::string("/tmp/ux40"));
        QVERIFY(o.strict_line);
        // Without a number the fault strikes from the first request on.
        QVERIFY(o.faults.no_answer.strikes(1) && o.faults.no_answer.strikes(7));
        // "=3" strikes the third request and neither of its neighbours.
        QVERIFY(!o.faults.hang_up.strikes(2) && o.faults.hang_up.strikes(3) && !o.faults.hang_up.strikes(4));
        // "=5-" strikes the fifth request and those after it.
        QVERIFY(!o.faults.split.strikes(4) && o.faults.split.strikes(5) && o.faults.split.strikes(9));
        QCOMPARE(to_hex(o.faults.wrong_bytes), std::string("10 20"));
    }

    void help()
    {
        // Asking for help is a successful parse with a flag set, also behind other options; -h is
        // the short form.
        const ParsedOptions p = parse({"--log", "-h"});
        QVERIFY(p.options && p.options->help);
        QVERIFY(help_text().find("--hang-up") != std::string_view::npos);
    }

    void version()
    {
        const ParsedOptions p = parse({"--version"});
        QVERIFY(p.options && p.options->version && !p.options->help);
        // ZR57_VERSION must be a string literal, because it is joined to its neighbours at compile
        // time.
        QCOMPARE(std::string(version_text()), std::string("ux40-sim " ZR57_VERSION "\n"));
    }

    void mistakes_data()
    {
        // The message is compared in full, so a change of wording in the parser has to be repeated
        // here.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown") << QStringList{"--fast"} << "unknown option --fast";
        // Here the arguments end before the value. In the next row a value is given but empty,
        // which gets a message of its own.
        QTest::newRow("no value") << QStringList{"--nvram"} << "--nvram wants a value";
        QTest::newRow("empty file name") << QStringList{"--nvram="} << "--nvram wants a file name";
        QTest::newRow("empty link") << QStringList{"--link="} << "--link wants a path";
        QTest::newRow("value to a flag") << QStringList{"--log=1"} << "--log takes no value";
        QTest::newRow("not a number") << QStringList{"--rpm", "fast"} << "--rpm wants a number";
        // The minus sign is refused, so -5 cannot wrap round to a huge unsigned number.
        QTest::newRow("negative") << QStringList{"--gap=-5"} << "--gap wants a number";
        QTest::newRow("not hex") << QStringList{"--firmware", "1.01"}
                                 << "--firmware wants a hexadecimal word such as 0065";
        // Hexadecimal 10000 needs 17 bits, one more than the version word has.
        QTest::newRow("too wide") << QStringList{"--firmware", "10000"}
                                  << "--firmware wants a hexadecimal word such as 0065";
        // Requests are counted from 1, so 0 would name none.
        QTest::newRow("request 0") << QStringList{"--split=0"} << "--split wants a request number from 1 on";
        QTest::newRow("request text") << QStringList{"--read-error=x"}
                                      << "--read-error wants a request number from 1 on";
        QTest::newRow("onwards from 0") << QStringList{"--echo=0-"} << "--echo wants a request number from 1 on";
        // --no-module is complete without a number, so the "2" is taken as an argument by itself
        // and refused.
        QTest::newRow("fault number apart") << QStringList{"--no-module", "2"} << "unknown option 2";
        QTest::newRow("bad stray bytes") << QStringList{"--stray-bytes", "0g"}
                                         << "--stray-bytes wants hexadecimal bytes such as \"00 ff\"";
    }

    void mistakes()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        const ParsedOptions p = parse(args);
        QVERIFY(!p.options);
        QCOMPARE(QString::fromStdString(p.error), error);
    }
};

QTEST_GUILESS_MAIN(TestUx40SimOptions)
#include "test_ux40_sim_options.moc"
