#pragma once

// The floor's work on one folder, shared by its one-thread and its parallel walk: the folder is
// read with getdents64 into the caller's buffer; every entry that is not a folder is examined
// once with fstatat relative to the folder's descriptor, without following links, and counted;
// every folder is handed to the caller. Names beginning with '.' are skipped before any system
// call, so they are neither counted nor entered.

#include <cstddef>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "bench/floor_walk.h"

// How a subfolder is opened in its parent: never through a link.
constexpr int kFloorOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Large enough that most folders are read in one call, plus the call that finds their end.
constexpr std::size_t kFloorBufferSize = 64 * 1024;

// Counts dirfd's files into own and calls onFolder(dirfd, name) for each subfolder, in the order
// the listing gives them. buffer holds kFloorBufferSize bytes; onFolder may not use it. A folder
// that cannot be read ends its listing there.
template <class OnFolder>
void ListFloorFolder(int dirfd, char* buffer, FloorTotals& own, OnFolder&& onFolder) {
    for (;;) {
        ssize_t n = getdents64(dirfd, buffer, kFloorBufferSize);
        if (n <= 0)
            return;
        for (ssize_t pos = 0; pos < n;) {
            const auto* d = reinterpret_cast<const struct dirent64*>(buffer + pos);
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
            onFolder(dirfd, d->d_name);
        }
    }
}
