// bench_floor [--threads N] FOLDER: the floor as a program of its own, for bench/compare to time
// beside cobbleby-report and the other tools: one thread by default (the walk bench_walk
// measures), or N threads sharing a stack of folders. It prints the two totals in the report's
// format, by the same counting rules: the size total is the K of the folder's own files plus
// the K of all its subfolders' trees together, each part truncated on its own.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/floor_parallel.h"
#include "bench/floor_walk.h"

namespace {

int Usage(const char* self) {
    std::fprintf(stderr, "usage: %s [--threads N] FOLDER\n", self);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int threads = 1;
    int arg = 1;
    if (argc == 4 && std::strcmp(argv[1], "--threads") == 0) {
        char* end = nullptr;
        long n = std::strtol(argv[2], &end, 10);
        if (*argv[2] == '\0' || *end != '\0' || n < 1 || n > 1024)
            return Usage(argv[0]);
        threads = static_cast<int>(n);
        arg = 3;
    } else if (argc != 2) {
        return Usage(argv[0]);
    }
    FloorSplit split =
        threads == 1 ? FloorWalkSplit(argv[arg]) : FloorWalkParallel(argv[arg], threads);
    std::printf("total_files\t%lld\ntotal_k\t%lld\n",
                static_cast<long long>(split.top.files + split.below.files),
                static_cast<long long>(split.top.bytes / 1024 + split.below.bytes / 1024));
    return 0;
}
