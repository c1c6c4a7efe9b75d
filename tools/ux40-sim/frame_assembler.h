// Cuts the received byte stream into request frames.
//
// Requests carry no length field and no check sum; their length follows from
// their bytes:
//   10 <mode> 30                        mode request, 3 bytes
//   40 80 00                            look for the module, 3 bytes
//   44 80 <addr> <count> 00             read, 5 bytes
//   42 80 <addr> <count> <data...> 00   write, 5 + count bytes
// Bytes may arrive in any pieces. A byte that cannot begin a frame, or the
// first byte of a would-be frame whose fixed bytes do not match, is dropped
// and the search for a frame goes on with the byte after it.
#pragma once

#include "ux40-sim/bytes.h"

#include <cstddef>
#include <span>
#include <vector>

namespace ux40 {

// A frame begun and then left unfinished this long is given up.
inline constexpr Micros frame_timeout{100'000};

// One result of feeding bytes: a complete request frame, or bytes dropped
// because they belong to no frame. Pieces come in the order of the stream.
struct Piece {
    enum class Kind { frame, dropped };
    Kind kind;
    Bytes bytes;

    friend bool operator==(const Piece &, const Piece &) = default;
};

class FrameAssembler {
public:
    // Takes received bytes and returns what they complete.
    std::vector<Piece> feed(std::span<const std::uint8_t> bytes);

    // Bytes of a frame begun but not finished.
    std::size_t pending() const { return buf_.size(); }

    // Gives up on the frame begun (the line has been silent too long) and
    // returns its bytes, which count as dropped.
    Bytes discard_pending();

private:
    // Length of the frame at the start of buf_ once it is complete, 0 while
    // it may still become one, or -1 when buf_[0] cannot begin a frame.
    long frame_length() const;

    Bytes buf_;
};

} // namespace ux40
