// The port on a serial device server against a scripted server of the
// test's own, on loopback: the raw connection, the RFC 2217 settings and
// every answer a server may give to them, 0xFF both ways, and each failure
// with its own kind and a message naming the address.
#include "link/ports/machine_port.h"
#include "link/ports/network_com_port.h"
#include "support/scripted_server.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace telnet_bytes;

// The rate as RFC 2217 sends it, four bytes with the highest first: 0x4B00 is 75 * 256 = 19200.
const QByteArray baud19200 = bytes({0, 0, 0x4B, 0});
// A server's agreement to the whole line format: 19200 baud, 8 data bits, no parity, one stop bit
// and no flow control. RFC 2217 numbers a server's answers 100 above the client's requests, so 101
// answers request 1.
const QByteArray line_answers =
    sb(101, baud19200) + sb(102, "\x08") + sb(103, "\x01") + sb(104, "\x01") + sb(105, "\x01");
// These share code 105 with the flow control answer above, so only the value tells which of the
// requests is being answered.
const QByteArray modem_answers = sb(105, "\x09") + sb(105, "\x0C"); // DTR off, RTS off

// A loopback port nobody listens on.
quint16 closed_port()
{
    // The port number is left at 0, so bind() picks a free port and getsockname() tells which. The
    // socket is closed without ever listening, so a connection to that port is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    (void)::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(fd);
    // The kernel gives the port in network byte order; addresses are written with the host's.
    return ntohs(address.sin_port);
}

// What the port gives to the link.
struct Taps {
    // The handlers keep a pointer to this object, so it has to stay where it was made while the
    // port can still call them.
    explicit Taps(ComPort &port)
    {
        port.OnRxChar = [this](std::int32_t) { ++rx_events; };
        port.OnFailure = [this](const QString &text, PortProblem kind) {
            failure = text;
            problem = kind;
        };
        port.OnNote = [this](const QString &text) { notes << text; };
    }
    int rx_events = 0;
    QString failure;
    // Tests wait for this to become Closed or Busy, so it starts as a kind that none of them waits
    // for.
    PortProblem problem = PortProblem::Other;
    QStringList notes;
};

// Takes what has arrived so far and stops at the first refusal. A reply may come in pieces, so
// callers add up the results of several calls.
QByteArray read_all(ComPort &port)
{
    QByteArray got;
    std::uint8_t byte = 0;
    while (port.ReadChar(byte))
        got.append(static_cast<char>(byte));
    return got;
}

// The bytes are handed over one by one and sent by the single Flush() at the end, so a frame
// should leave in one piece.
void send_frame(ComPort &port, const QByteArray &frame)
{
    for (const char c : frame)
        port.WriteChar(static_cast<std::uint8_t>(c));
    port.Flush();
}

} // namespace

// Lets both types be columns of a data table and be fetched with QFETCH.
Q_DECLARE_METATYPE(PortProblem)
Q_DECLARE_METATYPE(Script)

class TestNetworkComPort : public QObject {
    Q_OBJECT
private slots:
    void raw_frames_go_whole_and_replies_join()
    {
        // The script runs alongside the test, which keeps the port's event loop turning. What the
        // script records is compared only once server.finished() is true.
        std::atomic<int> frame_reads = 0;
        QByteArray frame_seen;
        ScriptedServer server([&](Peer &peer) {
            frame_seen = peer.read_at_least(5);
            // Counted right after the frame's five bytes are in. One read means that the frame was
            // not sent byte by byte.
            frame_reads = peer.reads();
            // A reply in two segments.
            peer.write(bytes({1, 2}));
            // The pause keeps the two writes from being joined into one segment, so the port has
            // to deliver a reply that comes in parts.
            QThread::msleep(20);
            peer.write(bytes({3, IAC}));
            // The frame's five bytes and the 0x55 written later make six.
            peer.read_at_least(6); // until the client has had its say
        });
        // MachinePort is given the address as it stands and has to recognise a network port by it.
        MachinePort port;
        Taps taps(port);
        port.Open(server.address("tcp"));
        QVERIFY(port.IsOpen());
        QCOMPARE(port.Device(), server.address("tcp"));
        // Over a raw connection 0xFF is a byte like any other: it is neither doubled here nor
        // taken for a command in the reply.
        send_frame(port, bytes({0x10, 0x20, IAC, 0x30, 0x40}));
        QByteArray got;
        // The macro evaluates its expression again on each try, and the += is meant to: every try
        // adds what has arrived since the last.
        QTRY_COMPARE_WITH_TIMEOUT((got += read_all(port)), bytes({1, 2, 3, IAC}), 5000);
        QVERIFY(taps.rx_events >= 1);
        // A byte written without Flush still goes out.
        port.WriteChar(0x55);
        QTRY_VERIFY_WITH_TIMEOUT(server.finished(), 5000);
        QCOMPARE(frame_seen, bytes({0x10, 0x20, IAC, 0x30, 0x40}));
        QCOMPARE(frame_reads.load(), 1);
        // The script has ended and the server has closed the connection, which the port reports by
        // itself with no call from the test.
        QTRY_COMPARE_WITH_TIMEOUT(taps.problem, PortProblem::Closed, 5000);
        QVERIFY(taps.failure.contains(server.address("tcp")));
        QVERIFY(!port.IsOpen());
        QCOMPARE(taps.notes, QStringList());
    }

