#pragma once

// The yardstick for the walker: the least one thread can do to total a tree by the program's
// counting rules. Each folder is read with getdents64 into a large buffer; each entry that is
// not a folder is examined once with fstatat relative to the folder's descriptor, without
// following links; folders are entered with openat relative to their parent's descriptor.
// Names beginning with '.' are skipped before any system call, so they are neither counted nor
// entered. A link counts as a file of its own size, a folder adds no size, a file its whole
// st_size. No path is ever built.

#include <cstdint>

struct FloorTotals {
    std::int64_t files = 0;
    std::int64_t bytes = 0;
};

// The same totals split as the summary window shows them: the files directly in the root, and
// those of all its subfolders' trees.
struct FloorSplit {
    FloorTotals top;
    FloorTotals below;
};

// Totals the tree at root. A folder that cannot be opened or read counts as nothing. The
// first walk allocates one read buffer per level of depth; later walks of no greater depth
// allocate nothing. Not reentrant: the buffers are shared by every walk.
FloorTotals FloorWalk(const char* root);

// The same walk, keeping the root's own files apart from the rest.
FloorSplit FloorWalkSplit(const char* root);
