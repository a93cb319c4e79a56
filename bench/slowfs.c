// slowfs [--delay-us N] [--threads N] [--serial-lookups] [--foreground] SOURCE MOUNTPOINT:
// mirrors the folder SOURCE read-only at MOUNTPOINT and waits N microseconds (default 1000) in
// every lookup (getattr), opendir and readdir, as a network file system with that latency answers.
// bench/compare mounts it to time the programs on a slow file system; docs/performance.md tells
// how.
//
// The kernel is asked to cache nothing: names and attributes time out at once (entry, attribute
// and negative timeouts of zero), folders are listed without readdirplus and without the
// kernel's cache of listings, files are read with direct I/O. So every name a program looks up
// and every folder it lists costs a round trip to this process, run after run. Requests are
// served by up to --threads threads (default 128), each of which waits on its own, so that a
// client that has 64 requests in flight waits about as long as for one.
//
// Lookups of names in one folder are answered side by side too: the kernel is asked for parallel
// directory operations, as network file systems in the kernel have them. Without them, as with
// --serial-lookups, the kernel sends one folder's lookups one at a time, as it does to file
// systems on libfuse 3.14 (sshfs among them), which does not pass the request on. Listings give
// each entry's type, as a real file system's do, and attributes are the source's own (sizes,
// types, inode numbers), so that every figure through the mount is the source's.
// Links are shown as links. Anything that would write is refused (the mount is read-only, and
// opening a file for writing fails with EROFS).

#define FUSE_USE_VERSION FUSE_MAKE_VERSION(3, 12)
#define _GNU_SOURCE

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse_lowlevel.h>
#include <limits.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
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

// --- the nodes the kernel knows -----------------------------------------------------------------

// A file or folder the kernel has looked up and not yet forgotten: its source inode, its path
// relative to the source (the first it was found by), and how many lookups the kernel holds.
// Its address is its node id, so a name looked up again gets the same id, as the kernel expects
// of an entry it revalidates.
struct Node {
    dev_t dev;
    ino_t ino;
    uint64_t lookups;
    struct Node* next; // in its bucket
    char path[];
};

enum { kBuckets = 1 << 16 };
static struct Node* g_buckets[kBuckets];
static pthread_mutex_t g_nodesLock = PTHREAD_MUTEX_INITIALIZER;

static size_t BucketOf(dev_t dev, ino_t ino) {
    return (size_t)((ino * 0x9E3779B97F4A7C15ull) ^ dev) >> 7 & (kBuckets - 1);
}

// The root's path is "."; it is never forgotten.
static const char* PathOf(fuse_ino_t id) {
    return id == FUSE_ROOT_ID ? "." : ((const struct Node*)(uintptr_t)id)->path;
}

// The node of the source inode st, made with path where it is new; one lookup more held.
static struct Node* Remember(const struct stat* st, const char* path) {
    size_t b = BucketOf(st->st_dev, st->st_ino);
    pthread_mutex_lock(&g_nodesLock);
    struct Node* node = g_buckets[b];
    while (node && (node->dev != st->st_dev || node->ino != st->st_ino))
        node = node->next;
    if (!node) {
        size_t length = strlen(path);
        node = malloc(sizeof *node + length + 1);
        if (node) {
            node->dev = st->st_dev;
            node->ino = st->st_ino;
            node->lookups = 0;
            memcpy(node->path, path, length + 1);
            node->next = g_buckets[b];
            g_buckets[b] = node;
        }
    }
    if (node)
        ++node->lookups;
    pthread_mutex_unlock(&g_nodesLock);
    return node;
}

static void Forget(fuse_ino_t id, uint64_t count) {
    if (id == FUSE_ROOT_ID)
        return;
    struct Node* node = (struct Node*)(uintptr_t)id;
    pthread_mutex_lock(&g_nodesLock);
    node->lookups -= count < node->lookups ? count : node->lookups;
    if (node->lookups == 0) {
        struct Node** at = &g_buckets[BucketOf(node->dev, node->ino)];
        while (*at != node)
            at = &(*at)->next;
        *at = node->next;
        free(node);
    }
    pthread_mutex_unlock(&g_nodesLock);
}

