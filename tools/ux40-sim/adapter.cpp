/*
 * Turns one request frame into the bursts of its reply. handle() drops incomplete frames, counts
 * the request, and lets the faults that suppress or echo it return early; otherwise answer() works
 * on the module and the remaining faults reshape the bytes. Triggers compare against the counters,
 * so these are raised before any fault is consulted.
 */
#include "ux40-sim/adapter.h"

#include "ux40-sim/protocol.h"

#include <algorithm>

namespace ux40 {

Bytes Reply::bytes() const
{
    Bytes all;
    for (const Burst &b : bursts)
        all.insert(all.end(), b.bytes.begin(), b.bytes.end());
    return all;
}

// Only a reference to the module is kept, so it must outlive the adapter.
Adapter::Adapter(Module &module, Faults faults) : module_(module), faults_(std::move(faults)) {}

namespace {

// Whether frame holds all bytes that its kind needs (FrameAssembler's frames
// always do).
bool whole(const Bytes &frame)
{
    if (frame.empty())
        return false;
    switch (frame[0]) {
    case request::mode:
    case request::find_module:
        return frame.size() >= 3;
    case request::read:
        return frame.size() >= 5;
    case request::write:
        // The first test guards the read of frame[3]. A count of 2 needs 7 bytes: four of header,
        // two of data and one more, which answer_write leaves out.
        return frame.size() >= 4 && frame.size() >= 5u + frame[3];
    default:
        return false;
    }
}

} // namespace

Reply Adapter::handle(const Bytes &frame)
{
    // Incomplete frames leave before the counting, so they do not shift which request a fault
    // strikes.
    if (!whole(frame))
        return {};
    ++requests_;
    switch (frame[0]) {
    case request::mode:
        ++mode_requests_;
        break;
    case request::find_module:
        ++find_requests_;
        break;
    case request::read:
        ++reads_;
        break;
    case request::write:
        ++writes_;
        break;
    }
    const bool wrong_candidate = frame.size() >= faults_.wrong_for.size()
                                 && std::equal(faults_.wrong_for.begin(), faults_.wrong_for.end(), frame.begin());
    if (wrong_candidate)
        ++wrong_candidates_;
    // This and the echo return before answer(), so a write they strike is counted but never
    // reaches the module.
    if (faults_.no_answer.strikes(requests_))
        return {};
    if (faults_.echo.strikes(requests_))
        return {{{Micros{0}, frame}}, false};

    Bytes bytes = answer(frame);
    if (wrong_candidate && faults_.wrong_reply.strikes(wrong_candidates_))
        bytes = faults_.wrong_bytes;
    Reply reply;
    if (frame[0] == request::read && faults_.hang_up.strikes(reads_)) {
        // A 12-byte reply keeps 6 bytes. The single byte of an error reply becomes none, and the
        // line is still closed.
        bytes.resize(bytes.size() / 2);
        reply.hang_up = true;
    }
    // Stray bytes go in after the halving, so they are never cut off, but before the split, so
    // they shift its middle.
    if (faults_.stray.strikes(requests_))
        bytes.insert(bytes.begin(), faults_.stray_bytes.begin(), faults_.stray_bytes.end());
    // 13 bytes go out as 6 and 7; a single byte cannot be split and is sent whole.
    if (faults_.split.strikes(requests_) && bytes.size() >= 2) {
        const auto middle = bytes.begin() + static_cast<long>(bytes.size() / 2);
        reply.bursts.push_back({Micros{0}, Bytes(bytes.begin(), middle)});
        reply.bursts.push_back({faults_.split_gap, Bytes(middle, bytes.end())});
    } else if (!bytes.empty()) {
        reply.bursts.push_back({Micros{0}, std::move(bytes)});
    }
    return reply;
}

Bytes Adapter::answer(const Bytes &frame)
{
    switch (frame[0]) {
    case request::mode:
        return answer_mode(frame);
    case request::find_module:
        return answer_find_module();
    case request::read:
        return answer_read(frame);
    case request::write:
        return answer_write(frame);
    default:
        return {}; // whole() lets no other frame through
    }
}

Bytes Adapter::answer_mode(const Bytes &frame) const
{
    const std::uint8_t m = frame[1];
    if (faults_.mode_unsupported.strikes(mode_requests_) || (m != mode::first && m != mode::second))
        return {error_reply::mode_not_supported};
    return {request::mode, m, 0x00};
}

Bytes Adapter::answer_find_module() const
{
    if (faults_.module_not_found.strikes(find_requests_))
        return {error_reply::module_not_found};
    return {request::find_module, frame_mark::module, 0x00};
}

Bytes Adapter::answer_read(const Bytes &frame)
{
    const std::uint8_t address = frame[2];
    const std::uint8_t count = frame[3];
    // No value means that the range runs past the module's memory.
    const std::optional<Bytes> data = module_.read(address, count);
    if (faults_.read_error.strikes(reads_) || !data)
        return {error_reply::read_failed};
    Bytes reply{request::read, frame_mark::module, address, count};
    reply.insert(reply.end(), data->begin(), data->end());
    return reply;
}

Bytes Adapter::answer_write(const Bytes &frame)
{
    const std::uint8_t address = frame[2];
    Bytes data(frame.begin() + 4, frame.begin() + 4 + frame[3]);
    // 0x39 is stored as 0xC6. The data is a copy, so the frame keeps its bytes.
    if (faults_.corrupt_write.strikes(writes_) && !data.empty())
        data[0] = static_cast<std::uint8_t>(~data[0]);
    // The fault must be tested first: the short circuit then skips module_.write and nothing is
    // stored.
    if (faults_.write_error.strikes(writes_) || !module_.write(address, data))
        return {error_reply::write_failed};
    return {request::write, frame_mark::module, 0x00};
}

} // namespace ux40
