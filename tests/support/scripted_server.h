// A TCP server of the test's own on a free loopback port, playing a script
// with its first client on a thread of its own (a port under test blocks
// its own thread while it connects and sets the line).
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace telnet_bytes {
constexpr char IAC = '\xFF';
constexpr char SB = '\xFA';
constexpr char SE = '\xF0';
constexpr char DO = '\xFD';
constexpr char DONT = '\xFE';
constexpr char WILL = '\xFB';
constexpr char COM = 44;

inline QByteArray bytes(std::initializer_list<char> list)
{
    return QByteArray(list.begin(), static_cast<qsizetype>(list.size()));
}

// A COM-PORT-OPTION subnegotiation.
inline QByteArray sb(char command, const QByteArray &value)
{
    return bytes({IAC, SB, COM, command}) + value + bytes({IAC, SE});
}
} // namespace telnet_bytes

class Peer;
using Script = std::function<void(Peer &)>;

// One connection of the scripted server, seen from the server.
class Peer {
public:
    explicit Peer(int fd) : fd_(fd) {}

    // Reads until `done` holds for what was read so far, or 5 s pass.
    QByteArray read_until(const std::function<bool(const QByteArray &)> &done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done(got_) && clock.elapsed() < 5000) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char buffer[512];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got_.append(buffer, n);
            ++reads_;
        }
        return got_;
    }
    QByteArray read_at_least(qsizetype n)
    {
        return read_until([n](const QByteArray &got) { return got.size() >= n; });
    }
    // Reads the client's options and settings (the settings end with the
    // RTS setting).
    void read_settings()
    {
        using namespace telnet_bytes;
        read_until([](const QByteArray &got) { return got.contains(bytes({IAC, SB, COM, 5, 12, IAC, SE})); });
        got_.clear();
    }
    void write(const QByteArray &data) const { (void)::write(fd_, data.constData(), static_cast<size_t>(data.size())); }
    void clear() { got_.clear(), reads_ = 0; }
    int reads() const { return reads_; }

private:
    int fd_;
    QByteArray got_;
    int reads_ = 0;
};

// A server on a free loopback port that plays `script` with the first
// client, then closes the connection.
class ScriptedServer {
public:
    explicit ScriptedServer(Script script) : script_(std::move(script))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        (void)::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address);
        (void)::listen(listener_, 4);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0)
                return;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0)
                return;
            Peer peer(fd);
            script_(peer);
            ::close(fd);
            finished_ = true;
        });
    }
    ~ScriptedServer()
    {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    QString address(const char *scheme) const { return QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(port_); }
    bool finished() const { return finished_; }

private:
    Script script_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> finished_ = false;
    std::thread thread_;
};