    void rfc2217_sets_the_line_and_escapes_0xff()
    {
        QByteArray options;
        QByteArray data_seen;
        ScriptedServer server([&](Peer &peer) {
            // A read may bring more than was asked for, so the opening request is trimmed to 15
            // bytes. Of these only the first three are compared.
            options = peer.read_until([](const QByteArray &got) { return got.size() >= 15; }).left(15);
            // Agrees to COM-port control and, with option 0, to binary transmission in both
            // directions.
            peer.write(bytes({IAC, DO, COM, IAC, DO, 0, IAC, WILL, 0}));
            peer.read_settings();
            // All the answers come in a single write, so the port has to take several
            // subnegotiations apart from one chunk.
            peer.write(line_answers + modem_answers);
            // The five bytes of the frame contain two of 0xFF, each sent doubled: 5 + 2 = 7.
            data_seen = peer.read_at_least(7);
            // Data on both sides of a modem state notice (107). The doubled bytes become one 0xFF
            // each and the notice yields no data, so the reader gets 0xFF, 7, 0xFF.
            peer.write(bytes({IAC, IAC, 7}) + sb(107, bytes({0x30})) + bytes({IAC, IAC}));
            peer.read_at_least(8);
        });
        NetworkComPort port;
        Taps taps(port);
        QElapsedTimer clock;
        clock.start();
        // Open() returns only when the line is set, so the answers have been dealt with before the
        // time is checked.
        port.Open(server.address("rfc2217"));
        // Everything answered: no waiting out the time-out.
        QVERIFY(clock.elapsed() < NetworkComPort::settings_timeout_ms);
        QCOMPARE(taps.notes, QStringList());
        send_frame(port, bytes({1, IAC, 2, 3, IAC}));
        QByteArray got;
        QTRY_COMPARE_WITH_TIMEOUT((got += read_all(port)), bytes({IAC, 7, IAC}), 5000);
        // The eighth byte, which lets the script finish; it goes out without a Flush().
        port.WriteChar(9);
        QTRY_VERIFY_WITH_TIMEOUT(server.finished(), 5000);
        QCOMPARE(options.left(3), bytes({IAC, WILL, COM}));
        QCOMPARE(data_seen, bytes({1, IAC, IAC, 2, 3, IAC, IAC}));
        port.Close();
    }

    void rfc2217_goes_on_without_modem_line_answers()
    {
        ScriptedServer server([](Peer &peer) {
            peer.read_at_least(15);
            peer.write(bytes({IAC, DO, COM}));
            peer.read_settings();
            // The port has to accept this: the line's format is confirmed, and only the states of
            // DTR and RTS stay unknown.
            peer.write(line_answers); // ser2net on a pseudo-terminal says nothing of DTR and RTS
            peer.read_at_least(1);
        });
        NetworkComPort port;
        Taps taps(port);
        QElapsedTimer clock;
        clock.start();
        port.Open(server.address("rfc2217"));
        QVERIFY(port.IsOpen());
        // Open waits for the line's settings only, not for DTR and RTS; those
        // are noted once their time is up.
        QVERIFY(clock.elapsed() < NetworkComPort::settings_timeout_ms);
        QCOMPARE(taps.notes, QStringList());
        // The note comes from the event loop after Open() has returned. It is one note naming both
        // signals, not one for each.
        QTRY_COMPARE_WITH_TIMEOUT(taps.notes.size(), 1, 5000);
        QVERIFY(taps.notes[0].contains(server.address("rfc2217")));
        QVERIFY(taps.notes[0].contains("DTR, RTS"));
        port.Close();
    }

