// Faults that the simulated adapter shows when asked to.
#pragma once

#include "ux40-sim/bytes.h"

#include <chrono>

namespace ux40 {

// When a fault strikes. Requests are counted from 1 among those the fault
// can affect: mode requests, looks for the module, reads or writes for the
// faults of one request kind; every request for the others.
struct Trigger {
    bool enabled = false;
    unsigned only = 0;    // 0: every affected request; n: only the nth one
    bool onwards = false; // with n: the nth one and every one after it

    static Trigger every() { return {true, 0, false}; }
    static Trigger nth(unsigned n) { return {true, n, false}; }
    static Trigger from(unsigned n) { return {true, n, true}; }

    bool strikes(unsigned count) const
    {
        return enabled && (only == 0 || only == count || (onwards && count > only));
    }
};

struct Faults {
    Trigger no_answer;          // any request: no reply at all, the request is ignored
    Trigger mode_unsupported;   // mode requests: error reply 0x90
    Trigger module_not_found;   // look for the module: error reply 0xC0
    Trigger read_error;         // reads: error reply 0xC4, nothing read
    Trigger write_error;        // writes: error reply 0xC2, nothing written
    Trigger corrupt_write;      // writes: answered as done, the first data byte stored inverted
    Trigger split;              // any reply: a silent gap in its middle
    Trigger stray;              // any reply: stray bytes in front of it
    Trigger hang_up;            // reads: half of the reply, then the line is closed
    Trigger echo;               // any request: its own bytes sent back instead of a reply; not carried out
    Trigger wrong_reply;        // requests that begin with wrong_for (any request when it is empty): carried
                                // out, and answered with wrong_bytes instead of their reply

    std::chrono::milliseconds split_gap{60};
    Bytes stray_bytes{0x00};
    // A whole read reply for address 0x20: the last chunk of the settings.
    Bytes wrong_bytes{0x44, 0x80, 0x20, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    Bytes wrong_for;
};

} // namespace ux40
