// slowfs [--delay-us N] [--threads N] [--foreground] SOURCE MOUNTPOINT: mirrors the folder SOURCE
// read-only at MOUNTPOINT and waits N microseconds (default 1000) in every lookup (getattr),
// opendir and readdir, as a network file system with that latency answers. bench/compare mounts
// it to time the programs on a slow file system; docs/performance.md tells how.
//
// The kernel is asked to cache nothing: names and attributes time out at once (entry, attribute
// and negative timeouts of zero), folders are listed without readdirplus and without the
// kernel's cache of listings, files are read with direct I/O. So every name a program looks up
// and every folder it lists costs a round trip to this process, run after run. Requests are
// served by up to --threads threads (default 128), each of which waits on its own, so that a
// client that has 64 requests in flight waits about as long as for one.
//
// Listings give each entry's type, as a real file system's do, and attributes are the source's
// own (sizes, types, inode numbers), so that every figure through the mount is the source's.
// Links are shown as links. Anything that would write is refused (the mount is read-only, and
// opening a file for writing fails with EROFS).

#define FUSE_USE_VERSION FUSE_MAKE_VERSION(3, 12)
#define _GNU_SOURCE

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

// The source folder, opened once; every path of the mount is looked up relative to it.
static int g_source = -1;
static struct timespec g_delay;

