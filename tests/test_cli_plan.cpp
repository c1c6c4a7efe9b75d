// zr57ctl's plan files (write --plan) as spreadsheets save them, what lines
// fail a line's run again (--retries), and ports in natural order.
#include "cli/natural_order.h"
#include "cli/plan_file.h"
#include "cli/retry_rule.h"

#include <QTest>

using namespace cli;

namespace {

// Encodes by hand the characters the plans here use. ASCII stays as it is, and the letters from А
// to я lie in one unbroken run in both encodings, so an offset is enough: З is U+0417 and becomes
// 0xC0 + 7 = 0xC7. Ё and ё lie outside that run and have their own branches. Any other character,
// such as «, ends the test program through qFatal.
QByteArray cp1251(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            bytes += static_cast<char>(u);
        else if (u >= 0x0410 && u <= 0x044F)
            bytes += static_cast<char>(0xC0 + (u - 0x0410));
        else if (u == 0x0401)
            bytes += '\xA8';
        else if (u == 0x0451)
            bytes += '\xB8';
        else
            qFatal("no Windows-1251 byte for U+%04X", unsigned(u));
    }
    return bytes;
}

// Looks a value up by the field's name in the field table, not by the header's spelling: the match
// is case-sensitive, so "Number_board" finds the column that the plan calls number_board. A
// missing field ends the test program, and qFatal does not return, so no value is needed after it.
std::uint32_t value_of(const Plan_row &row, const char *field)
{
    for (const auto &[f, v] : row.values)
        if (qstrcmp(f->name, field) == 0)
            return v;
    qFatal("no %s in the row", field);
}

} // namespace

