#include "bench/tree_gen.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/base/unique_fd.h"

namespace {

// Bumped whenever a tree's shape changes, so that an old tree is not measured as a new one; the
// marker's first line also names the shape.
constexpr std::string_view kMarkerName = ".cobbleby-bench-tree";
constexpr std::string_view kMarkerHeader = "cobbleby bench tree 2";

// A tree of nested folders; the draws from the generator come in the order of the fields, so
// that a count of zero leaves the rest of the tree as it would be without it.
struct NestedLayout {
    std::uint64_t seed;
    int folders;
    int topFolders;
    int maxDepth;
    int hiddenFolders;
    int filesPerHiddenFolder;
    int files;
    int sparseFiles;
    int links;
};

constexpr NestedLayout kWalkLayout{0xC0BB1EB7, 4000, 24, 7, 24, 12, 100000, 0, 240};
constexpr NestedLayout kHomeLikeLayout{0xC0BB1E01, 6000, 40, 8, 30, 40, 150000, 6, 300};

constexpr std::uint64_t kWideSeed = 0xC0BB1E02;
constexpr int kWideFolders = 20000;
constexpr std::uint64_t kFlatSeed = 0xC0BB1E03;
constexpr int kFlatFiles = 200000;

struct ShapeName {
    TreeShape shape;
    std::string_view name;
};

constexpr ShapeName kShapeNames[] = {{TreeShape::Walk, "walk"},
                                     {TreeShape::HomeLike, "T1"},
                                     {TreeShape::Wide, "T2"},
                                     {TreeShape::Flat, "T3"},
                                     {TreeShape::Source200k, "src200k"},
                                     {TreeShape::Empty200k, "empty200k"},
                                     {TreeShape::Source2M, "src2m"},
                                     {TreeShape::Wide100k, "wide100k"},
                                     {TreeShape::Flat5M, "flat5m"}};

std::string_view NameOf(TreeShape shape) {
    for (const ShapeName& s : kShapeNames)
        if (s.shape == shape)
            return s.name;
    return "?";
}

// splitmix64: the same sequence on every machine and standard library, which the standard
// distributions do not promise.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number in [0, n).
    std::uint64_t Below(std::uint64_t n) { return Next() % n; }

private:
    std::uint64_t m_state;
};

std::string Base36(std::uint64_t n) {
    std::string s;
    do {
        s.insert(s.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36]);
        n /= 36;
    } while (n);
    return s;
}

// A name of mixed length, mostly short, made unique by the serial number it ends with.
std::string MakeName(Random& rng, std::uint64_t serial, bool withExtension) {
    static constexpr std::string_view kChars =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
        "0123456789_- ";
    static constexpr std::string_view kExtensions[] = {".txt", ".c",    ".h",      ".png",
                                                       ".so",  ".json", ".tar.gz", ".md"};
    std::uint64_t roll = rng.Below(100);
    std::size_t length = roll < 50   ? rng.Below(8)
                         : roll < 90 ? 8 + rng.Below(16)
                                     : 24 + rng.Below(40);
    std::string name;
    for (std::size_t i = 0; i < length; ++i)
        name += kChars[rng.Below(kChars.size())];
    // A name never begins with '.' by accident, nor with a space.
    name.insert(0, 1, 'a' + static_cast<char>(rng.Below(26)));
    name += '~';
    name += Base36(serial);
    if (withExtension && rng.Below(4) != 0)
        name += kExtensions[rng.Below(std::size(kExtensions))];
    return name;
}

// Mostly small apparent sizes, with a few of some megabytes.
std::int64_t MakeSize(Random& rng) {
    std::uint64_t roll = rng.Below(100);
    if (roll < 8)
        return 0;
    if (roll < 55)
        return static_cast<std::int64_t>(1 + rng.Below(1024));
    if (roll < 88)
        return static_cast<std::int64_t>(1024 + rng.Below(15 * 1024));
    if (roll < 99)
        return static_cast<std::int64_t>(16 * 1024 + rng.Below(240 * 1024));
    return static_cast<std::int64_t>(256 * 1024 + rng.Below(4 * 1024 * 1024));
}

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

void MakeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0755) != 0)
        Fail("cannot make folder", path);
}

void MakeFile(const std::string& path, std::int64_t size) {
    UniqueFd fd(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!fd || ftruncate(fd.get(), size) != 0)
        Fail("cannot make file", path);
}

void MakeLink(const std::string& target, const std::string& path) {
    if (symlink(target.c_str(), path.c_str()) != 0)
        Fail("cannot make link", path);
}

struct Folder {
    std::string path;
    int depth;
    bool hidden; // it, or a folder above it, begins with '.'
};

