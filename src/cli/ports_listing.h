// zr57ctl ports: the serial ports found on this machine, with what each is
// and whether it can be opened now.
#pragma once

namespace cli {

// Prints one line (or, with `json`, one object) per port; returns the exit
// status: 0, also when no port is found.
int list_ports(bool json);

} // namespace cli
