#include "platform/files/allocator_arenas.h"

#include <malloc.h>

// glibc gives each thread that allocates while the others' arenas are busy an arena of its
// own, up to eight per processor of the machine, and an arena keeps the pages of what its
// thread once held while the walker frees it piecemeal. Measured with 64 workers, the whole
// program's peak on a tree of 2,000,000 folders was 52 to 62 MiB against 47 to 48 with eight
// arenas, and on 200,000 folders of two files each 49 against 43 MiB, in the same time. Fewer
// arenas than workers cost time where reads are quick, the workers then waiting for each
// other's arena: with eight, a warm scan of /usr on thirteen processors took 1.10 to 1.15 times
// as long as with glibc's own limit, with sixteen, one for each worker a local disk has at
// most, 1.03 to 1.05, and the peaks of the trees above stayed within 57 MiB. Set before any
// worker allocates: the limit is read once, when the first arena beside the main one is made.
void LimitAllocatorArenas() {
    mallopt(M_ARENA_MAX, 16);
}