TreeTotals GenerateNested(const std::string& root, const NestedLayout& layout) {
    Random rng(layout.seed);
    TreeTotals totals;
    std::vector<Folder> folders{{root, 0, false}};

    // Visible folders: a first layer under the root, then each under a random earlier folder
    // that is not yet at the deepest level.
    for (int i = 1; i <= layout.folders; ++i) {
        std::size_t parent = 0;
        if (i > layout.topFolders) {
            do
                parent = 1 + rng.Below(folders.size() - 1);
            while (folders[parent].depth >= layout.maxDepth);
        }
        Folder f{folders[parent].path + "/" + MakeName(rng, i, false), folders[parent].depth + 1,
                 false};
        MakeFolder(f.path);
        folders.push_back(std::move(f));
        ++totals.folders;
        ++totals.entries;
    }
    std::size_t visibleFolders = folders.size();

    // Hidden folders, each with files and a subfolder of its own, none of which count.
    for (int i = 0; i < layout.hiddenFolders; ++i) {
        const Folder& parent = folders[rng.Below(visibleFolders)];
        std::string path = parent.path + "/." + MakeName(rng, i, false);
        MakeFolder(path);
        MakeFolder(path + "/inner");
        totals.entries += 2;
        for (int j = 0; j < layout.filesPerHiddenFolder; ++j) {
            MakeFile(path + (j % 2 ? "/inner/" : "/") + MakeName(rng, j, true), MakeSize(rng));
            ++totals.entries;
        }
    }

    // Files: most spread evenly, a quarter crowded into one folder in fifty, so that folder
    // sizes range from empty to several hundred entries. One in a hundred names is hidden.
    for (int i = 0; i < layout.files; ++i) {
        std::size_t where =
            rng.Below(4) == 0 ? 50 * rng.Below(visibleFolders / 50) : rng.Below(visibleFolders);
        bool hidden = rng.Below(100) == 0;
        std::string name(hidden ? 1 : 0, '.');
        name += MakeName(rng, i, true);
        std::int64_t size = MakeSize(rng);
        MakeFile(folders[where].path + "/" + name, size);
        ++totals.entries;
        if (!hidden) {
            ++totals.files;
            totals.bytes += size;
        }
    }

    // Sparse files over 4 GiB, as disk images and virtual machines are: sizes past 32 bits.
    for (int i = 0; i < layout.sparseFiles; ++i) {
        std::int64_t size = static_cast<std::int64_t>((4ull << 30) + rng.Below(8ull << 30));
        const Folder& at = folders[1 + rng.Below(visibleFolders - 1)];
        MakeFile(at.path + "/" + MakeName(rng, i, false) + ".img", size);
        ++totals.entries;
        ++totals.files;
        totals.bytes += size;
    }

    // Links, counted as files of their own size (the length of their target): to a file that
    // may or may not be there, to the folder above (a loop if it were followed), and dangling.
    for (int i = 0; i < layout.links; ++i) {
        const Folder& at = folders[1 + rng.Below(visibleFolders - 1)];
        std::string target;
        switch (i % 3) {
        case 0:
            target = "../" + MakeName(rng, i, true);
            break;
        case 1:
            target = "..";
            break;
        default:
            target = "/nonexistent/" + MakeName(rng, i, false);
            break;
        }
        MakeLink(target, at.path + "/link-" + MakeName(rng, i, false));
        ++totals.entries;
        ++totals.files;
        totals.bytes += static_cast<std::int64_t>(target.size());
    }
    return totals;
}

// Wide: many immediate subfolders of a few small files each.
TreeTotals GenerateWide(const std::string& root) {
    Random rng(kWideSeed);
    TreeTotals totals;
    for (int i = 0; i < kWideFolders; ++i) {
        char serial[16];
        std::snprintf(serial, sizeof serial, "d%05d-", i);
        std::string folder = root + "/" + serial + MakeName(rng, i, false);
        MakeFolder(folder);
        ++totals.folders;
        ++totals.entries;
        for (std::uint64_t j = 0, n = 1 + rng.Below(3); j < n; ++j) {
            auto size = static_cast<std::int64_t>(rng.Below(8192));
            MakeFile(folder + "/" + MakeName(rng, j, true), size);
            ++totals.entries;
            ++totals.files;
            totals.bytes += size;
        }
    }
    return totals;
}

// Flat: many files directly in the folder.
TreeTotals GenerateFlat(const std::string& root) {
    Random rng(kFlatSeed);
    TreeTotals totals;
    for (int i = 0; i < kFlatFiles; ++i) {
        std::int64_t size = MakeSize(rng);
        MakeFile(root + "/" + MakeName(rng, i, true), size);
        ++totals.entries;
        ++totals.files;
        totals.bytes += size;
    }
    return totals;
}