// The path of name in the folder parent, in buffer; false where it is too long.
static int Join(fuse_ino_t parent, const char* name, char* buffer, size_t size) {
    const char* base = PathOf(parent);
    int n = strcmp(base, ".") == 0 ? snprintf(buffer, size, "%s", name)
                                   : snprintf(buffer, size, "%s/%s", base, name);
    return n >= 0 && (size_t)n < size;
}

// --- the operations -----------------------------------------------------------------------------

// Whether the kernel offered parallel directory operations, and whether they are asked for.
static int g_parallelOffered;
static int g_parallelWanted = 1;

static void Init(void* data, struct fuse_conn_info* conn) {
    (void)data;
    // Listings without readdirplus, so that no attributes arrive ahead of their lookups, and
    // lookups in one folder side by side unless --serial-lookups.
    conn->want &= ~(unsigned)(FUSE_CAP_READDIRPLUS | FUSE_CAP_READDIRPLUS_AUTO);
    g_parallelOffered = (conn->capable & FUSE_CAP_PARALLEL_DIROPS) != 0;
    if (g_parallelOffered && g_parallelWanted)
        conn->want |= FUSE_CAP_PARALLEL_DIROPS;
    else
        conn->want &= ~(unsigned)FUSE_CAP_PARALLEL_DIROPS;
}

// --- the answer to the kernel's first request ---------------------------------------------------

// Some libfuse releases (3.14 among them) take FUSE_CAP_PARALLEL_DIROPS in want and never pass
// it on in their answer to the kernel's INIT, which then sends the lookups of one folder's names
// one at a time. So the session's writes go through here, and the first, that answer, gets the
// protocol's flag where it was wanted. Its layout is the protocol's (linux/fuse.h): a 16-byte
// header (length, error, unique), then the major and minor versions, the read-ahead and the
// flags, 32 bits each.
enum { kInitFlagsOffset = 12, kProtocolParallelDirops = 1u << 18 };
static int g_answeredInit;

static ssize_t WriteAnswer(int fd, struct iovec* iov, int count, void* userdata) {
    (void)userdata;
    if (!g_answeredInit) {
        g_answeredInit = 1;
        int32_t error = -1;
        if (count >= 2 && iov[0].iov_len >= 8 && iov[1].iov_len >= kInitFlagsOffset + 4)
            memcpy(&error, (const char*)iov[0].iov_base + 4, sizeof error);
        if (error == 0 && g_parallelOffered && g_parallelWanted) {
            uint32_t flags;
            char* at = (char*)iov[1].iov_base + kInitFlagsOffset;
            memcpy(&flags, at, sizeof flags);
            flags |= kProtocolParallelDirops;
            memcpy(at, &flags, sizeof flags);
        }
    }
    return writev(fd, iov, count);
}

static ssize_t ReadRequest(int fd, void* buffer, size_t size, void* userdata) {
    (void)userdata;
    return read(fd, buffer, size);
}

static void Lookup(fuse_req_t req, fuse_ino_t parent, const char* name) {
    Wait();
    char path[PATH_MAX];
    if (!Join(parent, name, path, sizeof path)) {
        fuse_reply_err(req, ENAMETOOLONG);
        return;
    }
    struct fuse_entry_param e;
    memset(&e, 0, sizeof e);
    if (fstatat(g_source, path, &e.attr, AT_SYMLINK_NOFOLLOW) != 0) {
        fuse_reply_err(req, errno); // no negative entry is kept: its timeout is zero
        return;
    }
    struct Node* node = Remember(&e.attr, path);
    if (!node) {
        fuse_reply_err(req, ENOMEM);
        return;
    }
    e.ino = (fuse_ino_t)(uintptr_t)node;
    e.attr_timeout = 0;
    e.entry_timeout = 0;
    if (fuse_reply_entry(req, &e) != 0)
        Forget(e.ino, 1); // the kernel did not take it
}

