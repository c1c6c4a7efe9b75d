// Connecting to a serial device server, the line settings, sending and
// receiving.
#include "link/ports/network_com_port.h"

#include "link/port_name.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <limits>
#include <optional>

#ifdef Q_OS_LINUX
#include <cerrno>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace {

PortProblem problem_of(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::HostNotFoundError:
        return PortProblem::HostNotFound;
    case QAbstractSocket::ConnectionRefusedError:
        return PortProblem::Refused;
    case QAbstractSocket::RemoteHostClosedError:
        return PortProblem::Closed;
    case QAbstractSocket::SocketTimeoutError:
        return PortProblem::TimedOut;
    default:
        return PortProblem::Other;
    }
}

// The message of a socket's failure, naming the address.
QString failure_text(const QString &address, const QString &host, const QAbstractSocket &socket)
{
    switch (problem_of(socket.error())) {
    case PortProblem::HostNotFound:
        return QCoreApplication::translate("NetworkComPort", "%1: узел «%2» не найден").arg(address, host);
    case PortProblem::Refused:
        return QCoreApplication::translate("NetworkComPort", "%1: сервер отказал в соединении").arg(address);
    case PortProblem::Closed:
        return QCoreApplication::translate("NetworkComPort", "%1: сервер закрыл соединение").arg(address);
    case PortProblem::TimedOut:
        return QCoreApplication::translate("NetworkComPort", "%1: сервер не ответил вовремя").arg(address);
    default:
        return QCoreApplication::translate("NetworkComPort", "%1: ошибка сети (%2)").arg(address, socket.errorString());
    }
}

// Acknowledges what arrives at once. A server that sends a reply in small
// segments without TCP_NODELAY (ser2net does) holds each segment back until
// the one before is acknowledged, and a delayed acknowledgement (40 ms on
// Linux) would then put a gap into the reply longer than the link's
// silence rule. Linux forgets the setting now and then, so it is made again
// after every read.
void acknowledge_at_once(const QTcpSocket &socket)
{
#ifdef Q_OS_LINUX
    const int on = 1;
    const qintptr fd = socket.socketDescriptor();
    if (fd >= 0)
        ::setsockopt(static_cast<int>(fd), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
#else
    Q_UNUSED(socket);
#endif
}

} // namespace

NetworkComPort::NetworkComPort()
{
    flush_timer_.setSingleShot(true);
    flush_timer_.setInterval(0);
    QObject::connect(&flush_timer_, &QTimer::timeout, &flush_timer_, [this] { Flush(); });
    answers_timer_.setSingleShot(true);
    QObject::connect(&answers_timer_, &QTimer::timeout, &answers_timer_, [this] { missing_note(); });
}

NetworkComPort::~NetworkComPort()
{
    Close();
}

void NetworkComPort::fail_open(const QString &why, PortProblem problem, const QString &hint)
{
    if (socket_)
        socket_->abort();
    telnet_.reset();
    throw ComPortError(why.toStdString(), problem, hint);
}

void NetworkComPort::Open(const QString &device_name)
{
    Close();
    QString error;
    const std::optional<PortName> name = resolve_port_name(device_name, &error);
    if (!name)
        throw ComPortError(error.toStdString(), PortProblem::BadName);
    if (!name->network())
        throw ComPortError(QCoreApplication::translate("NetworkComPort", "%1: это не сетевой адрес").arg(device_name).toStdString(), PortProblem::BadName);
    address_ = name->text();
    heard_.clear();
    // A socket of its own for every connection: the one before may still be
    // inside the signal that closed it.
    if (socket_)
        socket_.release()->deleteLater();
    socket_ = std::make_unique<QTcpSocket>();
    socket_->connectToHost(name->host, name->port);
    if (!socket_->waitForConnected(connect_timeout_ms))
        fail_open(failure_text(address_, name->host, *socket_), problem_of(socket_->error()));
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    acknowledge_at_once(*socket_);
    if (name->kind == PortName::Kind::Rfc2217) {
        telnet_ = std::make_unique<Rfc2217Client>();
        negotiate();
    }
    hear(socket_->readAll());
    input_.clear();
    input_at_ = 0;
    pending_.clear();
    events_ = {
        QObject::connect(socket_.get(), &QTcpSocket::readyRead, socket_.get(), [this] { received(); }),
        QObject::connect(socket_.get(), &QTcpSocket::disconnected, socket_.get(), [this] { lost(); }),
        QObject::connect(socket_.get(), &QTcpSocket::errorOccurred, socket_.get(),
                         [this](QAbstractSocket::SocketError) { lost(); }),
    };
    open_ = true;
}

