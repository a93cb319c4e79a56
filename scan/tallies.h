#pragma once

// The scan's running figures, fed by the two visitors while a walk runs and read and reset by
// the staged scan between its steps. Counters and sizes are signed 64-bit; a byte sum that
// would pass the largest value stays at it, so a figure never wraps.

#include "platform/base/wintypes.h"
#include "platform/text/cstringlist.h"

extern LONGLONG g_nFiles;      // files counted since the last reset
extern LONGLONG g_nBytes;      // their bytes (the first stage turns it into K in place)
extern LONGLONG g_nSubfolders; // subfolders queued since the last reset
extern LONGLONG g_nTotalFiles; // grand file total, carried to the end
extern LONGLONG g_nTotalK;     // grand size total in K, carried to the end

// The pending subfolders, most recently queued first. Constructed before any other static
// object of the program and destroyed after them; it owns its paths.
extern CStringList g_subfolderList;
// The node of the next subfolder to walk, or nullptr; valid while the list is unchanged.
extern POSITION g_posNextSubfolder;

// A file visitor: counts an entry whose name does not begin with '.' and adds its whole size.
void CountFile(const WIN32_FIND_DATAA* pFindData, LPCSTR pszPath);

// A subfolder visitor: queues a copy of the path at the head of g_subfolderList, then counts
// it. Allocation failure throws std::bad_alloc before anything is counted.
void QueueSubfolder(const WIN32_FIND_DATAA* pFindData, LPCSTR pszPath, int nPhase);

// Bytes to K: division by 1,024 truncating toward zero.
LONGLONG BytesToK(LONGLONG nBytes);

// a + b, held at the largest value instead of wrapping.
LONGLONG AddSaturated(LONGLONG a, LONGLONG b);