static void ForgetOne(fuse_req_t req, fuse_ino_t id, uint64_t count) {
    Forget(id, count);
    fuse_reply_none(req);
}

static void ForgetMany(fuse_req_t req, size_t count, struct fuse_forget_data* forgets) {
    for (size_t i = 0; i < count; ++i)
        Forget(forgets[i].ino, forgets[i].nlookup);
    fuse_reply_none(req);
}

static void GetAttr(fuse_req_t req, fuse_ino_t id, struct fuse_file_info* fi) {
    (void)fi;
    Wait();
    struct stat st;
    if (fstatat(g_source, PathOf(id), &st, AT_SYMLINK_NOFOLLOW) != 0)
        fuse_reply_err(req, errno);
    else
        fuse_reply_attr(req, &st, 0);
}

static void ReadLink(fuse_req_t req, fuse_ino_t id) {
    char target[PATH_MAX];
    ssize_t n = readlinkat(g_source, PathOf(id), target, sizeof target - 1);
    if (n < 0) {
        fuse_reply_err(req, errno);
        return;
    }
    target[n] = '\0';
    fuse_reply_readlink(req, target);
}

// An open folder: its stream, and the entry read last with the offset after it, kept for the
// next readdir when it did not fit in the kernel's buffer.
struct Folder {
    DIR* stream;
    struct dirent* entry;
    off_t offset;
};

static void OpenDir(fuse_req_t req, fuse_ino_t id, struct fuse_file_info* fi) {
    Wait();
    int fd = openat(g_source, PathOf(id), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        fuse_reply_err(req, errno);
        return;
    }
    struct Folder* folder = calloc(1, sizeof *folder);
    if (!folder || !(folder->stream = fdopendir(fd))) {
        int error = folder ? errno : ENOMEM;
        close(fd);
        free(folder);
        fuse_reply_err(req, error);
        return;
    }
    // The kernel keeps no copy of the listing: each program that lists the folder asks again.
    fi->cache_readdir = 0;
    fi->keep_cache = 0;
    fi->fh = (uint64_t)(uintptr_t)folder;
    if (fuse_reply_open(req, fi) != 0) {
        closedir(folder->stream);
        free(folder);
    }
}

static void ReadDir(fuse_req_t req, fuse_ino_t id, size_t size, off_t offset,
                    struct fuse_file_info* fi) {
    (void)id;
    Wait();
    struct Folder* folder = (struct Folder*)(uintptr_t)fi->fh;
    char* buffer = malloc(size);
    if (!buffer) {
        fuse_reply_err(req, ENOMEM);
        return;
    }
    if (offset != folder->offset) {
        seekdir(folder->stream, offset);
        folder->entry = NULL;
        folder->offset = offset;
    }
    size_t used = 0;
    int error = 0;
    for (;;) {
        if (!folder->entry) {
            errno = 0;
            folder->entry = readdir(folder->stream);
            if (!folder->entry) {
                error = errno;
                break;
            }
        }
        struct stat st;
        memset(&st, 0, sizeof st);
        st.st_ino = folder->entry->d_ino;
        st.st_mode = (mode_t)DTTOIF(folder->entry->d_type);
        off_t next = telldir(folder->stream);
        size_t needed =
            fuse_add_direntry(req, buffer + used, size - used, folder->entry->d_name, &st, next);
        if (needed > size - used)
            break; // the kernel's buffer is full; this entry goes first next time
        used += needed;
        folder->entry = NULL;
        folder->offset = next;
    }
    if (error && used == 0)
        fuse_reply_err(req, error);
    else
        fuse_reply_buf(req, buffer, used);
    free(buffer);
}

