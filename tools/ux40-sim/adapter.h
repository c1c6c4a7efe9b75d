// The UX40 adapter: answers request frames on behalf of the module behind it.
#pragma once

#include "ux40-sim/bytes.h"
#include "ux40-sim/faults.h"
#include "ux40-sim/module.h"

#include <vector>

namespace ux40 {

// Bytes to send in one go, after a pause of silence.
struct Burst {
    Micros pause{0};
    Bytes bytes;

    friend bool operator==(const Burst &, const Burst &) = default;
};

// What the adapter sends in answer to one request: nothing, or one or more
// bursts; hang_up asks for the line to be closed once they are sent.
struct Reply {
    std::vector<Burst> bursts;
    bool hang_up = false;

    // All bytes of the reply, bursts joined.
    Bytes bytes() const;
};

class Adapter {
public:
    explicit Adapter(Module &module, Faults faults = {});

    // Answers one complete request frame (as cut by FrameAssembler); a frame
    // of an unknown kind or too short for its kind gets no reply. Every
    // request counts for the faults that could strike it, also one that
    // another fault leaves unanswered.
    //   mode 0x28 or 0x20     10 <mode> 00; any other mode: 90
    //   look for the module   40 80 00
    //   read                  44 80 <addr> <count> <data...>; past the memory: C4
    //   write                 42 80 00; past the memory or not stored: C2
    Reply handle(const Bytes &frame);

private:
    // The reply without the faults that only shape its delivery.
    Bytes answer(const Bytes &frame);
    Bytes answer_mode(const Bytes &frame) const;
    Bytes answer_find_module() const;
    Bytes answer_read(const Bytes &frame);
    Bytes answer_write(const Bytes &frame);

    Module &module_;
    Faults faults_;
    unsigned requests_ = 0;
    unsigned mode_requests_ = 0;
    unsigned find_requests_ = 0;
    unsigned reads_ = 0;
    unsigned writes_ = 0;
    unsigned wrong_candidates_ = 0; // requests that --wrong-reply counts
};

} // namespace ux40
