// The adapter's replies as the protocol reads them, in one place for the
// link, its trace and the exchange log: what kind each is, how many bytes a
// whole one has, whether it answers the request outstanding, and the words
// it carries. The frames themselves are in ux40_protocol.h.
//
// A reply answers a request when it is whole and is the reply of that
// request: the mode reply for the mode asked, "module found" for the look
// for the module, the read reply for the address and the count asked, a
// write reply for a write. An error reply of the adapter answers whatever
// was asked. A reply that is the request's own bytes come back is an echo
// (a line that returns what it is sent); the look for the module is the one
// request whose real reply has its bytes, so its reply is never one.
#pragma once

#include "link/ux40_protocol.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

using Frame_bytes = std::span<const std::uint8_t>;

// A reply by its first byte.
enum class ReplyKind : std::uint8_t {
    Empty,       // no byte at all
    Mode,        // 10: byte 1 the mode answered
    ModuleFound, // 40
    Write,       // 42: byte 2 the status, 00 for done
    Read,        // 44: byte 2 the address, byte 3 the count, the data from byte 4
    Error,       // bit 7 set: the adapter's error, its code in bits 0..6
    Unknown,     // any other first byte
};
ReplyKind reply_kind(Frame_bytes reply);

// A request frame by its first byte.
enum class RequestKind : std::uint8_t {
    Unknown,    // no frame, or one of no kind the adapter knows
    Mode,       // 10, mode, 30
    FindModule, // 40 80 00
    Read,       // 44 80 address count 00
    Write,      // 42 80 address count data... 00
};
RequestKind request_kind(Frame_bytes request);

// The number of bytes a whole reply has: at least 1; for a reply code the
// tool knows, what its request and its first byte require (a read reply
// 4 + the bytes asked for, a version or frequency reply 6, the other
// replies 3). Error replies need nothing more than their code. `request`
// is the outstanding request's frame (empty when unknown).
std::size_t reply_length_needed(Frame_bytes reply, Frame_bytes request);

// How a complete reply stands to the request it came after.
enum class ReplyFit : std::uint8_t {
    Answer, // whole, and it answers the request (with no request known: whole)
    Short,  // it stops short of what its request and its first byte require
    Echo,   // the request's own bytes came back
    Other,  // whole, but no answer to the request: another address, count,
            // mode or kind of reply, or bytes in front of the reply
};
ReplyFit reply_fit(Frame_bytes reply, Frame_bytes request);

// Read replies: the address read (byte 2; the reply has at least 3 bytes),
// and the 16-bit word of a version or frequency reply (bytes 4 and 5, low
// byte first; the reply has at least 6 bytes).
std::uint8_t read_address(Frame_bytes reply);
std::uint32_t reply_word(Frame_bytes reply);

// Error replies: the adapter's code, bits 0..6 of byte 0.
std::uint8_t error_code(Frame_bytes reply);

// Write replies (at least 3 bytes): the module's status, 00 for done.
std::uint8_t write_status(Frame_bytes reply);

// Whether the reply tells of a failure by itself: an error reply, or a
// whole write reply with a status other than done.
bool reply_tells_failure(Frame_bytes reply);

// Whether the frame is exactly this one of the protocol's.
template <std::size_t N>
bool is_frame(Frame_bytes bytes, const Frame<N> &frame)
{
    return bytes.size() == N && std::equal(frame.begin(), frame.end(), bytes.begin());
}