static void ReleaseDir(fuse_req_t req, fuse_ino_t id, struct fuse_file_info* fi) {
    (void)id;
    struct Folder* folder = (struct Folder*)(uintptr_t)fi->fh;
    closedir(folder->stream);
    free(folder);
    fuse_reply_err(req, 0);
}

static void Open(fuse_req_t req, fuse_ino_t id, struct fuse_file_info* fi) {
    if ((fi->flags & O_ACCMODE) != O_RDONLY || (fi->flags & (O_TRUNC | O_APPEND | O_CREAT))) {
        fuse_reply_err(req, EROFS);
        return;
    }
    int fd = openat(g_source, PathOf(id), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        fuse_reply_err(req, errno);
        return;
    }
    fi->direct_io = 1;
    fi->keep_cache = 0;
    fi->fh = (uint64_t)fd;
    if (fuse_reply_open(req, fi) != 0)
        close(fd);
}

static void Read(fuse_req_t req, fuse_ino_t id, size_t size, off_t offset,
                 struct fuse_file_info* fi) {
    (void)id;
    char* buffer = malloc(size ? size : 1);
    if (!buffer) {
        fuse_reply_err(req, ENOMEM);
        return;
    }
    ssize_t n = pread((int)fi->fh, buffer, size, offset);
    if (n < 0)
        fuse_reply_err(req, errno);
    else
        fuse_reply_buf(req, buffer, (size_t)n);
    free(buffer);
}

static void Release(fuse_req_t req, fuse_ino_t id, struct fuse_file_info* fi) {
    (void)id;
    close((int)fi->fh);
    fuse_reply_err(req, 0);
}

static void StatFs(fuse_req_t req, fuse_ino_t id) {
    (void)id;
    struct statvfs st;
    if (fstatvfs(g_source, &st) != 0)
        fuse_reply_err(req, errno);
    else
        fuse_reply_statfs(req, &st);
}

static const struct fuse_lowlevel_ops kOperations = {
    .init = Init,
    .lookup = Lookup,
    .forget = ForgetOne,
    .forget_multi = ForgetMany,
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

// --- the program --------------------------------------------------------------------------------

static int Usage(const char* self) {
    fprintf(stderr,
            "usage: %s [--delay-us N] [--threads N] [--serial-lookups] [--foreground] SOURCE "
            "MOUNTPOINT\n"
            "  mirrors SOURCE read-only at MOUNTPOINT, waiting N microseconds (default 1000)\n"
            "  in every lookup, opendir and readdir, on up to --threads threads (default 128);\n"
            "  --serial-lookups has the kernel send one folder's lookups one at a time\n",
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
        } else if (strcmp(argv[i], "--serial-lookups") == 0) {
            g_parallelWanted = 0;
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
    struct fuse_session* session = fuse_session_new(&args, &kOperations, sizeof kOperations, NULL);
    if (!session)
        return 1;
    int status = 1;
    if (fuse_set_signal_handlers(session) == 0) {
        static const struct fuse_custom_io kAnswers = {.writev = WriteAnswer, .read = ReadRequest};
        if (fuse_session_mount(session, paths[1]) == 0) {
            if (fuse_session_custom_io(session, &kAnswers, fuse_session_fd(session)) == 0 &&
                fuse_daemonize(foreground) == 0) {
                struct fuse_loop_config* loop = fuse_loop_cfg_create();
                fuse_loop_cfg_set_max_threads(loop, (unsigned)threads);
                fuse_loop_cfg_set_idle_threads(loop, (unsigned)threads);
                status = fuse_session_loop_mt(session, loop) == 0 ? 0 : 1;
                fuse_loop_cfg_destroy(loop);
            }
            fuse_session_unmount(session);
        }
        fuse_remove_signal_handlers(session);
    }
    fuse_session_destroy(session);
    close(g_source);
    return status;
}