    void failures_data()
    {
        // The script plays the server, and "says" is a piece of text that the error's message must
        // contain besides the address.
        QTest::addColumn<Script>("script");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<PortProblem>("problem");
        QTest::addColumn<QString>("says");

        QTest::newRow("baud rate refused")
            << Script([](Peer &peer) {
                   peer.read_at_least(15);
                   peer.write(bytes({IAC, DO, COM}));
                   peer.read_settings();
                   // The server answers with 9600 (0x2580 = 37 * 256 + 128) where 19200 was asked
                   // for. The baud answer takes 10 bytes, 4 of header, 4 of rate and 2 of ending,
                   // so mid(10) keeps the other answers.
                   peer.write(sb(101, bytes({0, 0, 0x25, '\x80'})) + line_answers.mid(10));
                   peer.read_at_least(1);
               })
            << "rfc2217" << PortProblem::SettingsRefused << "9600";
        QTest::newRow("parity refused")
            << Script([](Peer &peer) {
                   peer.read_at_least(15);
                   peer.write(bytes({IAC, DO, COM}));
                   peer.read_settings();
                   // Parity 2 is odd, where none (1) was asked for. No other answer is sent, so
                   // one contrary answer has to be enough to end Open().
                   peer.write(sb(103, "\x02"));
                   peer.read_at_least(1);
               })
            << "rfc2217" << PortProblem::SettingsRefused << "чётности";
        QTest::newRow("no COM-port control")
            << Script([](Peer &peer) {
                   peer.read_at_least(15);
                   // A plain refusal of the option is told apart from silence: the kind is
                   // SettingsRefused, not NotRfc2217.
                   peer.write(bytes({IAC, DONT, COM}));
                   peer.read_at_least(1);
               })
            << "rfc2217" << PortProblem::SettingsRefused << "RFC 2217";
        // The script ends as soon as it has the opening request, and the connection closes with no
        // answer given.
        QTest::newRow("closed while setting the line")
            << Script([](Peer &peer) { peer.read_at_least(15); }) << "rfc2217"
            << PortProblem::Closed << "закрыл";
        // A server that does not speak RFC 2217 within its second is told
        // apart from a module that does not answer.
        QTest::newRow("silent listener")
            << Script([](Peer &peer) { peer.read_at_least(1000); }) << "rfc2217" << PortProblem::NotRfc2217
            << "RFC 2217";
        QTest::newRow("raw port: the line's bytes, no Telnet")
            << Script([](Peer &peer) {
                   peer.read_at_least(15);
                   // Neither byte is 0xFF, so nothing here can be a Telnet command: it is data
                   // from the line of a raw port.
                   peer.write(bytes({'\xC4', 0x00}));
                   peer.read_at_least(1000);
               })
            << "rfc2217" << PortProblem::NotRfc2217 << "RFC 2217";
        QTest::newRow("Telnet without COM-port control")
            << Script([](Peer &peer) {
                   peer.read_at_least(15);
                   // The server speaks Telnet but says nothing about the COM-port option, so the
                   // message names that option.
                   peer.write(bytes({IAC, DO, 0, IAC, WILL, 0}));
                   peer.read_at_least(1000);
               })
            << "rfc2217" << PortProblem::NotRfc2217 << "COM-PORT-OPTION";
        QTest::newRow("COM-port control taken, the line's format never confirmed")
            << Script([](Peer &peer) {
                   peer.read_at_least(15);
                   peer.write(bytes({IAC, DO, COM}));
                   peer.read_settings();
                   // The rate is confirmed and the format is not. Since the option was accepted
                   // this is a time-out, and the message lists just what is still unconfirmed.
                   peer.write(sb(101, baud19200));
                   peer.read_at_least(1000);
               })
            << "rfc2217" << PortProblem::TimedOut << "8 бит данных, без чётности, 1 стоповый бит";
        // ser2net puts a second client of a line out with a few words.
        QTest::newRow("line in use by another client")
            << Script([](Peer &peer) { peer.write("Port already in use\r\n"); }) << "rfc2217"
            << PortProblem::Busy << "«Port already in use»";
    }
    void failures()
    {
        QFETCH(Script, script);
        QFETCH(QString, scheme);
        QFETCH(PortProblem, problem);
        QFETCH(QString, says);
        ScriptedServer server(script);
        NetworkComPort port;
        Taps taps(port);
        try {
            port.Open(server.address(qPrintable(scheme)));
            // QFAIL records the failure and returns from the test; it throws nothing, so the catch
            // below does not see it.
            QFAIL("opened");
        } catch (const ComPortError &error) {
            QCOMPARE(error.problem(), problem);
            const QString text = QString::fromStdString(error.what());
            QVERIFY2(text.contains(server.address(qPrintable(scheme))), qPrintable(text));
            QVERIFY2(text.contains(says), qPrintable(text));
        }
        QVERIFY(!port.IsOpen());
        // A failure while opening reaches the caller as the exception alone. Calling OnFailure too
        // would report it twice.
        QCOMPARE(taps.failure, QString());
    }

