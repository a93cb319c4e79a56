/*
 * Raises, fills and measures the descriptor table against the soft limit, which each function
 * reads afresh, so raising it first lets the other two work to the higher value.
 */
#include "platform/files/fdlimit.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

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

void ReserveDescriptorTable(int count) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == 0)
        return;
    // Descriptors count from 0, so a count of 256 under a soft limit of 1024 gives 255; the cap
    // matters because F_DUPFD_CLOEXEC fails for a number at or above the limit.
    int highest =
        static_cast<int>(std::min<rlim_t>(static_cast<rlim_t>(count), limit.rlim_cur)) - 1;
    int any = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (any < 0)
        return;
    // A descriptor at the highest number grows the table to hold it, and the table stays grown.
    int high = fcntl(any, F_DUPFD_CLOEXEC, highest);
    if (high >= 0)
        close(high);
    close(any);
}

int FreeDescriptors(int atMost) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return atMost;
    int free = 0;
    for (rlim_t fd = 0; fd < limit.rlim_cur && free < atMost; ++fd) {
        // F_GETFD changes nothing, and EBADF marks a number that is not open.
        if (fcntl(static_cast<int>(fd), F_GETFD) == -1 && errno == EBADF)
            ++free;
    }
    return free;
}
