/*
 * Counts the processors in this process's affinity mask, falling back to the hardware count when
 * the mask cannot be read.
 */
#include "platform/Processors.h"

#include <algorithm>
#include <thread>

#include <sched.h>

namespace platform {

int processorsAllowed()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int processors = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0
        ? CPU_COUNT(&allowed)
        : int(std::thread::hardware_concurrency());
    // hardware_concurrency may answer 0; the result is raised to at least 1.
    return std::max(processors, 1);
}

} // namespace platform
