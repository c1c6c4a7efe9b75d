// The module's memory as text: 16 bytes a line, each line led by its address,
// "e0: 00 00 00 ...".
#pragma once

#include "ux40-sim/module.h"

#include <string>

namespace ux40 {

std::string dump_memory(const Memory &memory);

} // namespace ux40
