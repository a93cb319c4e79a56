/*
 * Raises the soft stack limit by comparing limits as byte counts, with unlimited as the largest.
 */
#include "platform/files/stack_limit.h"

#include <algorithm>
#include <sys/resource.h>

namespace {

std::uint64_t AsBytes(rlim_t value) {
    return value == RLIM_INFINITY ? UINT64_MAX : static_cast<std::uint64_t>(value);
}

} // namespace

std::uint64_t RaiseStackLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0)
        return 0;
    std::uint64_t wanted = std::min<std::uint64_t>(AsBytes(limit.rlim_max), kProgramStackBytes);
    // With 8 MiB wanted, a soft limit of 8 MiB or more stays untouched.
    if (AsBytes(limit.rlim_cur) < wanted) {
        // Changing a copy keeps the old soft limit for the return.
        rlimit raised = limit;
        raised.rlim_cur = static_cast<rlim_t>(wanted);
        setrlimit(RLIMIT_STACK, &raised);
    }
    return AsBytes(limit.rlim_cur);
}