// Nested folders as a source tree has them: the root's ten subfolders, then ten in each of
// those, level by level, until there are folders in all; each holds filesPerFolder small files.
// Each parent is opened once and its subfolders and their files are made relative to it.
TreeTotals GenerateBreadthFirst(const std::string& root, std::uint64_t seed, int folders,
                                int filesPerFolder) {
    constexpr int kFanOut = 10;
    static constexpr const char* kNames[] = {"main.c", "util.h", "notes.txt"};
    Random rng(seed);
    TreeTotals totals;
    std::vector<std::string> level{root};
    int made = 0;
    while (made < folders) {
        std::vector<std::string> next;
        next.reserve(level.size() * kFanOut);
        for (const std::string& parent : level) {
            if (made == folders)
                break;
            UniqueFd dir(open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (!dir)
                Fail("cannot open", parent);
            for (int i = 0; i < kFanOut && made < folders; ++i, ++made) {
                std::string name = "dir" + std::to_string(i);
                if (mkdirat(dir.get(), name.c_str(), 0755) != 0)
                    Fail("cannot make folder", parent + "/" + name);
                ++totals.folders;
                ++totals.entries;
                for (int j = 0; j < filesPerFolder; ++j) {
                    std::string file = name + "/" + kNames[j % 3];
                    auto size = static_cast<std::int64_t>(1 + rng.Below(8192));
                    UniqueFd fd(openat(dir.get(), file.c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
                    if (!fd || ftruncate(fd.get(), size) != 0)
                        Fail("cannot make file", parent + "/" + file);
                    ++totals.files;
                    ++totals.entries;
                    totals.bytes += size;
                }
                next.push_back(parent + "/" + name);
            }
        }
        level = std::move(next);
    }
    return totals;
}

// Many empty entries directly in the root: folders or empty files, named by serial number.
TreeTotals GenerateManyEmpty(const std::string& root, int count, bool folders) {
    TreeTotals totals;
    UniqueFd dir(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        Fail("cannot open", root);
    for (int i = 0; i < count; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, folders ? "sub%07d" : "f%07d", i);
        if (folders) {
            if (mkdirat(dir.get(), name, 0755) != 0)
                Fail("cannot make folder", root + "/" + name);
            ++totals.folders;
        } else {
            int fd = openat(dir.get(), name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0)
                Fail("cannot make file", root + "/" + name);
            close(fd);
            ++totals.files;
        }
        ++totals.entries;
    }
    return totals;
}

TreeTotals Generate(const std::string& root, TreeShape shape) {
    switch (shape) {
    case TreeShape::Source200k:
        return GenerateBreadthFirst(root, 0xC0BB1E10, 200000, 2);
    case TreeShape::Empty200k:
        return GenerateBreadthFirst(root, 0xC0BB1E11, 200000, 0);
    case TreeShape::Source2M:
        return GenerateBreadthFirst(root, 0xC0BB1E12, 2000000, 2);
    case TreeShape::Wide100k:
        return GenerateManyEmpty(root, 100000, true);
    case TreeShape::Flat5M:
        return GenerateManyEmpty(root, 5000000, false);
    case TreeShape::HomeLike:
        return GenerateNested(root, kHomeLikeLayout);
    case TreeShape::Wide:
        return GenerateWide(root);
    case TreeShape::Flat:
        return GenerateFlat(root);
    case TreeShape::Walk:
        break;
    }
    return GenerateNested(root, kWalkLayout);
}

std::string MarkerPath(const std::string& root) {
    return root + "/" + std::string(kMarkerName);
}

// The marker's first line: the generator's version and the tree's shape.
std::string MarkerHeader(TreeShape shape) {
    return std::string(kMarkerHeader) + " " + std::string(NameOf(shape));
}

void WriteMarker(const std::string& root, TreeShape shape, const TreeTotals& t) {
    std::string tmp = MarkerPath(root) + ".tmp";
    {
        std::ofstream out(tmp);
        out << MarkerHeader(shape) << "\nfiles " << t.files << "\nbytes " << t.bytes << "\nfolders "
            << t.folders << "\nentries " << t.entries << "\n";
        if (!out.flush())
            Fail("cannot write", tmp);
    }
    if (rename(tmp.c_str(), MarkerPath(root).c_str()) != 0)
        Fail("cannot write", MarkerPath(root));
}

bool ReadMarker(const std::string& root, TreeShape shape, TreeTotals& t) {
    std::ifstream in(MarkerPath(root));
    std::string header;
    if (!std::getline(in, header))
        return false;
    if (header != MarkerHeader(shape))
        throw std::runtime_error("the tree at " + root + " was made by another version of the " +
                                 "benchmark, or is of another shape; remove it to have it made " +
                                 "again");
    std::string key;
    in >> key >> t.files >> key >> t.bytes >> key >> t.folders >> key >> t.entries;
    if (!in)
        throw std::runtime_error("the marker of the tree at " + root + " is damaged");
    return true;
}

bool IsEmptyFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_empty(path, error) && !error;
}

} // namespace

std::optional<TreeShape> TreeShapeNamed(std::string_view name) {
    for (const ShapeName& s : kShapeNames)
        if (s.name == name)
            return s.shape;
    return std::nullopt;
}

TreeTotals EnsureTree(const std::string& root, TreeShape shape) {
    TreeTotals totals;
    struct stat st {};
    if (stat(root.c_str(), &st) == 0) {
        if (ReadMarker(root, shape, totals))
            return totals;
        if (!S_ISDIR(st.st_mode) || !IsEmptyFolder(root))
            throw std::runtime_error(root + " exists but holds no finished benchmark tree; " +
                                     "remove it or give another folder");
    } else {
        MakeFolder(root);
    }
    totals = Generate(root, shape);
    WriteMarker(root, shape, totals);
    return totals;
}
