// The client's side of Telnet with COM-port control, byte for byte: the
// option negotiation, the line settings and the server's answers to them,
// and the byte 0xFF in the data both ways.
#include "link/ports/rfc2217_client.h"

#include <QTest>

namespace {

// Plays the server's part towards Rfc2217Client and checks each byte that comes back, with no
// socket involved. Bytes go in through receive; the client parts them into replies for the server,
// fetched with take_reply, and serial data, fetched with take_data. What the server says about the
// line settings shows in line_answered, all_answered, refusal, unanswered and notes. start gives
// the opening offer, and the settings follow when the server agrees to COM-port control. Each test
// makes its own clients, so no negotiation state passes between them. The Telnet bytes are spelled
// out here, so the expected streams do not lean on the client's own constants.
constexpr char IAC = '\xFF';
constexpr char SB = '\xFA';
constexpr char SE = '\xF0';
constexpr char WILL = '\xFB';
constexpr char WONT = '\xFC';
constexpr char DO = '\xFD';
constexpr char DONT = '\xFE';
constexpr char COM = 44;
constexpr char BINARY = 0;
constexpr char SGA = 3;
constexpr char ECHO = 1;

QByteArray bytes(std::initializer_list<char> list)
{
    // The size is passed explicitly because many lists hold zero bytes, at which a C string would
    // end.
    return QByteArray(list.begin(), static_cast<qsizetype>(list.size()));
}

// A COM-PORT-OPTION subnegotiation: command and value as they go on the wire.
QByteArray sb(char command, const QByteArray &value)
{
    // The value goes in unchanged, so a caller who wants a 0xFF in it has to double it.
    return bytes({IAC, SB, COM, command}) + value + bytes({IAC, SE});
}

// The rate is sent as four bytes, highest first: 0x4B00 is 19200.
const QByteArray baud19200 = bytes({0, 0, 0x4B, 0});

// SET-CONTROL's values as RFC 2217 (section 3) numbers them: the ones the
// line's settings touch.
namespace set_control {
constexpr char no_flow_control = 1;
constexpr char dtr_on = 8;
constexpr char dtr_off = 9;
constexpr char rts_on = 11;
constexpr char rts_off = 12;
} // namespace set_control
// 0x2580 is 9600. The cast is needed because 0x80 does not fit a signed char, and braces do not
// allow the narrowing.
const QByteArray baud9600 = bytes({0, 0, 0x25, static_cast<char>(0x80)});

// The server's answers to every setting as asked.
QByteArray all_answers()
{
    // The server answers with the client's command number plus 100, so 1 to 4 come back as 101 to
    // 104. Command 5 carries three separate settings and is answered three times as 105. The
    // values are 8 data bits, no parity and one stop bit; none is zero, so string literals can
    // hold them.
    return sb(101, baud19200) + sb(102, "\x08") + sb(103, "\x01") + sb(104, "\x01") +
           sb(105, bytes({set_control::no_flow_control})) + sb(105, bytes({set_control::dtr_off})) +
           sb(105, bytes({set_control::rts_off}));
}

// A client whose offer the server has taken: COM-port control and binary
// transmission both ways.
Rfc2217Client agreed_client()
{
    Rfc2217Client client;
    client.start();
    client.receive(bytes({IAC, DO, COM, IAC, DO, BINARY, IAC, WILL, BINARY}));
    // Throws away the settings sent on agreement, so that a test starts with an empty reply.
    client.take_reply();
    return client;
}

} // namespace

class TestRfc2217Client : public QObject {
    Q_OBJECT
private slots:
    void offers_options_then_sends_settings_once_agreed()
    {
        Rfc2217Client client;
        // COM-port control is offered for the client's side only; binary and SGA are negotiated
        // separately for each direction, hence both WILL and DO.
        QCOMPARE(client.start(),
                 bytes({IAC, WILL, COM, IAC, WILL, BINARY, IAC, DO, BINARY, IAC, WILL, SGA, IAC, DO, SGA}));
        QVERIFY(!client.com_port_agreed());
        // Agreement to what was asked needs no answer; the settings follow
        // the agreement to COM-port control, and only once.
        client.receive(bytes({IAC, DO, BINARY, IAC, WILL, BINARY}));
        QCOMPARE(client.take_reply(), QByteArray());
        client.receive(bytes({IAC, DO, COM}));
        QVERIFY(client.com_port_agreed());
        // Compared as one string, so the order of the seven settings is checked along with their
        // values.
        QCOMPARE(client.take_reply(), sb(1, baud19200) + sb(2, "\x08") + sb(3, "\x01") + sb(4, "\x01") +
                                          sb(5, bytes({set_control::no_flow_control})) +
                                          sb(5, bytes({set_control::dtr_off})) + sb(5, bytes({set_control::rts_off})));
        client.receive(bytes({IAC, DO, COM}));
        QCOMPARE(client.take_reply(), QByteArray());
        QCOMPARE(client.take_data(), QByteArray());
    }

