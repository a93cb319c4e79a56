/*
 * Gathers a scan's figures in plain globals: one visitor adds files and their bytes, the other
 * puts subfolder paths at the head of a list. Sums go through helpers that stop at a limit instead
 * of wrapping. Nothing here locks, so visitors and readers must not run at the same time.
 */
#include "scan/tallies.h"

#include <limits>

LONGLONG g_nFiles = 0;
LONGLONG g_nBytes = 0;
LONGLONG g_nSubfolders = 0;
LONGLONG g_nTotalFiles = 0;
LONGLONG g_nTotalK = 0;

// Constructed ahead of every other static object, whatever the link order, and so destroyed
// after them all.
__attribute__((init_priority(200))) CStringList g_subfolderList(10);
POSITION g_posNextSubfolder = nullptr;

LONGLONG AddSaturated(LONGLONG a, LONGLONG b) {
    LONGLONG nSum;
    // Overflow needs two operands of the same sign, so the sign of b alone tells which limit was
    // passed.
    if (__builtin_add_overflow(a, b, &nSum))
        return b > 0 ? std::numeric_limits<LONGLONG>::max() : std::numeric_limits<LONGLONG>::min();
    return nSum;
}

LONGLONG AddToFigure(LONGLONG a, LONGLONG b) {
    LONGLONG nSum = AddSaturated(a, b);
    return nSum > MAX_FIGURE ? MAX_FIGURE : nSum;
}

void CountFile(const WIN32_FIND_DATAA* pFindData, LPCSTR) {
    if (pFindData->cFileName[0] == '.')
        return;
    if (g_nFiles < MAX_FIGURE)
        ++g_nFiles;
    // Joins the two 32-bit halves: high 1 and low 0 give 4,294,967,296 bytes. The cast comes
    // before the shift because shifting a 32-bit value by 32 is undefined.
    auto nSize =
        static_cast<LONGLONG>((static_cast<unsigned long long>(pFindData->nFileSizeHigh) << 32) |
                              pFindData->nFileSizeLow);
    g_nBytes = AddSaturated(g_nBytes, nSize);
}

void QueueSubfolder(const WIN32_FIND_DATAA*, LPCSTR pszPath, int) {
    g_subfolderList.AddHead(pszPath);
    ++g_nSubfolders;
}

LONGLONG BytesToK(LONGLONG nBytes) {
    return nBytes / 1024;
}
