#include "platform/files/fdlimit.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>

std::uint64_t RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    if (limit.rlim_cur != limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    return limit.rlim_cur;
}

bool HasFreeDescriptors(int count) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return true;
    int free = 0;
    // Stops at the first count free ones, so a high limit costs no more than a low one.
    for (rlim_t fd = 0; fd < limit.rlim_cur && free < count; ++fd) {
        if (fcntl(static_cast<int>(fd), F_GETFD) == -1 && errno == EBADF)
            ++free;
    }
    return free >= count;
}
