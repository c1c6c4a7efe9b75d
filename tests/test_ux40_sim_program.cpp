// The ux40-sim program on a real pseudo-terminal, reached as the tool
// reaches its COM port. Limits are generous: seconds, not milliseconds.
#include "support/ux40_simulator.h"
#include "ux40-sim/bytes.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace ux40;

namespace {

constexpr int limit_ms = 10'000;

// Starts the program and returns the device it announces on its first line.
QString start(QProcess &sim, const QStringList &args)
{
    sim.setProgram(UX40_SIM_PROGRAM);
    sim.setArguments(args);
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    return start_simulator(sim);
}

// Opens the device as a serial port: raw, 19200 bit/s, 8N1.
int open_port(const QString &path)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B19200);
    ::cfsetospeed(&tio, B19200);
    ::tcsetattr(fd, TCSANOW, &tio);
    return fd;
}

struct Received {
    Bytes bytes;
    bool hung_up = false; // the line was closed on the far side
};

// Reads until `want` bytes have come, the line hangs up, or the limit passes.
Received receive(int fd, std::size_t want)
{
    Received r;
    const QDeadlineTimer deadline(limit_ms);
    while (r.bytes.size() < want && !deadline.hasExpired()) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, int(deadline.remainingTime())) <= 0)
            continue;
        std::uint8_t buf[64];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0 && !(n < 0 && errno == EINTR)) {
            r.hung_up = true;
            break;
        }
        if (n > 0)
            r.bytes.insert(r.bytes.end(), buf, buf + n);
    }
    return r;
}

bool send(int fd, const Bytes &bytes)
{
    return ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
}

} // namespace

class TestUx40SimProgram : public QObject {
    Q_OBJECT
private slots:
    void read_request_gets_its_reply()
    {
        QProcess sim;
        const QString path = start(sim, {"--rpm", "1000", "--rpm-swing", "0", "--dump-on-exit"});
        QVERIFY2(path.startsWith("/dev/"), qPrintable(path));
        const int fd = open_port(path);
        QVERIFY(fd >= 0);

        // the version, sent in two pieces
        QVERIFY(send(fd, {0x44, 0x80}));
        QVERIFY(send(fd, {0x28, 0x02, 0x00}));
        QCOMPARE(to_hex(receive(fd, 6).bytes), std::string("44 80 28 02 65 00"));
        QVERIFY(send(fd, {0x44, 0x80, 0x1D, 0x02, 0x00}));
        QCOMPARE(to_hex(receive(fd, 6).bytes), std::string("44 80 1d 02 e8 03"));
        ::close(fd);

        sim.terminate(); // SIGTERM
        QVERIFY(sim.waitForFinished(limit_ms));
        QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.exitCode(), 0);
        const QByteArray dump = sim.readAllStandardOutput();
        QVERIFY2(dump.startsWith("00: 01 7f 7f 7f 7f"), dump.constData());
        QVERIFY2(dump.contains("\n20: 02 01 01 00 00 00 00 00 65 00 "), dump.constData());
    }

    void hang_up_closes_the_line_and_ends_the_program()
    {
        QProcess sim;
        const QString path = start(sim, {"--hang-up"});
        const int fd = open_port(path);
        QVERIFY(fd >= 0);
        QVERIFY(send(fd, {0x44, 0x80, 0x28, 0x02, 0x00}));
        // Half of the reply goes out before the hang-up; whether it can still
        // be read after it is up to the system.
        const Received r = receive(fd, 7);
        ::close(fd);
        QVERIFY(r.hung_up);
        QVERIFY2(std::string("44 80 28").starts_with(to_hex(r.bytes)), to_hex(r.bytes).c_str());
        QVERIFY(sim.waitForFinished(limit_ms));
        QCOMPARE(sim.exitCode(), 3);
    }

    // --link keeps a stable name for the device while the program runs;
    // --strict-line answers only while the line is at 19200 8N1.
    void stable_name_and_strict_line()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath("ux40");
        QProcess sim;
        const QString path = start(sim, {"--link", link, "--strict-line"});
        QVERIFY2(path.startsWith("/dev/"), qPrintable(path));
        QCOMPARE(QFileInfo(link).symLinkTarget(), path);
        const int fd = open_port(link);
        QVERIFY(fd >= 0);
        termios tio{};
        QCOMPARE(::tcgetattr(fd, &tio), 0);
        ::cfsetispeed(&tio, B9600);
        ::cfsetospeed(&tio, B9600);
        QCOMPARE(::tcsetattr(fd, TCSANOW, &tio), 0);
        QVERIFY(send(fd, {0x10, 0x28, 0x30}));
        pollfd pfd{fd, POLLIN, 0};
        QCOMPARE(::poll(&pfd, 1, 500), 0); // ignored at 9600
        ::cfsetispeed(&tio, B19200);
        ::cfsetospeed(&tio, B19200);
        QCOMPARE(::tcsetattr(fd, TCSANOW, &tio), 0);
        QVERIFY(send(fd, {0x10, 0x28, 0x30}));
        QCOMPARE(to_hex(receive(fd, 3).bytes), std::string("10 28 00"));
        ::close(fd);
        sim.terminate();
        QVERIFY(sim.waitForFinished(limit_ms));
        QVERIFY(!QFileInfo(link).isSymLink() && !QFileInfo::exists(link));

        // A name that stands for something else is left alone.
        QFile taken(link);
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.close();
        QProcess refused;
        refused.setProgram(UX40_SIM_PROGRAM);
        refused.setArguments({"--link", link});
        refused.start();
        QVERIFY(refused.waitForFinished(limit_ms));
        QCOMPARE(refused.exitCode(), 1);
        QVERIFY(QFileInfo(link).isFile());
    }
};

QTEST_GUILESS_MAIN(TestUx40SimProgram)
#include "test_ux40_sim_program.moc"
