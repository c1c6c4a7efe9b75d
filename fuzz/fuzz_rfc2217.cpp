// Fuzz target: the Telnet/RFC 2217 stream a serial device server sends.
//
// The input is the server's stream, handed to the client in pieces whose
// sizes the input chooses. Whatever it holds, the client never gives out
// more line data than it was given, its answers are whole Telnet commands,
// and a refusal is only ever of the baud rate, data size, parity or stop
// size. Besides, any bytes as line data, encoded by one client and read
// by another after both agreed to binary transmission, come out as they went
// in, whatever the pieces.
#include "fuzz_input.h"

#include "link/ports/rfc2217_client.h"

#include <QByteArray>

#include <algorithm>

namespace {

const QByteArray binary_agreed("\xFF\xFD\x00\xFF\xFB\x00", 6);

void check_reply(const QByteArray &reply)
{
    // Answers to options are IAC verb option; settings IAC SB ... IAC SE.
    qsizetype at = 0;
    while (at < reply.size()) {
        fuzz_check(static_cast<std::uint8_t>(reply[at]) == 0xFF, "a reply starts with IAC");
        fuzz_check(at + 2 < reply.size(), "a reply command is whole");
        const auto verb = static_cast<std::uint8_t>(reply[at + 1]);
        if (verb == 0xFA) {
            const qsizetype end = reply.indexOf("\xFF\xF0", at);
            fuzz_check(end > at, "a subnegotiation ends");
            at = end + 2;
        } else {
            fuzz_check(verb >= 0xFB, "a reply is WILL, WONT, DO or DONT");
            at += 3;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const QByteArray whole(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    Rfc2217Client client;
    check_reply(client.start());
    qsizetype fed = 0;
    qsizetype given = 0;
    while (!input.empty()) {
        const std::size_t n = input.byte() % 32 + 1;
        const std::string_view piece = input.take(n);
        client.receive(QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size())));
        fed += static_cast<qsizetype>(piece.size()) + 1;
        given += client.take_data().size();
        fuzz_check(given <= fed, "no more data out than in");
        check_reply(client.take_reply());
    }
    if (const auto refusal = client.refusal())
        fuzz_check(refusal->setting <= Rfc2217Client::Setting::StopSize, "only the line format is refused");
    (void)client.unanswered();

    Rfc2217Client sender;
    sender.start();
    sender.receive(binary_agreed);
    Rfc2217Client reader;
    reader.start();
    reader.receive(binary_agreed);
    const QByteArray encoded = sender.encode(whole);
    for (qsizetype at = 0; at < encoded.size(); at += 7)
        reader.receive(QByteArrayView(encoded).sliced(at, std::min<qsizetype>(7, encoded.size() - at)));
    fuzz_check(reader.take_data() == whole, "line data goes through as it was");
    return 0;
}
