#pragma once

// The benchmarks' fixture trees, made deterministically (the same names, sizes and shape on every
// machine) once under a folder and reused while the marker file in it says it is complete.
//
// Files are sized with ftruncate, so they cost no disk blocks however large they claim to be.
// Names are of one to about seventy bytes. A few names begin with '.', files and whole folders
// both, and a few entries are symbolic links (to a file, to a folder above, and dangling), so
// that the counting rules are exercised: dot-names are neither counted nor descended into,
// links are never followed and count as files of their own size.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class TreeShape {
    // bench_walk's tree: about 100,000 files in about 4,000 folders to depth 7, 24 immediate
    // subfolders, 24 dot-folders with contents, 240 links.
    Walk,
    // T1, home-like: about 150,000 files in about 6,000 folders to depth 8 under 40 immediate
    // subfolders, six sparse files of 4 to 12 GiB, 30 dot-folders with contents, 300 links.
    HomeLike,
    // T2, wide: 20,000 immediate subfolders of one to three small files each.
    Wide,
    // T3, flat: 200,000 files directly in the folder.
    Flat,
    // The memory pass's trees, none with dot-names or links, and no files both directly in the
    // root and below it (so the size total is the bytes' K, however it is split):
    // src200k, a source tree's shape: 200,000 nested folders, ten to a folder breadth first
    // (six levels), of two small files each.
    Source200k,
    // empty200k: the same 200,000 folders with no files.
    Empty200k,
    // src2m: 2,000,000 folders of the first shape (seven levels), 4,000,000 files.
    Source2M,
    // wide100k: 100,000 empty immediate subfolders.
    Wide100k,
    // flat5m: 5,000,000 empty files directly in the folder.
    Flat5M,
};

// The shape a name stands for: "walk", "T1", "T2", "T3" or a memory tree's name above; nothing
// for any other name.
std::optional<TreeShape> TreeShapeNamed(std::string_view name);

struct TreeTotals {
    std::int64_t files = 0;   // entries the counting rules count as files
    std::int64_t bytes = 0;   // their sizes added up
    std::int64_t folders = 0; // folders walked, the root excluded
    std::int64_t entries = 0; // every name in the tree, dot-names and their contents included
};

// Makes the tree of that shape at root, or reuses it when a complete tree of this shape and
// generator version is already there, and returns its totals as the counting rules give them.
// A root that exists but holds something else, or an unfinished tree, is left alone and
// reported: it throws std::runtime_error with a message naming the folder.
TreeTotals EnsureTree(const std::string& root, TreeShape shape = TreeShape::Walk);
