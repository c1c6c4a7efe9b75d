// The trace of the module link as text: what each frame means, in the words
// of the tool ("запрос частоты", "ответ: версия 1.01"), and one line per
// entry for logs and trace files:
//
//   hh:mm:ss.mmm <TAB> port <TAB> direction <TAB> bytes <TAB> meaning
//
// The direction is "→" for a frame sent, "←" for one received, "×" for bytes
// dropped and "·" for an event of the link; bytes are upper-case hexadecimal
// pairs separated by blanks, "-" for an event.
#pragma once

#include "link/link_trace.h"

#include <QString>

#include <cstdint>
#include <span>

class QTime;

QString hex_text(std::span<const std::uint8_t> bytes);

// What a request frame asks, e.g. "запрос чтения 00h, 16 байт".
QString request_meaning(std::span<const std::uint8_t> frame);
// What a reply says, e.g. "ответ: частота 1500".
QString reply_meaning(std::span<const std::uint8_t> reply);

// Whether entries of this kind carry bytes of the line (a frame sent or
// received, bytes dropped) rather than an event of the link.
bool trace_has_bytes(TraceKind kind);
QString trace_direction(TraceKind kind);
QString trace_meaning(const TraceEntry &entry);

// Whether the entry reports a failure, by its kind and the reply's own
// codes (never by a caption): a port that would not open, a time-out, an
// error reply of the adapter, a write the module refused, an error message
// of the link (TraceKind::ErrorMessage).
bool trace_is_error(const TraceEntry &entry);
// Whether the entry belongs to the frequency poll (its request or reply).
bool trace_is_poll(const TraceEntry &entry);

QString trace_line(const QTime &time, const QString &port, const TraceEntry &entry);
