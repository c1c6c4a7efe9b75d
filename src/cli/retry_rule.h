// zr57ctl --retries N: which failures of a port are worth running its whole
// operation again from the handshake.
//
// A failure of the line is: no answer, a reply that does not fit its
// request, the connection or the port lost once the port had opened, an
// operation the module left unfinished, and a module not found behind its
// adapter (a bad contact in the fixture looks like that); also a write,
// reset or store sent without its confirmation (Unconfirmed), which is sent
// again. Not retried: a
// port that would not open at all, an adapter's error reply, a write the
// module refused, a module that answers but holds other data (--verify),
// an interrupted run.
#pragma once

#include "cli/port_session.h"

namespace cli {

bool worth_retrying(const PortResult &result);

} // namespace cli
