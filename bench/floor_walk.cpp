#include "bench/floor_walk.h"

#include <cstddef>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// Large enough that every folder of the benchmark tree is read in one call, plus the call that
// finds its end.
constexpr std::size_t kBufferSize = 64 * 1024;

constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The kernel's record layout for getdents64.
struct LinuxDirent64 {
    std::uint64_t d_ino;
    std::int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

// One buffer per level of depth, kept from walk to walk.
char* BufferFor(std::size_t depth) {
    static std::vector<std::unique_ptr<char[]>> buffers;
    while (buffers.size() <= depth)
        buffers.push_back(std::make_unique<char[]>(kBufferSize));
    return buffers[depth].get();
}

// Files directly in this folder count into own, those further down into below.
void WalkAt(int dirfd, std::size_t depth, FloorTotals& own, FloorTotals& below) {
    char* buffer = BufferFor(depth);
    for (;;) {
        long n = syscall(SYS_getdents64, dirfd, buffer, kBufferSize);
        if (n <= 0)
            return;
        for (long pos = 0; pos < n;) {
            auto* d = reinterpret_cast<LinuxDirent64*>(buffer + pos);
            pos += d->d_reclen;
            if (d->d_name[0] == '.')
                continue;
            bool folder = d->d_type == DT_DIR;
            if (!folder) {
                struct stat st;
                if (fstatat(dirfd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                folder = S_ISDIR(st.st_mode);
                if (!folder) {
                    ++own.files;
                    own.bytes += st.st_size;
                    continue;
                }
            }
            int sub = openat(dirfd, d->d_name, kOpenFlags);
            if (sub < 0)
                continue;
            WalkAt(sub, depth + 1, below, below);
            close(sub);
        }
    }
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
