#pragma once

// A real folder tree under a fresh temporary folder, removed again when the test ends.

#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/files/find.h"

class TempTree {
public:
    // Trees go to tmpfs where there is one, since the large ones cost seconds on a disk; pass
    // a base to have one on another file system.
    TempTree() : TempTree(DefaultBase()) {}
    explicit TempTree(const std::filesystem::path& base) {
        std::string pattern = (base / "cobbleby-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_root = pattern;
    }
    ~TempTree() { RemoveTreeAt(AT_FDCWD, m_root.c_str()); }

    // Removes a tree relative to a directory descriptor, so that trees deeper than a path can
    // name are removed too. It climbs back through "..", holding one descriptor at a time and
    // listing each folder once, so that neither depth nor width costs more than it must.
    // Gives a folder its owner's rights back, so that it can be emptied. A folder whose mode
    // stays as it was fails to open just after, and is left.
    static void OpenUp(int dirfd, const char* name) {
        if (fchmodat(dirfd, name, 0700, 0) != 0)
            return;
    }

    static void RemoveTreeAt(int dirfd, const char* name) {
        if (unlinkat(dirfd, name, 0) == 0)
            return;
        OpenUp(dirfd, name);
        int fd = openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return;
        std::vector<std::vector<std::string>> pending{UnlinkFilesListFolders(fd)};
        std::vector<std::string> path;
        while (!pending.empty()) {
            if (pending.back().empty()) {
                pending.pop_back();
                if (pending.empty())
                    break;
                int up = openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                close(fd);
                if ((fd = up) < 0)
                    return;
                unlinkat(fd, path.back().c_str(), AT_REMOVEDIR);
                path.pop_back();
                continue;
            }
            std::string sub = std::move(pending.back().back());
            pending.back().pop_back();
            OpenUp(fd, sub.c_str());
            int next = openat(fd, sub.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (next < 0)
                continue;
            close(fd);
            fd = next;
            path.push_back(std::move(sub));
            pending.push_back(UnlinkFilesListFolders(fd));
        }
        close(fd);
        unlinkat(dirfd, name, AT_REMOVEDIR);
    }

    // Unlinks every non-folder in fd and returns the names of the folders.
    static std::vector<std::string> UnlinkFilesListFolders(int fd) {
        std::vector<std::string> folders;
        int dup = openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* d = dup >= 0 ? fdopendir(dup) : nullptr;
        if (!d) {
            if (dup >= 0)
                close(dup);
            return folders;
        }
        while (dirent* e = readdir(d)) {
            std::string_view n = e->d_name;
            if (n != "." && n != ".." && unlinkat(fd, e->d_name, 0) != 0)
                folders.emplace_back(n);
        }
        closedir(d);
        return folders;
    }

    // A chain of nested folders, each named name, made relative to its parent so that it may go
    // deeper than a path can name. Returns the descriptor of the innermost folder.
    int Chain(const std::string& rel, const char* name, int depth) const {
        int fd = open((m_root / rel).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int i = 0; i < depth && fd >= 0; ++i) {
            mkdirat(fd, name, 0755);
            int next = openat(fd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            close(fd);
            fd = next;
        }
        if (fd < 0)
            throw std::runtime_error("cannot make chain");
        return fd;
    }

    // A file of the given size in the folder that dirfd names.
    static void FileAt(int dirfd, const char* name, std::int64_t size) {
        int fd = openat(dirfd, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || ftruncate(fd, size) != 0)
            throw std::runtime_error("cannot create file");
        close(fd);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    static std::filesystem::path DefaultBase() {
        if (access("/dev/shm", W_OK | X_OK) == 0)
            return "/dev/shm";
        return std::filesystem::temp_directory_path();
    }

    const std::filesystem::path& root() const { return m_root; }
    std::string str() const { return m_root.string(); }
    std::string operator/(const std::string& rel) const { return (m_root / rel).string(); }

    // A folder, with its parents.
    void Dir(const std::string& rel) const { std::filesystem::create_directories(m_root / rel); }

    // A file of the given apparent size; its bytes are a hole, so large sizes cost no disk.
    void File(const std::string& rel, std::int64_t size = 0) const {
        auto p = m_root / rel;
        std::filesystem::create_directories(p.parent_path());
        FILE* f = std::fopen(p.c_str(), "wb");
        if (!f)
            throw std::runtime_error("cannot create " + p.string());
        std::fclose(f);
        if (::truncate(p.c_str(), size) != 0)
            throw std::runtime_error("cannot size " + p.string());
    }

    void Link(const std::string& target, const std::string& rel) const {
        std::filesystem::create_directories((m_root / rel).parent_path());
        std::filesystem::create_symlink(target, m_root / rel);
    }

private:
    std::filesystem::path m_root;
};

// The folder of the typical run: two files of 1,000 and 3,000 bytes; A holding 5,000 bytes in
// two files, B one file of 2,048 bytes. The window shows 2 files and 3 K at the top, 3 files
// and 6 K in the subfolders.
inline void MakeTypicalTree(const TempTree& tree) {
    tree.File("one", 1000);
    tree.File("two", 3000);
    tree.File("A/a1", 2000);
    tree.File("A/a2", 3000);
    tree.File("B/b1", 2048);
}

// count immediate subfolders named prefix followed by their number from 0, every fileEvery-th
// of them (from the first) holding one file "f" of fileSize bytes. They are made relative to
// the folder's descriptor, since tens of thousands by path cost seconds.
inline void MakeSubfolders(const TempTree& tree, int count, const std::string& prefix,
                           int fileEvery, std::int64_t fileSize) {
    int root = open(tree.str().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0)
        throw std::runtime_error("cannot open " + tree.str());
    for (int i = 0; i < count; ++i) {
        std::string name = prefix + std::to_string(i);
        if (mkdirat(root, name.c_str(), 0755) != 0) {
            close(root);
            throw std::runtime_error("cannot make " + name);
        }
        if (i % fileEvery == 0) {
            int sub = openat(root, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (sub < 0) {
                close(root);
                throw std::runtime_error("cannot open " + name);
            }
            TempTree::FileAt(sub, "f", fileSize);
            close(sub);
        }
    }
    close(root);
}

// Makes a folder the current directory for a scope and goes back to the one before at its
// end. Entered() says whether the change took; a failure to go back fails the test.
class CurrentDirectoryScope {
public:
    explicit CurrentDirectoryScope(const std::string& folder) {
        char saved[4096];
        if (!getcwd(saved, sizeof saved)) {
            ADD_FAILURE() << "cannot read the current directory";
            return;
        }
        m_saved = saved;
        m_bEntered = chdir(folder.c_str()) == 0;
        if (!m_bEntered)
            ADD_FAILURE() << "cannot change to " << folder;
    }
    ~CurrentDirectoryScope() {
        if (!m_saved.empty()) {
            EXPECT_EQ(chdir(m_saved.c_str()), 0) << "cannot go back to " << m_saved;
        }
    }
    CurrentDirectoryScope(const CurrentDirectoryScope&) = delete;
    CurrentDirectoryScope& operator=(const CurrentDirectoryScope&) = delete;

    bool Entered() const { return m_bEntered; }

private:
    std::string m_saved;
    bool m_bEntered = false;
};

// The number of descriptors the process has open now. The eventfds of the toolkit's painting
// threads, the memory map the ThreadSanitizer runtime's own thread reads now and then
// (/proc/PID/maps) and the program's own executable, which that runtime opens to name the frames
// of a race it reports or suppresses, come and go on their own and are left out.
inline int OpenDescriptorCount() {
    int count = 0;
    struct stat self {};
    bool knowSelf = stat("/proc/self/exe", &self) == 0;
    int dirfd = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = dirfd >= 0 ? fdopendir(dirfd) : nullptr;
    if (!d)
        return -1;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.' || std::atoi(e->d_name) == dirfd)
            continue;
        char target[64] = {};
        ssize_t n = readlinkat(dirfd, e->d_name, target, sizeof target - 1);
        // One closed between the listing and the look is not open any more.
        if (n <= 0)
            continue;
        std::string_view link(target, static_cast<std::size_t>(n));
        if (link == "anon_inode:[eventfd]" ||
            (link.starts_with("/proc/") && link.ends_with("/maps")))
            continue;
        struct stat st {};
        if (knowSelf && fstatat(dirfd, e->d_name, &st, 0) == 0 && st.st_dev == self.st_dev &&
            st.st_ino == self.st_ino)
            continue;
        ++count;
    }
    closedir(d);
    return count;
}

// How many of the process's descriptors refer to the folder or to something inside it.
inline int DescriptorsInto(const std::filesystem::path& folder) {
    std::string root = std::filesystem::canonical(folder).string();
    int count = 0;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
        if (!ec && (target == root || target.starts_with(root + "/")))
            ++count;
    }
    return count;
}

// The descriptors open once walks have finished. The one the find service keeps for the walks
// that may follow is given up first (a finished walk leaves at most that one), so that a
// descriptor anything else left open shows in the count.
inline int DescriptorsAfterWalks() {
    int withKept = OpenDescriptorCount();
    FindReleaseKeptDescriptor();
    int count = OpenDescriptorCount();
    EXPECT_LE(withKept - count, 1);
    return count;
}

// The soft limit on open descriptors under which exactly spare more can be opened. The limit
// bounds a descriptor's number, not how many are open: descriptors inherited at high numbers
// leave gaps below them that a limit set from a count would hand out as well.
inline rlim_t LimitLeavingSpare(int spare) {
    for (int n = 0;; ++n) {
        if (fcntl(n, F_GETFD) == -1 && spare-- == 0)
            return static_cast<rlim_t>(n);
    }
}

// Sets the soft limit on open descriptors for the rest of the test and puts it back after.
class SoftDescriptorLimit {
public:
    explicit SoftDescriptorLimit(rlim_t soft) {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = soft;
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~SoftDescriptorLimit() { setrlimit(RLIMIT_NOFILE, &m_saved); }
    SoftDescriptorLimit(const SoftDescriptorLimit&) = delete;
    SoftDescriptorLimit& operator=(const SoftDescriptorLimit&) = delete;

private:
    rlimit m_saved{};
};

// Selects a code page for one test and restores the one before.
#include "platform/text/codepage.h"
class CodePageScope {
public:
    explicit CodePageScope(UINT cp) : m_saved(SelectCodePage(cp)) {}
    ~CodePageScope() { SelectCodePage(m_saved); }
    CodePageScope(const CodePageScope&) = delete;
    CodePageScope& operator=(const CodePageScope&) = delete;

private:
    UINT m_saved;
};