class TestCliPlan : public QObject {
    Q_OBJECT

private slots:
    // The same plan as a spreadsheet saves it in each way: the ports, the
    // values and the rows come out the same.
    void plans_as_spreadsheets_save_them_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // `|` stands for the separator.
        const QString body = QStringLiteral("port|number_board|Front_activ|Time_out_interf\r\n"
                                            "/dev/ttyUSB2|017|Задний|\"0,5\"\r\n" // a decimal comma
                                            "\r\n"
                                            "/dev/ttyUSB10|18|передний|\"12.5\"\r\n");
        // Works on a copy of body, so each row starts from the same text. With a comma as
        // separator, "0,5" stays one cell only because it is quoted.
        auto with = [&body](char separator) { return QString(body).replace(QLatin1Char('|'), QLatin1Char(separator)); };
        QTest::newRow("UTF-8, commas") << with(',').toUtf8();
        QTest::newRow("UTF-8 with BOM, semicolons") << QByteArray("\xEF\xBB\xBF") + with(';').toUtf8();
        QTest::newRow("Windows-1251, semicolons") << cp1251(with(';'));
        // Each line end gains two separators, so the header gets two nameless columns and the
        // empty row becomes ";;". The expected results stay the same: three fields, and a row of
        // separators alone still counts as empty.
        QTest::newRow("LF only, trailing empty columns")
            << with(';').replace(QStringLiteral("\r\n"), QStringLiteral(";;\n")).toUtf8();
    }
    void plans_as_spreadsheets_save_them()
    {
        QFETCH(QByteArray, bytes);
        Plan plan;
        // parse_plan reports failure through its returned text; an empty string means the plan was
        // read.
        QCOMPARE(parse_plan(bytes, QStringLiteral("plan.csv"), plan), QString());
        // The port column is not among the fields, so four columns give three.
        QCOMPARE(plan.fields.size(), std::size_t(3));
        QCOMPARE(plan.rows.size(), std::size_t(2));
        QCOMPARE(plan.rows[0].port, QStringLiteral("/dev/ttyUSB2"));
        // Rows are numbered from 1 with the header as the first, so the first data row is 2.
        QCOMPARE(plan.rows[0].row, 2);
        // 017 is read as decimal: the leading zero does not make it octal 15.
        QCOMPARE(value_of(plan.rows[0], "Number_board"), 17u);
        // A list field is written in the plan as its item's text and kept as a number: Задний
        // gives 1, and передний gives 0 although it starts with a small letter.
        QCOMPARE(value_of(plan.rows[0], "Front_activ"), 1u);
        QCOMPARE(value_of(plan.rows[0], "Time_out_interf"), 0u); // half seconds from 0.5
        QCOMPARE(plan.rows[1].port, QStringLiteral("/dev/ttyUSB10"));
        QCOMPARE(plan.rows[1].row, 4); // the empty row counts, as in the spreadsheet
        QCOMPARE(value_of(plan.rows[1], "Number_board"), 18u);
        QCOMPARE(value_of(plan.rows[1], "Front_activ"), 0u);
        // (12.5 - 0.5) / 0.5 = 24.
        QCOMPARE(value_of(plan.rows[1], "Time_out_interf"), 24u);
        // The result points into plan.rows, so it must not be used after the rows change. A port
        // that the plan does not hold gives null.
        QVERIFY(plan_row_of(plan, QStringLiteral("/dev/ttyUSB10")) == &plan.rows[1]);
        QVERIFY(plan_row_of(plan, QStringLiteral("/dev/ttyUSB3")) == nullptr);
    }

    // Every plan that cannot be used is refused with its row and field.
    void bad_plans_name_row_and_field_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The message column may hold just the start of the expected text, since the test compares
        // it as a prefix.
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray("\xEF\xBB\xBF\r\n") << QStringLiteral("p.csv: план пуст");
        QTest::newRow("no port column") << QByteArray("device,Number_board\n/dev/ttyUSB0,1\n")
                                        << QStringLiteral("p.csv: строка 1: первый столбец должен называться port");
        QTest::newRow("unknown field") << QByteArray("port,Number_bord\n/dev/ttyUSB0,1\n")
                                       << QStringLiteral("p.csv: строка 1: нет поля «Number_bord»");
        QTest::newRow("measured field") << QByteArray("port,Freq\n/dev/ttyUSB0,1\n")
                                        << QStringLiteral("p.csv: строка 1: поле Freq");
        // Field names match without regard to case, so NUMBER_BOARD repeats Number_board.
        QTest::newRow("field twice") << QByteArray("port,Number_board,NUMBER_BOARD\n/dev/ttyUSB0,1,2\n")
                                     << QStringLiteral("p.csv: строка 1: поле Number_board");
        // Row 2 is valid here, so the error must name the row that holds the bad value and not the
        // first data row.
        QTest::newRow("bad value in row 3")
            << QByteArray("port,Number_board\n/dev/ttyUSB0,1\n/dev/ttyUSB1,256\n")
            << QStringLiteral("p.csv: строка 3, поле Number_board («Номер модуля (тип модуля)»): «256»: ");
        QTest::newRow("empty value") << QByteArray("port;Number_board\n/dev/ttyUSB0;\n")
                                     << QStringLiteral("p.csv: строка 2, поле Number_board");
        QTest::newRow("duplicate port") << QByteArray("port,Number_board\n/dev/ttyUSB0,1\n/dev/ttyUSB0,2\n")
                                        << QStringLiteral("p.csv: строка 3: порт /dev/ttyUSB0 уже задан в строке 2");
        // A bare name and its /dev/ path count as the same port. The message quotes both
        // spellings, as the two rows look different to the user.
        QTest::newRow("one device under two names")
            << QByteArray("port,Number_board\n/dev/ttyUSB0,1\nttyUSB0,2\n")
            << QStringLiteral("p.csv: строка 3: порт ttyUSB0 уже задан в строке 2 как /dev/ttyUSB0 (это одно "
                              "устройство)");
        QTest::newRow("spreadsheet workbook (xlsx, ods)")
            << QByteArray("PK\x03\x04\x14\x00\x06\x00\x08\x00\x00\x00!\x00") + QByteArray(500, '\x01')
            << QStringLiteral("p.csv: это книга электронной таблицы (xlsx, ods, xls), а не текст CSV: сохраните "
                              "лист как CSV");
        QTest::newRow("old spreadsheet workbook (xls)")
            << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\x00") + QByteArray(500, '\x02')
            << QStringLiteral("p.csv: это книга электронной таблицы");
        // The 502-character name is cut to 40: each of the two control bytes is shown as U+FFFD,
        // then come 38 letters and the ellipsis.
        QTest::newRow("a column name of binary bytes is shown short")
            << QByteArray("\x01\x02") + QByteArray(500, 'A') + "\n/dev/ttyUSB0\n"
            << QStringLiteral("p.csv: строка 1: первый столбец должен называться port, а не «\uFFFD\uFFFD") +
                   QString(38, QLatin1Char('A')) + QStringLiteral("…»");
        QTest::newRow("no port in a row") << QByteArray("port,Number_board\n,1\n")
                                          << QStringLiteral("p.csv: строка 2: не указан порт");
        QTest::newRow("bad port") << QByteArray("port,Number_board\ntcp://:1,1\n")
                                  << QStringLiteral("p.csv: строка 2: порт «tcp://:1»: ");
        QTest::newRow("short row") << QByteArray("port,Number_board,RS485_adres\n/dev/ttyUSB0,1\n")
                                   << QStringLiteral("p.csv: строка 2: значений 2, а столбцов 3");
        // An extra cell is refused when it holds a value; the empty extra cells of the
        // trailing-columns plan above are accepted.
        QTest::newRow("value without column") << QByteArray("port,Number_board\n/dev/ttyUSB0,1,7\n")
                                              << QStringLiteral("p.csv: строка 2: значение в столбце 3");
        QTest::newRow("header only") << QByteArray("port,Number_board\n") << QStringLiteral("p.csv: в плане нет");
    }
    void bad_plans_name_row_and_field()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        Plan plan;
        const QString error = parse_plan(bytes, QStringLiteral("p.csv"), plan);
        QVERIFY2(error.startsWith(message), qPrintable(error));
        // The message must stay on one line, whatever text from the plan it quotes.
        QVERIFY(!error.contains(QLatin1Char('\n')));
    }

    void cells_in_quotes()
    {
        // No separator is passed in: csv_rows finds the semicolon itself. Inside quotes, a
        // separator or line break belongs to the cell and a doubled quote stands for one, so "d
        // ""e""" gives d "e". The line break within "x\ny" starts no new row, which leaves two
        // rows.
        const std::vector<Csv_row> rows = csv_rows(QStringLiteral("a;\"b;c\";\"d \"\"e\"\"\"\n\"x\ny\";z"));
        QCOMPARE(rows.size(), std::size_t(2));
        QCOMPARE(rows[0].cells, (QStringList{QStringLiteral("a"), QStringLiteral("b;c"), QStringLiteral("d \"e\"")}));
        QCOMPARE(rows[1].cells, (QStringList{QStringLiteral("x\ny"), QStringLiteral("z")}));
        QCOMPARE(rows[1].row, 2);
    }

    void ports_in_natural_order()
    {
        QStringList ports{QStringLiteral("/dev/ttyUSB10"), QStringLiteral("/dev/ttyACM1"), QStringLiteral("/dev/ttyUSB2"),
                          QStringLiteral("/dev/ttyUSB02"), QStringLiteral("COM10"), QStringLiteral("COM9"),
                          QStringLiteral("/dev/ttyUSB1")};
        sort_naturally(ports);
        // Runs of digits compare by value, so 2 comes before 10 and COM9 before COM10. 2 and 02
        // are equal in value, and 2 is expected first. The /dev/ names precede COM because '/'
        // sorts before 'C'.
        QCOMPARE(ports, (QStringList{QStringLiteral("/dev/ttyACM1"), QStringLiteral("/dev/ttyUSB1"),
                                     QStringLiteral("/dev/ttyUSB2"), QStringLiteral("/dev/ttyUSB02"),
                                     QStringLiteral("/dev/ttyUSB10"), QStringLiteral("COM9"), QStringLiteral("COM10")}));
        // Sorting needs a strict order, in which no item comes before itself.
        QVERIFY(!naturally_before(QStringLiteral("a"), QStringLiteral("a")));
    }

    // Only failures of the line run the operation again.
    void failures_worth_a_retry_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("retried");
        QTest::newRow("no answer") << QStringLiteral("no_answer") << true << true;
        QTest::newRow("reply that does not fit") << QStringLiteral("bad_reply") << true << true;
        QTest::newRow("module not found") << QStringLiteral("module_not_found") << true << true;
        QTest::newRow("connection lost") << QStringLiteral("connection_lost") << true << true;
        QTest::newRow("port dropped") << QStringLiteral("device_not_found") << true << true;
        // The same code as in the row above, told apart by opened alone: a device that vanished
        // during the work is worth another run, one that was never there is not.
        QTest::newRow("port never opened") << QStringLiteral("device_not_found") << false << false;
        QTest::newRow("port busy") << QStringLiteral("port_busy") << false << false;
        // An opened port is not enough by itself: for this code and the three below it the answer
        // is no although opened is true.
        QTest::newRow("adapter error") << QStringLiteral("adapter_error") << true << false;
        QTest::newRow("write refused") << QStringLiteral("refused") << true << false;
        QTest::newRow("mode unsupported") << QStringLiteral("mode_unsupported") << true << false;
        QTest::newRow("a line that echoes") << QStringLiteral("echo") << true << false;
    }
    void failures_worth_a_retry()
    {
        QFETCH(QString, code);
        QFETCH(bool, opened);
        QFETCH(bool, retried);
        PortResult r;
        r.status = PortResult::Status::Failed;
        r.error_code = code;
        r.port_opened = opened;
        QCOMPARE(worth_retrying(r), retried);
        // A write, reset or store sent unconfirmed goes out again as well.
        r.status = PortResult::Status::Unconfirmed;
        QCOMPARE(worth_retrying(r), retried);
        // The code and opened keep their values from the row, so even no_answer must not bring a
        // retry once the status is Differs or Interrupted.
        r.status = PortResult::Status::Differs;
        QVERIFY(!worth_retrying(r));
        r.status = PortResult::Status::Interrupted;
        QVERIFY(!worth_retrying(r));
    }
};

// Runs without a GUI application object, so these tests need no display.
QTEST_GUILESS_MAIN(TestCliPlan)
#include "test_cli_plan.moc"
