#pragma once

// The floor spread over threads: the same calls as the one-thread floor (getdents64, fstatat
// relative to the folder's descriptor without following links, subfolders opened relative to
// their parent with O_NOFOLLOW, dot-names skipped before any system call), made by several
// threads sharing a stack of folders still to be walked, the last found taken first. It is the
// least a walk can take when it lists folders side by side: the yardstick for a read-ahead.

#include "bench/floor_walk.h"

// Totals the tree at root with threads threads (the calling thread among them; at least one),
// by the same counting rules and with the same split as FloorWalkSplit. A folder that cannot be
// opened or read counts as nothing; where a thread cannot be started the others do its share.
// A folder waiting on the stack holds a reference to its parent's descriptor, so the
// descriptors open at once are those of folders with subfolders still waiting, never one per
// folder waiting: about the tree's depth times the threads at most (some 60 for /usr with 15
// threads). Under a lower limit the folders that cannot be opened count as nothing.
// Reentrant: each walk has its own buffers, one per thread.
FloorSplit FloorWalkParallel(const char* root, int threads);
