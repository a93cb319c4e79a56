/*
 * Reads the wall clock as of the last tick, cheaper than the precise clock.
 */
#include "platform/files/coarse_clock.h"

#include <time.h>

timespec CoarseNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}
