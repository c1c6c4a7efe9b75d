/*
 * Received bytes gather in buf_ and are cut from its front. feed() asks frame_length() about the
 * bytes held, then takes out a whole frame, drops one byte, or stops to wait for more. What stays
 * in buf_ between calls is the start of a possible frame, until a later feed() settles it or
 * discard_pending() takes it away.
 */
#include "ux40-sim/frame_assembler.h"

#include "ux40-sim/protocol.h"

#include <algorithm>

namespace ux40 {

namespace {

// What a byte at a fixed position must be; any value when absent.
struct Fixed {
    std::size_t pos;
    std::uint8_t value;
};

} // namespace

long FrameAssembler::frame_length() const
{
    const std::size_t have = buf_.size();
    std::size_t length = 0;
    std::vector<Fixed> fixed;
    // Needs at least one byte in buf_; feed() calls this only while it is not empty.
    switch (buf_[0]) {
    case request::mode:
        length = 3;
        fixed = {{2, frame_mark::mode_end}};
        break;
    case request::find_module:
        length = 3;
        fixed = {{1, frame_mark::module}, {2, frame_mark::end}};
        break;
    case request::read:
        length = 5;
        fixed = {{1, frame_mark::module}, {4, frame_mark::end}};
        break;
    case request::write:
        if (have < 4) {
            length = 5; // at least; the count is not known yet
            fixed = {{1, frame_mark::module}};
        } else {
            length = 5 + std::size_t{buf_[3]};
            // After 42 80 10 02 the length is 7 and the end mark belongs at position 6.
            fixed = {{1, frame_mark::module}, {length - 1, frame_mark::end}};
        }
        break;
    default:
        return -1;
    }
    // Only bytes that have arrived are compared, so a wrong one rejects the frame before the rest
    // comes.
    const auto mismatch = [&](const Fixed &f) { return f.pos < have && buf_[f.pos] != f.value; };
    if (std::any_of(fixed.begin(), fixed.end(), mismatch))
        return -1;
    return have >= length ? static_cast<long>(length) : 0;
}

std::vector<Piece> FrameAssembler::feed(std::span<const std::uint8_t> bytes)
{
    std::vector<Piece> out;
    buf_.insert(buf_.end(), bytes.begin(), bytes.end());
    while (!buf_.empty()) {
        const long length = frame_length();
        if (length == 0)
            break;
        if (length < 0) {
            if (out.empty() || out.back().kind != Piece::Kind::dropped)
                out.push_back({Piece::Kind::dropped, {}});
            // Just one byte goes, since a frame may start at the next: 44 10 28 30 drops 44, then
            // yields 10 28 30.
            out.back().bytes.push_back(buf_.front());
            buf_.erase(buf_.begin());
            continue;
        }
        const auto end = buf_.begin() + length;
        out.push_back({Piece::Kind::frame, Bytes(buf_.begin(), end)});
        buf_.erase(buf_.begin(), end);
    }
    return out;
}

Bytes FrameAssembler::discard_pending()
{
    Bytes dropped;
    dropped.swap(buf_);
    return dropped;
}

} // namespace ux40
