#pragma once

// Bounds the arenas the C library's allocator keeps for the process's threads, before the
// read-ahead starts its workers: each worker allocates the listings the walker frees, and an
// arena of its own per worker keeps what it once held (docs/read-ahead.md, "Its bounds"). Does
// nothing where the allocator has no such arenas.
void LimitAllocatorArenas();
