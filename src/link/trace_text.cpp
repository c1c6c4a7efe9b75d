/*
 * Renders entries of the link trace as text. trace_line builds one tab-separated line and takes
 * its last field from trace_meaning, which picks a caption by the entry's kind and hands sent and
 * received bytes to request_meaning and reply_meaning. Those rely on the classifiers of
 * ux40_replies.h and check the length before they read a byte by its index, so a truncated frame
 * still gets a caption. Captions pass through the translator under the context "trace", while the
 * error and poll tests look at kinds and bytes alone. No state is kept between calls.
 */
#include "link/trace_text.h"

#include "link/ux40_replies.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTime>

namespace {

QString hex_byte(std::uint8_t byte)
{
    // Padded to two digits, so 0x0A gives "0A"; arg() writes hexadecimal letters in lower case,
    // hence toUpper().
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

// "28h"
QString address_text(std::uint8_t byte)
{
    return hex_byte(byte) + QLatin1Char('h');
}

QString read_reply_meaning(std::span<const std::uint8_t> reply)
{
    // The address is byte 2, so nothing more can be said about a shorter reply.
    if (reply.size() < 3)
        return QCoreApplication::translate("trace", "ответ на чтение, неполный");
    const std::uint8_t address = read_address(reply);
    // Counts the data bytes that arrived, not the count stated in byte 3. A reply of 3 or 4 bytes
    // gives 0; without the test the unsigned subtraction would wrap round for 3.
    const std::size_t data = reply.size() > reply::read_data ? reply.size() - reply::read_data : 0;
    // reply_word reads bytes 4 and 5, so both must be there; a version reply with less data falls
    // through to the general caption at the end.
    if (address == address::version && data >= 2) {
        // The word holds the version times one hundred: data 65 00 is 101, shown as "1.01" with
        // the part after the point padded to two digits.
        const std::uint32_t version = reply_word(reply);
        return QCoreApplication::translate("trace", "ответ: версия %1.%2")
            .arg(version / 100)
            .arg(version % 100, 2, 10, QLatin1Char('0'));
    }
    if (address == address::freq && data >= 2)
        return QCoreApplication::translate("trace", "ответ: частота %1").arg(reply_word(reply));
    return QCoreApplication::translate("trace", "ответ: данные %1, %2 байт").arg(address_text(address)).arg(data);
}

QString error_reply_meaning(std::span<const std::uint8_t> reply)
{
    const std::uint8_t error = error_code(reply);
    if (error == reply::error_mode)
        return QCoreApplication::translate("trace", "ошибка: режим работы не поддерживается");
    if (error == reply::error_module)
        return QCoreApplication::translate("trace", "ошибка: модуль ЖР57 не обнаружен");
    // Shows the whole first byte, error bit included, so the code 05 appears as "85h".
    return QCoreApplication::translate("trace", "ошибка адаптера %1").arg(address_text(reply[0]));
}

} // namespace

QString hex_text(std::span<const std::uint8_t> bytes)
{
    QStringList pairs;
    pairs.reserve(static_cast<qsizetype>(bytes.size()));
    for (const std::uint8_t byte : bytes)
        pairs << hex_byte(byte);
    return pairs.join(QLatin1Char(' '));
}

QString request_meaning(std::span<const std::uint8_t> frame)
{
    // Exact frames are tested before the general kinds: req_freq would otherwise be captioned as a
    // plain read of 1Dh, 2 bytes, and req_reset as a write to E2h.
    if (is_frame(frame, req_freq))
        return QCoreApplication::translate("trace", "запрос частоты");
    if (is_frame(frame, req_version))
        return QCoreApplication::translate("trace", "запрос версии");
    if (is_frame(frame, req_find_module))
        return QCoreApplication::translate("trace", "поиск модуля");
    if (is_frame(frame, req_reset))
        return QCoreApplication::translate("trace", "сброс модуля");
    if (is_frame(frame, req_save))
        return QCoreApplication::translate("trace", "сохранение настроек в энергонезависимой памяти");
    const RequestKind kind = request_kind(frame);
    if (frame.size() == 3 && kind == RequestKind::Mode)
        return QCoreApplication::translate("trace", "запрос режима %1").arg(address_text(frame[1]));
    if (frame.size() == 5 && kind == RequestKind::Read)
        return QCoreApplication::translate("trace", "запрос чтения %1, %2 байт")
            .arg(address_text(frame[2]))
            .arg(frame[3]);
    // The number shown is the count in byte 3, not the length of the frame: the image write has
    // 28h there and is shown as 40 bytes.
    if (frame.size() >= 5 && kind == RequestKind::Write)
        return QCoreApplication::translate("trace", "запись %1, %2 байт").arg(address_text(frame[2])).arg(frame[3]);
    return QCoreApplication::translate("trace", "неизвестный запрос");
}

QString reply_meaning(std::span<const std::uint8_t> reply)
{
    switch (reply_kind(reply)) {
    case ReplyKind::Empty:
        return QCoreApplication::translate("trace", "пустой ответ");
    case ReplyKind::Error:
        return error_reply_meaning(reply);
    case ReplyKind::Mode:
        return reply.size() >= 2 ? QCoreApplication::translate("trace", "ответ: режим %1").arg(address_text(reply[1]))
                                 : QCoreApplication::translate("trace", "ответ: режим, неполный");
    case ReplyKind::ModuleFound:
        return QCoreApplication::translate("trace", "ответ: модуль найден");
    case ReplyKind::Write:
        // The status is byte 2; without it neither success nor refusal can be told.
        if (reply.size() < 3)
            return QCoreApplication::translate("trace", "ответ на запись, неполный");
        return write_status(reply) == 0x00 ? QCoreApplication::translate("trace", "ответ: запись выполнена")
                                           : QCoreApplication::translate("trace", "ответ: запись не выполнена (%1)")
                                                 .arg(address_text(write_status(reply)));
    case ReplyKind::Read:
        return read_reply_meaning(reply);
    case ReplyKind::Unknown:
        break;
    }
    return QCoreApplication::translate("trace", "неизвестный ответ");
}

bool trace_has_bytes(TraceKind kind)
{
    // These are the same three kinds that have a sign of their own in trace_direction; a new kind
    // that carries bytes has to be added in both places.
    return kind == TraceKind::Sent || kind == TraceKind::Received || kind == TraceKind::Dropped;
}

QString trace_direction(TraceKind kind)
{
    switch (kind) {
    case TraceKind::Sent:
        return QStringLiteral("→");
    case TraceKind::Received:
        return QStringLiteral("←");
    case TraceKind::Dropped:
        return QStringLiteral("×");
    default:
        return QStringLiteral("·");
    }
}

QString trace_meaning(const TraceEntry &entry)
{
    switch (entry.kind) {
    case TraceKind::Sent:
        return request_meaning(entry.bytes);
    case TraceKind::Received:
        return reply_meaning(entry.bytes);
    case TraceKind::Dropped:
        return QCoreApplication::translate("trace", "байты вне обмена, отброшены");
    case TraceKind::PortOpened:
        return QCoreApplication::translate("trace", "порт открыт: %1").arg(entry.text);
    case TraceKind::PortError:
        return QCoreApplication::translate("trace", "порт не открыт: %1").arg(entry.text);
    case TraceKind::PortClosed:
        return QCoreApplication::translate("trace", "порт закрыт");
    case TraceKind::Connected:
        return QCoreApplication::translate("trace", "соединение установлено");
    case TraceKind::Disconnected:
        return QCoreApplication::translate("trace", "соединение завершено");
    case TraceKind::TimeOut:
        // An entry without a text of its own gets the general wording for a missing answer.
        return QCoreApplication::translate("trace", "тайм-аут: %1")
            .arg(entry.text.isEmpty() ? QCoreApplication::translate("trace", "нет ответа") : entry.text);
    case TraceKind::Message:
    case TraceKind::ErrorMessage:
        return QCoreApplication::translate("trace", "сообщение: %1").arg(entry.text);
    case TraceKind::PortNote:
        return QCoreApplication::translate("trace", "порт: %1").arg(entry.text);
    }
    // Reached only by a value that no case above lists.
    return {};
}

bool trace_is_error(const TraceEntry &entry)
{
    switch (entry.kind) {
    case TraceKind::PortError:
    case TraceKind::TimeOut:
    case TraceKind::ErrorMessage:
        return true;
    case TraceKind::Received:
        // The bytes decide here: 42 80 01 is a refused write and counts as an error, 42 80 00 does
        // not.
        return reply_tells_failure(entry.bytes);
    default:
        return false;
    }
}

bool trace_is_poll(const TraceEntry &entry)
{
    if (entry.kind == TraceKind::Sent)
        return is_frame(entry.bytes, req_freq);
    // The reply is recognised by its address 1Dh, without its request. The size test must stand
    // before read_address, which reads byte 2. An error reply to a poll request has another kind
    // and so does not count as part of the poll.
    if (entry.kind == TraceKind::Received)
        return reply_kind(entry.bytes) == ReplyKind::Read && entry.bytes.size() >= 3
               && read_address(entry.bytes) == address::freq;
    return false;
}

QString trace_line(const QTime &time, const QString &port, const TraceEntry &entry)
{
    // The dash keeps the bytes column filled for events, so the meaning stays in the fifth column.
    const QString bytes = trace_has_bytes(entry.kind) ? hex_text(entry.bytes) : QStringLiteral("-");
    return QStringList{time.toString(QStringLiteral("HH:mm:ss.zzz")), port, trace_direction(entry.kind), bytes,
                       trace_meaning(entry)}
        .join(QLatin1Char('\t'));
}
