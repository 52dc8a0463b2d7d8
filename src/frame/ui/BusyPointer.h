#pragma once

namespace APPGLOB {

// The hourglass pointer for the life of the guard, while a longer database job runs.
class BusyPointer
{
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

} // namespace APPGLOB
