/*
 * Places a dialog by centring it on a rectangle, its owner's or the work area, and then pushing
 * the result back inside the work area.
 */
#include "platform/win/win32/centre.h"

#include <algorithm>

namespace {

LONG Centred(LONG nOuterLow, LONG nOuterHigh, LONG nSize) {
    // For a span of 200 between 100 and 500 this gives 100 + (400 - 200) / 2 = 200.
    return nOuterLow + (nOuterHigh - nOuterLow - nSize) / 2;
}

// Moves a position so that a span of nSize stays inside [nLow, nHigh), its start first.
LONG KeptInside(LONG nPos, LONG nSize, LONG nLow, LONG nHigh) {
    // The lower bound is applied last, so a dialog too large for the area keeps its top left
    // corner visible: 900 in [0, 800) gives -100, then 0.
    return std::max(nLow, std::min(nPos, nHigh - nSize));
}

} // namespace

void CentreDialog(HWND hDlg) {
    HWND hOwner = GetWindow(hDlg, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    HMONITOR hMonitor = MonitorFromWindow(hOwner ? hOwner : hDlg, MONITOR_DEFAULTTOPRIMARY);
    if (!GetMonitorInfoA(hMonitor, &monitor))
        return;
    RECT work = monitor.rcWork;
    RECT around = work;
    if (hOwner && IsWindowVisible(hOwner) && !IsIconic(hOwner))
        GetWindowRect(hOwner, &around);
    RECT own;
    GetWindowRect(hDlg, &own);
    LONG cx = own.right - own.left;
    LONG cy = own.bottom - own.top;
    LONG x = KeptInside(Centred(around.left, around.right, cx), cx, work.left, work.right);
    LONG y = KeptInside(Centred(around.top, around.bottom, cy), cy, work.top, work.bottom);
    SetWindowPos(hDlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