    void refused_connection_and_unknown_host_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<PortProblem>("problem");
        // The port number is taken while the table is being filled, and its socket is closed again
        // before the row runs.
        QTest::newRow("nobody listens") << QStringLiteral("tcp://127.0.0.1:%1").arg(closed_port())
                                        << PortProblem::Refused;
        QTest::newRow("nobody listens, RFC 2217") << QStringLiteral("rfc2217://127.0.0.1:%1").arg(closed_port())
                                                  << PortProblem::Refused;
        // The .invalid domain is reserved and has no hosts, so the lookup fails on any network.
        QTest::newRow("no such host") << QStringLiteral("tcp://no-such-host.invalid:4001")
                                      << PortProblem::HostNotFound;
    }
    void refused_connection_and_unknown_host()
    {
        QFETCH(QString, address);
        QFETCH(PortProblem, problem);
        MachinePort port;
        try {
            port.Open(address);
            QFAIL("opened");
        } catch (const ComPortError &error) {
            QCOMPARE(error.problem(), problem);
            // The message has to repeat the address as the user wrote it, scheme included.
            QVERIFY2(QString::fromStdString(error.what()).contains(address), error.what());
        }
        QVERIFY(!port.IsOpen());
    }

    // A server whose queue of connections is full drops new ones without a
    // word: no answer in time.
    void no_answer_in_time()
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        // With a backlog of 0 the queue has almost no room, so a few connections are enough to
        // fill it.
        QCOMPARE(::listen(listener, 0), 0);
        socklen_t length = sizeof address;
        QCOMPARE(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
        // Connections nobody accepts fill the queue.
        std::vector<int> waiting;
        // These sockets do not block: once the queue is full a connect() gets no answer, and a
        // blocking one would hold up the test.
        for (int i = 0; i < 4; ++i) {
            waiting.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
            (void)::connect(waiting.back(), reinterpret_cast<sockaddr *>(&address), sizeof address);
        }
        // Gives the kernel time to finish the connections it still accepts, so that the port's own
        // attempt meets a full queue.
        QTest::qWait(200);
        const QString name = QStringLiteral("tcp://127.0.0.1:%1").arg(ntohs(address.sin_port));
        NetworkComPort port;
        try {
            port.Open(name);
            QFAIL("opened");
        } catch (const ComPortError &error) {
            // The server exists but keeps silent, so the kind has to be TimedOut and not Refused.
            QCOMPARE(error.problem(), PortProblem::TimedOut);
            QCOMPARE(QString::fromStdString(error.what()), name + QStringLiteral(": сервер не ответил вовремя"));
        }
        for (const int fd : waiting)
            ::close(fd);
        ::close(listener);
    }

    // The same words over a raw connection come once it is open.
    void raw_line_in_use_by_another_client()
    {
        ScriptedServer server([](Peer &peer) { peer.write("Port already in use\r\n"); });
        NetworkComPort port;
        Taps taps(port);
        // A raw connection has no negotiation, so Open() succeeds before the server's words
        // arrive. The port then has to recognise them in the data and report Busy where a bare
        // closing would be Closed.
        port.Open(server.address("tcp"));
        QTRY_COMPARE_WITH_TIMEOUT(taps.problem, PortProblem::Busy, 5000);
        QCOMPARE(taps.failure, QStringLiteral("%1: линия занята другим клиентом сервера (сервер ответил «Port "
                                              "already in use» и закрыл соединение)")
                                   .arg(server.address("tcp")));
        QVERIFY(!port.IsOpen());
    }

    void closed_after_opening_is_reported_once_and_never_after_close()
    {
        // The script ends after one byte, so the server closes when the test sends "x" and not
        // before.
        ScriptedServer server([](Peer &peer) { peer.read_at_least(1); });
        NetworkComPort port;
        Taps taps(port);
        port.Open(server.address("tcp"));
        send_frame(port, "x");
        QTRY_COMPARE_WITH_TIMEOUT(taps.problem, PortProblem::Closed, 5000);
        QCOMPARE(taps.failure, QStringLiteral("%1: сервер закрыл соединение").arg(server.address("tcp")));
        // Writing on the closed port does nothing and says nothing.
        taps.failure.clear();
        // The text was cleared just before, so a second report would show up in it; the wait gives
        // a late one time to arrive.
        send_frame(port, "y");
        QTest::qWait(50);
        QCOMPARE(taps.failure, QString());

        // Closed by us first: the server's closing is not heard.
        ScriptedServer second([](Peer &peer) { peer.read_at_least(1); });
        // The same port is opened again with the same handlers. The kind still holds Closed from
        // the first part, so from here on only the text is checked.
        port.Open(second.address("tcp"));
        send_frame(port, "x");
        // The "x" makes the server close as well, at about the same moment. Once Close() has been
        // called, that must not reach OnFailure.
        port.Close();
        QTest::qWait(100);
        QCOMPARE(taps.failure, QString());
    }
};

// The port needs an event loop but no window, so a core application is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestNetworkComPort)
#include "test_network_com_port.moc"
