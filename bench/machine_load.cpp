/*
 * Turns two readings of the kernel's CPU counters, one at construction and one at the call, into
 * the mean number of busy cores between them.
 */
#include "machine_load.h"

#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The first line of /proc/stat: jiffies of all cores, busy and in all.
void read_jiffies(unsigned long long &busy, unsigned long long &total)
{
    std::ifstream in("/proc/stat");
    std::string cpu;
    unsigned long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
    in >> cpu >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal;
    // Waiting for I/O counts as idle.
    busy = user + nice + system + irq + softirq + steal;
    total = busy + idle + iowait;
}

} // namespace

MachineLoad::MachineLoad()
{
    read_jiffies(busy_, total_);
}

double MachineLoad::busy_cores() const
{
    unsigned long long busy = 0, total = 0;
    read_jiffies(busy, total);
    if (total <= total_)
        return 0;
    const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    // The share of busy jiffies times the cores: 300 of 1200 on 8 cores gives 2.0.
    return static_cast<double>(busy - busy_) / static_cast<double>(total - total_) * static_cast<double>(cores);
}