// Offers the options, sends the settings once the server takes COM-port
// control, and waits for the answers. The server's data meanwhile is
// dropped. A server that has not taken COM-port control within the time
// does not speak RFC 2217 (a silent listener, a port passing raw bytes):
// the opening fails before any line data is sent. One that has taken it
// but not confirmed the line's format fails too; an unanswered flow
// control, DTR or RTS is only noted.
void NetworkComPort::negotiate()
{
    QElapsedTimer clock;
    clock.start();
    qint64 deadline = settings_timeout_ms;
    send_keeping_input(telnet_->start());
    for (;;) {
        send_keeping_input(telnet_->take_reply());
        if (telnet_->com_port_refused())
            fail_open(QCoreApplication::translate("NetworkComPort", "%1: сервер не управляет параметрами линии (RFC 2217)").arg(address_),
                      PortProblem::SettingsRefused);
        if (const std::optional<Rfc2217Client::Answer> refusal = telnet_->refusal())
            fail_open(QCoreApplication::translate("NetworkComPort", "%1: сервер не установил параметры линии 19200 бит/с, 8N1: %2 (ответ %3)")
                          .arg(address_, Rfc2217Client::setting_name(refusal->setting))
                          .arg(refusal->value),
                      PortProblem::SettingsRefused);
        if (telnet_->line_answered())
            break;
        const qint64 remaining = deadline - clock.elapsed();
        if (remaining <= 0)
            break;
        if (!socket_->waitForReadyRead(static_cast<int>(remaining))) {
            if (socket_->state() != QAbstractSocket::ConnectedState) {
                telnet_->receive(left_to_read());
                hear(telnet_->take_data());
                fail_open(closed_text(), closed_problem());
            }
            if (socket_->error() != QAbstractSocket::SocketTimeoutError)
                fail_open(failure_text(address_, {}, *socket_), problem_of(socket_->error()));
            break;
        }
        telnet_->receive(socket_->readAll());
        hear(telnet_->take_data());
    }
    const QString seconds = QString::number(settings_timeout_ms / 1000.0);
    if (!telnet_->com_port_agreed())
        fail_open(QCoreApplication::translate("NetworkComPort",
                                              "%1: сервер не ответил за %2 с на согласование RFC 2217 (управление "
                                              "линией, COM-PORT-OPTION): это не сервер RFC 2217")
                      .arg(address_, seconds),
                  PortProblem::NotRfc2217,
                  QCoreApplication::translate("NetworkComPort",
                                              "Если этот порт сервера передаёт байты как есть, без Telnet, задайте "
                                              "его адресом tcp://%1.")
                      .arg(address_.section(QStringLiteral("://"), 1)));
    if (const QStringList missing = telnet_->unanswered_format(); !missing.isEmpty())
        fail_open(QCoreApplication::translate("NetworkComPort",
                                              "%1: сервер RFC 2217 не подтвердил за %2 с параметры линии: %3")
                      .arg(address_, seconds, missing.join(QStringLiteral(", "))),
                  PortProblem::TimedOut);
    if (!telnet_->line_answered())
        missing_note();
    else
        answers_timer_.start(settings_timeout_ms); // DTR and RTS may still be answered
    for (const QString &remark : telnet_->notes())
        note(QStringLiteral("%1: %2").arg(address_, remark));
}

// Sends while the line is being set. A server that puts a client out (ser2net
// with the line in use) writes its words and closes at once, and our unread
// offer makes its closing a reset: a send that meets the reset must not
// close the socket before the words, still waiting in the system, are read.
// So the offer and the settings go straight to the descriptor, and a
// failure to send shows when the socket is read.
void NetworkComPort::send_keeping_input(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
#ifdef Q_OS_LINUX
    const qintptr fd = socket_->socketDescriptor();
    if (fd >= 0 && socket_->bytesToWrite() == 0) {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(static_cast<int>(fd), bytes.constData() + sent,
                                     static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            sent += n;
        }
        return;
    }
#endif
    socket_->write(bytes);
    socket_->flush();
}

// What is left to read of a connection that has ended.
QByteArray NetworkComPort::left_to_read() const
{
    return socket_->isOpen() ? socket_->readAll() : QByteArray();
}

// What the server sent as line data, the newest bytes: the words of a
// server that puts a client out are among them.
void NetworkComPort::hear(const QByteArray &bytes)
{
    constexpr qsizetype kept = 256;
    heard_.append(bytes);
    if (heard_.size() > kept)
        heard_.remove(0, heard_.size() - kept);
}

// A server that lets one client use a line at a time puts another one out
// with a few words before it closes (ser2net: "Port already in use").
bool NetworkComPort::in_use() const
{
    const QByteArray words = heard_.toLower();
    return words.contains("in use") || words.contains("busy");
}