    void answers_the_servers_own_requests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("DO ECHO refused") << bytes({IAC, DO, ECHO}) << bytes({IAC, WONT, ECHO});
        QTest::newRow("WILL ECHO refused") << bytes({IAC, WILL, ECHO}) << bytes({IAC, DONT, ECHO});
        QTest::newRow("WONT of an unknown option ignored") << bytes({IAC, WONT, ECHO}) << QByteArray();
        QTest::newRow("DONT of an unknown option ignored") << bytes({IAC, DONT, ECHO}) << QByteArray();
        // WILL completes the client's own DO and needs no reply; WONT then takes the agreement
        // back and is confirmed with DONT. One reply comes out of the two requests.
        QTest::newRow("binary withdrawn after agreement")
            << bytes({IAC, WILL, BINARY, IAC, WONT, BINARY}) << bytes({IAC, DONT, BINARY});
        // The first DO answers the client's WILL, the second changes nothing. Telnet answers only
        // changes of state, or two sides could go on confirming each other for ever.
        QTest::newRow("SGA asked twice needs one agreement")
            << bytes({IAC, DO, SGA, IAC, DO, SGA}) << QByteArray();
        // These commands are two bytes long, with no option byte after them.
        QTest::newRow("NOP and GA mean nothing") << bytes({IAC, '\xF1', IAC, '\xF9'}) << QByteArray();
    }
    void answers_the_servers_own_requests()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        Rfc2217Client client;
        // With its offers made, the client takes a matching DO or WILL as agreement. Without this
        // call the same bytes are new requests that need an answer, as in the next test.
        client.start();
        client.receive(request);
        QCOMPARE(client.take_reply(), reply);
        QCOMPARE(client.take_data(), QByteArray());
    }

    void server_offering_on_its_own_is_answered()
    {
        // A server that speaks first, before our offer has reached it.
        Rfc2217Client client;
        client.receive(bytes({IAC, WILL, BINARY, IAC, DO, BINARY, IAC, DO, COM}));
        const QByteArray reply = client.take_reply();
        // Only the beginning is compared, since the settings follow the last agreement in the same
        // reply.
        QVERIFY(reply.startsWith(bytes({IAC, DO, BINARY, IAC, WILL, BINARY, IAC, WILL, COM})));
        QVERIFY(reply.contains(sb(1, baud19200)));
    }

    void answers_to_the_settings_data()
    {
        QTest::addColumn<QByteArray>("answers");
        QTest::addColumn<bool>("line_answered");
        QTest::addColumn<bool>("all_answered");
        QTest::addColumn<int>("refused"); // the setting refused, -1 for none
        QTest::addColumn<uint>("refused_value");
        QTest::addColumn<QStringList>("unanswered");
        QTest::addColumn<int>("notes");

        const QStringList none;
        QTest::newRow("everything as asked") << all_answers() << true << true << -1 << 0u << none << 0;
        // Rate, data bits, parity, stop bits and flow control are enough for line_answered;
        // all_answered waits for DTR and RTS as well.
        QTest::newRow("DTR and RTS never answered (ser2net on a pty)")
            << sb(101, baud19200) + sb(102, "\x08") + sb(103, "\x01") + sb(104, "\x01") + sb(105, "\x01") << true
            << false << -1 << 0u << QStringList{"DTR", "RTS"} << 0;
        QTest::newRow("nothing answered")
            << QByteArray() << false << false << -1 << 0u
            << QStringList{Rfc2217Client::setting_name(Rfc2217Client::Setting::BaudRate),
                           Rfc2217Client::setting_name(Rfc2217Client::Setting::DataSize),
                           Rfc2217Client::setting_name(Rfc2217Client::Setting::Parity),
                           Rfc2217Client::setting_name(Rfc2217Client::Setting::StopSize),
                           Rfc2217Client::setting_name(Rfc2217Client::Setting::FlowControl), "DTR", "RTS"}
            << 0;
        // A refusal stays: 9600 comes first, and the 19200 in the answers after it does not clear
        // it. Refused answers still count as answers, so both flags are true.
        QTest::newRow("another baud rate is a refusal")
            << sb(101, baud9600) + all_answers() << true << true << 0 << 9600u << none << 0;
        // The refused column holds the number of the Setting, 0 for the rate, 1 for data bits, 2
        // for parity and 3 for stop bits. One answer alone leaves both flags false.
        QTest::newRow("7 data bits is a refusal") << sb(102, "\x07") << false << false << 1 << 7u
                                                  << QStringList() << 0;
        QTest::newRow("even parity is a refusal") << sb(103, "\x03") << false << false << 2 << 3u << none << 0;
        QTest::newRow("2 stop bits is a refusal") << sb(104, "\x02") << false << false << 3 << 2u << none << 0;
        // Three values differ from those asked, which gives three notes and no refusal, and they
        // still count as answers.
        QTest::newRow("other flow control, DTR and RTS on are only noted")
            << sb(101, baud19200) + sb(102, "\x08") + sb(103, "\x01") + sb(104, "\x01") + sb(105, "\x03") +
                   sb(105, bytes({set_control::dtr_on})) + sb(105, bytes({set_control::rts_on}))
            << true << true << -1 << 0u << none << 3;
        // Command 105 also reports things the client did not ask about, so the value decides which
        // setting, if any, has been answered.
        QTest::newRow("break and inbound flow answers count for nothing")
            << sb(105, "\x05") + sb(105, "\x0E") << false << false << -1 << 0u << none << 0;
        QTest::newRow("notifications count for nothing")
            << sb(106, bytes({0x60})) + sb(107, bytes({0x30})) + sb(108, "") << false << false << -1 << 0u << none << 0;
        // A rate needs four bytes; two are neither an answer nor a refusal.
        QTest::newRow("a short baud answer counts for nothing")
            << sb(101, bytes({0, 0x4B})) << false << false << -1 << 0u << none << 0;
        // Numbers 1 and 2 belong to the client's direction. Coming from the server they are
        // ignored, even with values that would be refusals under 101 and 102.
        QTest::newRow("the client's own commands count for nothing")
            << sb(1, baud9600) + sb(2, "\x07") << false << false << -1 << 0u << none << 0;
    }
    void answers_to_the_settings()
    {
        QFETCH(QByteArray, answers);
        QFETCH(bool, line_answered);
        QFETCH(bool, all_answered);
        QFETCH(int, refused);
        QFETCH(uint, refused_value);
        QFETCH(QStringList, unanswered);
        QFETCH(int, notes);
        // The settings have already been sent by this client, so what comes in next can count as
        // answers to them.
        Rfc2217Client client = agreed_client();
        client.receive(answers);
        QCOMPARE(client.line_answered(), line_answered);
        QCOMPARE(client.all_answered(), all_answered);
        QCOMPARE(client.refusal().has_value(), refused >= 0);
        // refusal is read only where one is expected, since otherwise it is empty. The unanswered
        // list is compared only in rows that give one; an empty list there means it is not
        // compared.
        if (refused >= 0) {
            QCOMPARE(static_cast<int>(client.refusal()->setting), refused);
            QCOMPARE(client.refusal()->value, refused_value);
        } else if (!unanswered.isEmpty()) {
            QCOMPARE(client.unanswered(), unanswered);
        }
        QCOMPARE(client.notes().size(), notes);
        // None of the answers may leak into the serial data.
        QCOMPARE(client.take_data(), QByteArray());
    }

    // The line's modem lines stay inactive: of SET-CONTROL's values (RFC
    // 2217's numbers, not the client's), the client sends those that turn
    // DTR and RTS off and no flow control, never those that turn them on;
    // the server's answer of the value asked is a confirmation, any other
    // one a note.
    void set_control_values_are_the_rfcs_data()
    {
        QTest::addColumn<char>("value");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<int>("notes_when_answered");
        QTest::newRow("1 use no flow control") << set_control::no_flow_control << true << 0;
        QTest::newRow("8 set DTR on") << set_control::dtr_on << false << 1;
        QTest::newRow("9 set DTR off") << set_control::dtr_off << true << 0;
        QTest::newRow("11 set RTS on") << set_control::rts_on << false << 1;
        QTest::newRow("12 set RTS off") << set_control::rts_off << true << 0;
    }
    void set_control_values_are_the_rfcs()
    {
        QFETCH(char, value);
        QFETCH(bool, sent);
        QFETCH(int, notes_when_answered);
        Rfc2217Client client;
        client.start();
        client.receive(bytes({IAC, DO, COM}));
        // The reply holds the other settings too, so the value is searched for as a whole
        // subnegotiation with its frame and not as a single byte.
        QCOMPARE(client.take_reply().contains(sb(5, bytes({value}))), sent);
        // The server answers each value, sent or not. An 8 says DTR is on where 9 was asked, so it
        // gives a note; a 9 confirms and gives none.
        client.receive(sb(105, bytes({value})));
        QCOMPARE(client.notes().size(), notes_when_answered);
    }

    void refusing_com_port_control_refuses_the_settings()
    {
        Rfc2217Client client;
        client.start();
        client.receive(bytes({IAC, DONT, COM}));
        QVERIFY(client.com_port_refused());
        // DONT is itself the answer to the client's WILL, so nothing goes back, neither a
        // confirmation nor any settings.
        QCOMPARE(client.take_reply(), QByteArray());
        // Before anything was sent the answers do not count as given.
        QVERIFY(!client.line_answered());
    }

    void data_comes_out_whole_in_any_pieces_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("plain") << QByteArray("\x01\x02\x03") << QByteArray("\x01\x02\x03");
        // Each pair stands for one data byte, so four IAC between 1 and 2 come out as two.
        QTest::newRow("doubled IAC is one 0xFF") << bytes({1, IAC, IAC, IAC, IAC, 2}) << bytes({1, IAC, IAC, 2});
        QTest::newRow("answers among the data are taken out")
            << bytes({1, 2}) + sb(101, baud19200) + bytes({3, IAC, DO, BINARY, 4}) << bytes({1, 2, 3, 4});
        // The doubled IAC is part of the value and does not end the subnegotiation; IAC SE does,
        // and 6 is data again.
        QTest::newRow("0xFF inside a subnegotiation is doubled too")
            << bytes({5}) + sb(107, bytes({IAC, IAC})) + bytes({6}) << bytes({5, 6});
        // IAC followed by something other than SE ends the subnegotiation. DO then takes BINARY as
        // its option, and 8 comes out as data.
        QTest::newRow("a subnegotiation cut short by a command")
            << bytes({7, IAC, SB, COM, 106, IAC, DO, BINARY, 8}) << bytes({7, 8});
        QTest::newRow("CR NUL and CR LF kept in binary") << bytes({13, 0, 13, 10}) << bytes({13, 0, 13, 10});
        // With no IAC SE the 200 bytes stay part of the subnegotiation, and none of them may come
        // out as data.
        QTest::newRow("an endless subnegotiation swallows the rest")
            << bytes({9, IAC, SB, COM, 107}) + QByteArray(200, 'x') << bytes({9});
    }
    void data_comes_out_whole_in_any_pieces()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QByteArray, data);
        Rfc2217Client whole = agreed_client();
        whole.receive(stream);
        QCOMPARE(whole.take_data(), data);
        // A second client, since the first keeps the state the stream left it in.
        Rfc2217Client bytewise = agreed_client();
        // Each cut falls somewhere different, for example between IAC and its command or inside a
        // value, so the parser has to carry its state from one call to the next.
        for (const char c : stream)
            bytewise.receive(QByteArrayView(&c, 1));
        QCOMPARE(bytewise.take_data(), data);
    }

    void outside_binary_cr_nul_is_a_bare_cr()
    {
        Rfc2217Client client;
        client.start();
        // Without binary, CR NUL stands for a bare CR, so the NUL is dropped, while CR LF is kept.
        // The last CR is followed by a doubled 0xFF, which must still come out as one byte.
        client.receive(bytes({13, 0, 65, 13, 10, 13, IAC, IAC}));
        QCOMPARE(client.take_data(), bytes({13, 65, 13, 10, 13, IAC}));
        // The same rule the other way: a NUL is put in after the CR, so 13, 1 is sent as 13, 0, 1.
        QCOMPARE(client.encode(bytes({13, 1})), bytes({13, 0, 1}));
    }

    void encode_doubles_0xff()
    {
        const Rfc2217Client client = agreed_client();
        // Each 0xFF becomes two, so five bytes turn into eight. Binary has been agreed, so the 13
        // gets no NUL after it.
        QCOMPARE(client.encode(bytes({IAC, 0, 13, IAC, IAC})), bytes({IAC, IAC, 0, 13, IAC, IAC, IAC, IAC}));
        QCOMPARE(client.encode({}), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestRfc2217Client)
#include "test_rfc2217_client.moc"
