// How busy the whole machine is over a stretch of time, every process
// counted (this one too): the other engineers' builds share its cores.
#pragma once

class MachineLoad {
public:
    MachineLoad();        // starts counting
    double busy_cores() const; // mean number of busy cores since the start
private:
    unsigned long long busy_ = 0;
    unsigned long long total_ = 0;
};
