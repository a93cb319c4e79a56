#pragma once

// The scan's running figures, fed by the two visitors while a walk runs and read and reset by
// the staged scan between its steps. Counters and sizes are signed 64-bit; a byte sum that
// would pass the largest value stays at it, so a figure never wraps, and every figure the
// window shows stays at or below MAX_FIGURE, so that it passes the dialog's 17-character check.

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

// The largest figure: the K of the largest byte sum, 9,007,199,254,740,991. Its sixteen digits
// and the blank the totals carry make 17 characters. The subfolder count needs no hold: the
// queue of their paths would use up memory long before.
const LONGLONG MAX_FIGURE = 0x7FFFFFFFFFFFFFFFLL / 1024;

// A file visitor: counts an entry whose name does not begin with '.' and adds its whole size.
// The count stays at MAX_FIGURE once it is there.
void CountFile(const WIN32_FIND_DATAA* pFindData, LPCSTR pszPath);

// A subfolder visitor: queues a copy of the path at the head of g_subfolderList, then counts
// it. Allocation failure throws std::bad_alloc before anything is counted.
void QueueSubfolder(const WIN32_FIND_DATAA* pFindData, LPCSTR pszPath, int nPhase);

// Bytes to K: division by 1,024 truncating toward zero.
LONGLONG BytesToK(LONGLONG nBytes);

// a + b, held at the largest value instead of wrapping.
LONGLONG AddSaturated(LONGLONG a, LONGLONG b);

// a + b for a figure of files or K (both at least 0), held at MAX_FIGURE: the total of two K
// figures at most MAX_FIGURE each would otherwise take seventeen digits.
LONGLONG AddToFigure(LONGLONG a, LONGLONG b);
