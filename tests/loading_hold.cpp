// A library whose loading lasts until the test that loads it says so. Its initialiser, which the
// loader runs with its own lock held, writes one byte to the first descriptor that
// COBBLEBY_TEST_LOADING names ("begun,end") and then waits for one byte on the second.

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

struct WaitWhileLoading {
    WaitWhileLoading() {
        const char* fds = std::getenv("COBBLEBY_TEST_LOADING");
        int begun = -1;
        int end = -1;
        if (fds == nullptr || std::sscanf(fds, "%d,%d", &begun, &end) != 2)
            return;
        char byte = 0;
        if (write(begun, &byte, 1) == 1 && read(end, &byte, 1) < 0)
            std::perror("loading_hold");
    }
};

const WaitWhileLoading g_waitWhileLoading;

} // namespace
