#include "bench/floor_walk.h"

#include <memory>
#include <unistd.h>
#include <vector>

#include "bench/floor_listing.h"

namespace {

// One buffer per level of depth, kept from walk to walk.
char* BufferFor(std::size_t depth) {
    static std::vector<std::unique_ptr<char[]>> buffers;
    while (buffers.size() <= depth)
        buffers.push_back(std::make_unique<char[]>(kFloorBufferSize));
    return buffers[depth].get();
}

// Files directly in this folder count into own, those further down into below.
void WalkAt(int dirfd, std::size_t depth, FloorTotals& own, FloorTotals& below) {
    ListFloorFolder(dirfd, BufferFor(depth), own, [&](int parent, const char* name) {
        int sub = openat(parent, name, kFloorOpenFlags);
        if (sub < 0)
            return;
        WalkAt(sub, depth + 1, below, below);
        close(sub);
    });
}

} // namespace

FloorSplit FloorWalkSplit(const char* root) {
    FloorSplit split;
    int fd = open(root, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return split;
    WalkAt(fd, 0, split.top, split.below);
    close(fd);
    return split;
}

FloorTotals FloorWalk(const char* root) {
    FloorSplit split = FloorWalkSplit(root);
    return {split.top.files + split.below.files, split.top.bytes + split.below.bytes};
}
