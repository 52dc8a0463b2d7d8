#pragma once

namespace platform {

// How many processors this process may run on (its affinity, as taskset or a container sets it),
// at least 1.
int processorsAllowed();

} // namespace platform