static void Wait(void) {
    if (g_delay.tv_sec == 0 && g_delay.tv_nsec == 0)
        return;
    struct timespec left = g_delay;
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// The mount's path "/a/b" as the source's relative path "a/b", the root as ".".
static const char* Relative(const char* path) {
    while (*path == '/')
        ++path;
    return *path ? path : ".";
}

static void* Init(struct fuse_conn_info* conn, struct fuse_config* cfg) {
    // Listings without readdirplus, so that no attributes arrive ahead of their lookups.
    conn->want &= ~(unsigned)(FUSE_CAP_READDIRPLUS | FUSE_CAP_READDIRPLUS_AUTO);
    cfg->entry_timeout = 0;
    cfg->attr_timeout = 0;
    cfg->negative_timeout = 0;
    cfg->ac_attr_timeout_set = 1;
    cfg->ac_attr_timeout = 0;
    cfg->kernel_cache = 0;
    cfg->auto_cache = 0;
    cfg->direct_io = 1;
    cfg->use_ino = 1;
    cfg->readdir_ino = 1;
    cfg->nullpath_ok = 0;
    return NULL;
}

static int GetAttr(const char* path, struct stat* st, struct fuse_file_info* fi) {
    (void)fi;
    Wait();
    if (fstatat(g_source, Relative(path), st, AT_SYMLINK_NOFOLLOW) != 0)
        return -errno;
    return 0;
}

static int ReadLink(const char* path, char* buffer, size_t size) {
    if (size == 0)
        return -EINVAL;
    ssize_t n = readlinkat(g_source, Relative(path), buffer, size - 1);
    if (n < 0)
        return -errno;
    buffer[n] = '\0';
    return 0;
}

// An open folder: its stream, and the entry read last with the offset after it, kept for the
// next readdir when it did not fit in the kernel's buffer.
struct Folder {
    DIR* stream;
    struct dirent* entry;
    off_t offset;
};

static struct Folder* FolderOf(struct fuse_file_info* fi) {
    return (struct Folder*)(uintptr_t)fi->fh;
}

static int OpenDir(const char* path, struct fuse_file_info* fi) {
    Wait();
    int fd = openat(g_source, Relative(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    struct Folder* folder = calloc(1, sizeof *folder);
    if (!folder) {
        close(fd);
        return -ENOMEM;
    }
    folder->stream = fdopendir(fd);
    if (!folder->stream) {
        int error = errno;
        close(fd);
        free(folder);
        return -error;
    }
    // The kernel keeps no copy of the listing: each program that lists the folder asks again.
    fi->cache_readdir = 0;
    fi->keep_cache = 0;
    fi->fh = (uint64_t)(uintptr_t)folder;
    return 0;
}

static int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset,
                   struct fuse_file_info* fi, enum fuse_readdir_flags flags) {
    (void)path;
    (void)flags;
    Wait();
    struct Folder* folder = FolderOf(fi);
    if (offset != folder->offset) {
        seekdir(folder->stream, offset);
        folder->entry = NULL;
        folder->offset = offset;
    }
    for (;;) {
        if (!folder->entry) {
            errno = 0;
            folder->entry = readdir(folder->stream);
            if (!folder->entry)
                return errno ? -errno : 0;
        }
        struct stat st;
        memset(&st, 0, sizeof st);
        st.st_ino = folder->entry->d_ino;
        st.st_mode = (mode_t)DTTOIF(folder->entry->d_type);
        off_t next = telldir(folder->stream);
        if (fill(buffer, folder->entry->d_name, &st, next, 0) != 0)
            return 0; // the kernel's buffer is full; this entry goes first next time
        folder->entry = NULL;
        folder->offset = next;
    }
}

static int ReleaseDir(const char* path, struct fuse_file_info* fi) {
    (void)path;
    struct Folder* folder = FolderOf(fi);
    closedir(folder->stream);
    free(folder);
    return 0;
}

static int Open(const char* path, struct fuse_file_info* fi) {
    if ((fi->flags & O_ACCMODE) != O_RDONLY || (fi->flags & (O_TRUNC | O_APPEND | O_CREAT)))
        return -EROFS;
    int fd = openat(g_source, Relative(path), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    fi->direct_io = 1;
    fi->keep_cache = 0;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int Read(const char* path, char* buffer, size_t size, off_t offset,
                struct fuse_file_info* fi) {
    (void)path;
    ssize_t n = pread((int)fi->fh, buffer, size, offset);
    return n < 0 ? -errno : (int)n;
}

static int Release(const char* path, struct fuse_file_info* fi) {
    (void)path;
    close((int)fi->fh);
    return 0;
}

static int StatFs(const char* path, struct statvfs* st) {
    (void)path;
    return fstatvfs(g_source, st) != 0 ? -errno : 0;
}

static const struct fuse_operations kOperations = {
    .init = Init,
    .getattr = GetAttr,
    .readlink = ReadLink,
    .opendir = OpenDir,
    .readdir = ReadDir,
    .releasedir = ReleaseDir,
    .open = Open,
    .read = Read,
    .release = Release,
    .statfs = StatFs,
};

static int Usage(const char* self) {
    fprintf(stderr,
            "usage: %s [--delay-us N] [--threads N] [--foreground] SOURCE MOUNTPOINT\n"
            "  mirrors SOURCE read-only at MOUNTPOINT, waiting N microseconds (default 1000)\n"
            "  in every lookup, opendir and readdir, on up to --threads threads (default 128)\n",
            self);
    return 2;
}

static int ParseCount(const char* text, long low, long high, long* out) {
    char* end = NULL;
    errno = 0;
    long n = strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || errno != 0 || n < low || n > high)
        return 0;
    *out = n;
    return 1;
}

int main(int argc, char** argv) {
    long delay = 1000;
    long threads = 128;
    int foreground = 0;
    const char* paths[2] = {NULL, NULL};
    int found = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--delay-us") == 0 && i + 1 < argc) {
            if (!ParseCount(argv[++i], 0, 10 * 1000 * 1000, &delay))
                return Usage(argv[0]);
        } else if (strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
            if (!ParseCount(argv[++i], 1, 1024, &threads))
                return Usage(argv[0]);
        } else if (strcmp(argv[i], "--foreground") == 0) {
            foreground = 1;
        } else if (argv[i][0] == '-' || found == 2) {
            return Usage(argv[0]);
        } else {
            paths[found++] = argv[i];
        }
    }
    if (found != 2)
        return Usage(argv[0]);
    g_delay.tv_sec = delay / 1000000;
    g_delay.tv_nsec = (delay % 1000000) * 1000;
    g_source = open(paths[0], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (g_source < 0) {
        fprintf(stderr, "slowfs: cannot open %s: %s\n", paths[0], strerror(errno));
        return 1;
    }
    // Waits of a few hundred microseconds are to be kept, not rounded up by the default timer
    // slack of 50 microseconds; the threads that serve requests inherit this.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

    char* fuseArgv[] = {argv[0], "-o", "ro,fsname=slowfs,subtype=slowfs", NULL};
    struct fuse_args args = FUSE_ARGS_INIT(3, fuseArgv);
    struct fuse* fs = fuse_new(&args, &kOperations, sizeof kOperations, NULL);
    if (!fs)
        return 1;
    int status = 1;
    if (fuse_mount(fs, paths[1]) == 0) {
        if (fuse_daemonize(foreground) == 0 &&
            fuse_set_signal_handlers(fuse_get_session(fs)) == 0) {
            struct fuse_loop_config* loop = fuse_loop_cfg_create();
            fuse_loop_cfg_set_max_threads(loop, (unsigned)threads);
            fuse_loop_cfg_set_idle_threads(loop, (unsigned)threads);
            status = fuse_loop_mt(fs, loop) == 0 ? 0 : 1;
            fuse_loop_cfg_destroy(loop);
            fuse_remove_signal_handlers(fuse_get_session(fs));
        }
        fuse_unmount(fs);
    }
    fuse_destroy(fs);
    close(g_source);
    return status;
}
