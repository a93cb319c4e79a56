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

bool WorkAreaOf(HWND hWnd, RECT& work) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromWindow(hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor))
        return false;
    work = monitor.rcWork;
    return true;
}

} // namespace

void CentreDialog(HWND hDlg) {
    HWND hOwner = GetWindow(hDlg, GW_OWNER);
    RECT work;
    if (!WorkAreaOf(hOwner ? hOwner : hDlg, work))
        return;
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

void KeepInsideWorkArea(HWND hWnd) {
    RECT work;
    RECT own;
    if (!WorkAreaOf(hWnd, work) || !GetWindowRect(hWnd, &own))
        return;
    LONG x = KeptInside(own.left, own.right - own.left, work.left, work.right);
    LONG y = KeptInside(own.top, own.bottom - own.top, work.top, work.bottom);
    if (x != own.left || y != own.top)
        SetWindowPos(hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
