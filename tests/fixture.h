#pragma once

// A real folder tree under a fresh temporary folder, removed again when the test ends.

#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>

class TempTree {
public:
    TempTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cobbleby-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_root = pattern;
    }
    ~TempTree() { RemoveTreeAt(AT_FDCWD, m_root.c_str()); }

    // Removes a tree relative to a directory descriptor, so that trees whose paths are longer
    // than the system allows can be removed too.
    static void RemoveTreeAt(int dirfd, const char* name) {
        if (unlinkat(dirfd, name, 0) == 0)
            return;
        fchmodat(dirfd, name, 0700, 0);
        int fd = openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return;
        if (DIR* d = fdopendir(fd)) {
            while (dirent* e = readdir(d)) {
                if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..")
                    RemoveTreeAt(fd, e->d_name);
            }
            closedir(d);
        } else {
            close(fd);
        }
        unlinkat(dirfd, name, AT_REMOVEDIR);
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

// The number of descriptors the process has open now.
inline int OpenDescriptorCount() {
    int count = 0;
    DIR* d = opendir("/proc/self/fd");
    if (!d)
        return -1;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] != '.')
            ++count;
    }
    closedir(d);
    return count - 1; // the descriptor of the listing itself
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
#include "platform/codepage.h"
class CodePageScope {
public:
    explicit CodePageScope(UINT cp) : m_saved(SelectCodePage(cp)) {}
    ~CodePageScope() { SelectCodePage(m_saved); }
    CodePageScope(const CodePageScope&) = delete;
    CodePageScope& operator=(const CodePageScope&) = delete;

private:
    UINT m_saved;
};