PortProblem NetworkComPort::closed_problem() const
{
    return in_use() ? PortProblem::Busy : PortProblem::Closed;
}

// "сервер закрыл соединение", or for a line another client holds what the
// server said of it.
QString NetworkComPort::closed_text() const
{
    if (!in_use())
        return QCoreApplication::translate("NetworkComPort", "%1: сервер закрыл соединение").arg(address_);
    QString words;
    for (const char c : heard_)
        words += c >= ' ' && c < 127 ? QLatin1Char(c) : QLatin1Char(' ');
    return QCoreApplication::translate("NetworkComPort",
                                       "%1: линия занята другим клиентом сервера (сервер ответил «%2» и закрыл "
                                       "соединение)")
        .arg(address_, words.simplified().right(80));
}

void NetworkComPort::missing_note()
{
    if (!telnet_)
        return;
    if (const QStringList missing = telnet_->unanswered(); !missing.isEmpty())
        note(QCoreApplication::translate("NetworkComPort", "%1: сервер не подтвердил: %2").arg(address_, missing.join(QStringLiteral(", "))));
}

void NetworkComPort::note(const QString &text)
{
    if (OnNote)
        OnNote(text);
}

// Nothing reaches the link after this: the events are disconnected before
// the connection closes.
void NetworkComPort::Close()
{
    flush_timer_.stop();
    answers_timer_.stop();
    for (const QMetaObject::Connection &event : events_)
        QObject::disconnect(event);
    if (socket_)
        socket_->abort();
    telnet_.reset();
    pending_.clear();
    open_ = false;
}

void NetworkComPort::WriteChar(std::uint8_t byte)
{
    if (!open_)
        return;
    pending_.append(static_cast<char>(byte));
    if (!flush_timer_.isActive())
        flush_timer_.start();
}

void NetworkComPort::Flush()
{
    flush_timer_.stop();
    if (!open_ || pending_.isEmpty())
        return;
    const QByteArray frame = telnet_ ? telnet_->encode(pending_) : pending_;
    pending_.clear();
    socket_->write(frame);
    socket_->flush();
}

bool NetworkComPort::ReadChar(std::uint8_t &byte)
{
    if (input_at_ >= input_.size())
        return false;
    byte = static_cast<std::uint8_t>(input_[input_at_++]);
    return true;
}

void NetworkComPort::received()
{
    if (!open_)
        return;
    QByteArray bytes = socket_->readAll();
    acknowledge_at_once(*socket_);
    if (!telnet_)
        hear(bytes);
    if (telnet_) {
        const qsizetype notes_before = telnet_->notes().size();
        telnet_->receive(bytes);
        const QByteArray reply = telnet_->take_reply();
        if (!reply.isEmpty()) {
            socket_->write(reply);
            socket_->flush();
        }
        for (qsizetype i = notes_before; i < telnet_->notes().size(); ++i)
            note(QStringLiteral("%1: %2").arg(address_, telnet_->notes()[i]));
        if (telnet_->refusal() || telnet_->com_port_refused()) {
            const QString why = QCoreApplication::translate("NetworkComPort", "%1: сервер не установил параметры линии 19200 бит/с, 8N1").arg(address_);
            Close();
            if (OnFailure)
                OnFailure(why, PortProblem::SettingsRefused);
            return;
        }
        bytes = telnet_->take_data();
        hear(bytes);
    }
    if (bytes.isEmpty())
        return;
    if (input_at_ >= input_.size()) {
        input_.clear();
        input_at_ = 0;
    }
    input_.append(bytes);
    const qint64 count = std::min<qint64>(input_.size() - input_at_, std::numeric_limits<std::int32_t>::max());
    if (OnRxChar)
        OnRxChar(static_cast<std::int32_t>(count));
}

// The connection ended or failed while open: the port closes, and the link
// hears why.
void NetworkComPort::lost()
{
    if (!open_)
        return;
    const QAbstractSocket::SocketError error = socket_->error();
    const bool closed = error == QAbstractSocket::RemoteHostClosedError ||
                        socket_->state() == QAbstractSocket::UnconnectedState ||
                        error == QAbstractSocket::UnknownSocketError;
    // The server's last words, if any, before it closed.
    if (telnet_) {
        telnet_->receive(left_to_read());
        hear(telnet_->take_data());
    } else {
        hear(left_to_read());
    }
    const PortProblem problem = closed ? closed_problem() : problem_of(error);
    const QString why = closed ? closed_text() : failure_text(address_, {}, *socket_);
    Close();
    if (OnFailure)
        OnFailure(why, problem);
}
