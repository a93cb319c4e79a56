/*
 * Counts the processors the calling thread may run on, or 1 on failure.
 */
#include "platform/files/processors.h"

#include <sched.h>

int UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}
