// bench_floor FOLDER: the one-thread floor as a program of its own, for bench/compare to time
// beside cobbleby-report and the other tools. It prints the two totals in the report's format,
// by the same counting rules: the size total is the K of the folder's own files plus the K of
// all its subfolders' trees, each truncated on its own.

#include <cstdio>

#include "bench/floor_walk.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    FloorSplit split = FloorWalkSplit(argv[1]);
    std::printf("total_files\t%lld\ntotal_k\t%lld\n",
                static_cast<long long>(split.top.files + split.below.files),
                static_cast<long long>(split.top.bytes / 1024 + split.below.bytes / 1024));
    return 0;
}
