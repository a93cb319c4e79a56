/*
 * Subclasses a dialog's static controls so that a text change is followed by a measurement and, if
 * needed, a resize. FitStaticTextsToTheirTexts swaps the procedure of each eligible child and
 * keeps the replaced one in a window property, where FittingStaticProc finds it to pass messages
 * on. After WM_SETTEXT, Fit widens the control, sometimes the dialog too, and repaints. Nothing
 * shrinks back when a shorter text follows.
 */
#include "platform/win/win32/static_fit.h"

#include <algorithm>
#include <string>

namespace {

constexpr char kSuperProperty[] = "Cobbleby.StaticSuper";

bool Grows(HWND hStatic) {
    auto style = static_cast<DWORD>(GetWindowLongPtrA(hStatic, GWL_STYLE));
    // The type is a number in the low bits, not a set of flags, and SS_LEFT is 0, so it is masked
    // and compared whole.
    DWORD kind = style & SS_TYPEMASK;
    return kind == SS_LEFT || kind == SS_RIGHT || kind == SS_CENTER;
}

// The width the text needs in the control's font, in pixels.
int TextWidth(HWND hStatic) {
    int nLength = GetWindowTextLengthA(hStatic);
    std::string text(static_cast<std::size_t>(nLength) + 1, '\0');
    // The length call may report more than the text holds, so the count really copied is the one
    // measured.
    nLength = GetWindowTextA(hStatic, text.data(), nLength + 1);
    HDC hDC = GetDC(hStatic);
    if (hDC == nullptr)
        return 0;
    auto hFont = reinterpret_cast<HFONT>(SendMessageA(hStatic, WM_GETFONT, 0, 0));
    HGDIOBJ hOld = hFont ? SelectObject(hDC, hFont) : nullptr;
    SIZE size{};
    GetTextExtentPoint32A(hDC, text.c_str(), nLength, &size);
    if (hOld)
        SelectObject(hDC, hOld);
    ReleaseDC(hStatic, hDC);
    return size.cx;
}

void Fit(HWND hStatic) {
    RECT client;
    GetClientRect(hStatic, &client);
    int nNeeded = TextWidth(hStatic);
    if (nNeeded <= client.right)
        return;
    HWND hDlg = GetParent(hStatic);
    RECT own;
    GetWindowRect(hStatic, &own);
    // SetWindowPos places a child in its parent's client coordinates, not the screen's.
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&own), 2);
    int nGrow = nNeeded - client.right;
    auto kind = static_cast<DWORD>(GetWindowLongPtrA(hStatic, GWL_STYLE)) & SS_TYPEMASK;
    // With left 100, client width 40 and a text of 60, nGrow is 20: the left edge becomes 80, 90
    // or 100 for right, centre or left alignment.
    int nLeft = kind == SS_RIGHT    ? own.left - nGrow
                : kind == SS_CENTER ? own.left - nGrow / 2
                                    : own.left;
    // The width is not cut here, so a control stopped at 0 extends further right instead.
    nLeft = std::max(nLeft, 0);
    int nWidth = own.right - own.left + nGrow;
    RECT dialogClient;
    GetClientRect(hDlg, &dialogClient);
    bool bDialogGrows = nLeft + nWidth > dialogClient.right;
    if (int nPast = nLeft + nWidth - dialogClient.right; nPast > 0) {
        RECT outer;
        GetWindowRect(hDlg, &outer);
        SetWindowPos(hDlg, nullptr, 0, 0, outer.right - outer.left + nPast,
                     outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowPos(hStatic, nullptr, nLeft, own.top, nWidth, own.bottom - own.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Painted now: while the program scans, its posted messages keep the system from painting.
    RedrawWindow(bDialogGrows ? hDlg : hStatic, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

LRESULT CALLBACK FittingStaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto super = reinterpret_cast<WNDPROC>(GetPropA(hWnd, kSuperProperty));
    if (super == nullptr)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    // The last message a window gets: the property goes now, and super, read beforehand, still
    // receives the message.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
        RemovePropA(hWnd, kSuperProperty);
        return CallWindowProcA(super, hWnd, message, wParam, lParam);
    }
    // The replaced procedure stores the new text first; Fit then reads it back from the control.
    LRESULT lResult = CallWindowProcA(super, hWnd, message, wParam, lParam);
    if (message == WM_SETTEXT)
        Fit(hWnd);
    return lResult;
}

} // namespace

// Call it once per dialog: a second pass would store FittingStaticProc as its own super, and it
// would call itself without end.
void FitStaticTextsToTheirTexts(HWND hDlg) {
    for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild != nullptr;
         hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        char szClass[16];
        if (GetClassNameA(hChild, szClass, sizeof szClass) == 0 ||
            lstrcmpiA(szClass, "Static") != 0 || !Grows(hChild))
            continue;
        auto super = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hChild, GWLP_WNDPROC));
        // The property must be in place before the swap, because FittingStaticProc without it
        // falls back to DefWindowProcA.
        if (super == nullptr || !SetPropA(hChild, kSuperProperty, reinterpret_cast<HANDLE>(super)))
            continue;
        SetWindowLongPtrA(hChild, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FittingStaticProc));
    }
}
