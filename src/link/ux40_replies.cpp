/*
 * Classifies frames by their first byte and judges whether received bytes are the reply to a given
 * request. The parts come together in reply_fit: it looks for an echo, then compares the length
 * with reply_length_needed, and only then lets answers() compare kind, mode, address and count.
 * The small readers near the end index the span directly, so the caller must have checked the
 * length. Results depend on the arguments alone.
 */
#include "link/ux40_replies.h"

#include <algorithm>

ReplyKind reply_kind(Frame_bytes reply)
{
    if (reply.empty())
        return ReplyKind::Empty;
    // With bit 7 set the other bits are an error code, not a reply code: C0 is error 40, not
    // "module found".
    if (reply[0] & reply::error_flag)
        return ReplyKind::Error;
    switch (reply[0]) {
    case reply::mode:
        return ReplyKind::Mode;
    case reply::module_found:
        return ReplyKind::ModuleFound;
    case reply::write:
        return ReplyKind::Write;
    case reply::read:
        return ReplyKind::Read;
    default:
        return ReplyKind::Unknown;
    }
}

RequestKind request_kind(Frame_bytes request)
{
    if (request.empty())
        return RequestKind::Unknown;
    switch (request[0]) {
    case req_mode_28[0]:
        return RequestKind::Mode;
    case req_find_module[0]:
        return RequestKind::FindModule;
    case req_read_00[0]:
        return RequestKind::Read;
    case req_write_image_head[0]:
        return RequestKind::Write;
    default:
        return RequestKind::Unknown;
    }
}

std::size_t reply_length_needed(Frame_bytes reply, Frame_bytes request)
{
    switch (reply_kind(reply)) {
    case ReplyKind::Empty:
    case ReplyKind::Error:
    case ReplyKind::Unknown: // ignored whatever it holds
        // An empty reply needs one byte too, so reply_fit calls it short.
        return 1;
    case ReplyKind::Mode:
    case ReplyKind::ModuleFound:
    case ReplyKind::Write:
        return 3;
    case ReplyKind::Read:
        break;
    }
    // A read reply: its head, then as many bytes as were asked for.
    constexpr std::size_t head = reply::read_data;
    const bool asked = request.size() >= 4 && request_kind(request) == RequestKind::Read;
    // The address has not arrived yet. For the request 44 80 00 10 00 the whole reply has 4 + 16 =
    // 20 bytes; without a read request at least one data byte is expected.
    if (reply.size() < 3)
        return asked ? head + request[3] : head + 1;
    const std::uint8_t at = read_address(reply);
    if (asked && request[2] == at)
        return head + request[3];
    // The request does not settle the length, so the protocol's own read of this address does: a
    // frequency reply is whole at 4 + 2 = 6 bytes, whatever was asked.
    switch (at) {
    case address::version:
        return head + req_version[3];
    case address::freq:
        return head + req_freq[3];
    case address::chunk_00:
        return head + req_read_00[3];
    case address::chunk_10:
        return head + req_read_10[3];
    case address::chunk_20:
        return head + req_read_20[3];
    default:
        return 3; // ignored whatever it holds
    }
}

namespace {

// Whether a whole reply is the one its request gets. A request of no kind
// the adapter knows (or none at all) takes any reply by its kind alone.
bool answers(Frame_bytes reply, Frame_bytes request)
{
    const ReplyKind kind = reply_kind(reply);
    if (kind == ReplyKind::Error)
        return true;
    switch (request_kind(request)) {
    case RequestKind::Unknown:
        return true;
    case RequestKind::Mode:
        return kind == ReplyKind::Mode && request.size() >= 2 && reply[1] == request[1];
    case RequestKind::FindModule:
        return kind == ReplyKind::ModuleFound;
    case RequestKind::Read:
        // The reply's size is tested again because a read reply from an unlisted address passes as
        // whole with 3 bytes, before its count.
        return kind == ReplyKind::Read && request.size() >= 4 && reply.size() >= 4 && reply[2] == request[2]
               && reply[3] == request[3];
    case RequestKind::Write:
        return kind == ReplyKind::Write;
    }
    return false;
}

} // namespace

ReplyFit reply_fit(Frame_bytes reply, Frame_bytes request)
{
    // This test must come first: the image write begins 42 80 00, so its echo would otherwise pass
    // for a write reply with status 00. An empty reply is left out because it would equal an empty
    // request.
    if (!reply.empty() && request_kind(request) != RequestKind::FindModule
        && std::ranges::equal(reply, request))
        return ReplyFit::Echo;
    if (reply.size() < reply_length_needed(reply, request))
        return ReplyFit::Short;
    return answers(reply, request) ? ReplyFit::Answer : ReplyFit::Other;
}

std::uint8_t read_address(Frame_bytes reply)
{
    return reply[2];
}

std::uint32_t reply_word(Frame_bytes reply)
{
    // DC 05 gives 220 + 256 * 5 = 1500.
    return reply[reply::read_data] + 256u * reply[reply::read_data + 1];
}

std::uint8_t error_code(Frame_bytes reply)
{
    return reply[0] & static_cast<std::uint8_t>(~reply::error_flag);
}

std::uint8_t write_status(Frame_bytes reply)
{
    return reply[2];
}

bool reply_tells_failure(Frame_bytes reply)
{
    switch (reply_kind(reply)) {
    case ReplyKind::Error:
        return true;
    case ReplyKind::Write:
        // A write reply cut off before its status is not reported as a failure.
        return reply.size() >= 3 && write_status(reply) != 0x00;
    default:
        return false;
    }
}
