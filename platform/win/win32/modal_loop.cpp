#include "platform/win/win32/modal_loop.h"

#include "platform/win/win32/unseen.h"

namespace {

// Keyboard, mouse and painting: what is served between two posted messages.
constexpr UINT kInputAndPainting = PM_QS_INPUT | PM_QS_PAINT;

bool GoesOn(const ModalRun& run) {
    return IsWindow(run.Dialog()) && !run.Ended();
}

void Deliver(HWND hDlg, MSG& msg) {
    if (IsWindow(hDlg) && IsDialogMessageA(hDlg, &msg))
        return;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

// Delivers one message fetched with the filter given; false when none waited, or it was
// WM_QUIT (then bQuit is set).
bool DeliverOne(HWND hDlg, UINT filter, bool& bQuit) {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | filter))
        return false;
    if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        bQuit = true;
        return false;
    }
    Deliver(hDlg, msg);
    return true;
}

// Waits for the next message of any kind and delivers it; false for WM_QUIT or a failure.
bool WaitAndDeliver(HWND hDlg) {
    MSG msg;
    BOOL bGot = GetMessageA(&msg, nullptr, 0, 0);
    if (bGot == 0)
        PostQuitMessage(static_cast<int>(msg.wParam));
    if (bGot <= 0)
        return false;
    Deliver(hDlg, msg);
    return true;
}

} // namespace

INT_PTR RunModalLoop(ModalRun& run) {
    HWND hDlg = run.Dialog();
    bool bShowPending = IsWindow(hDlg) && !IsWindowVisible(hDlg) && !RunsUnseen();
    bool bQuit = false;
    while (GoesOn(run) && !bQuit) {
        bool bPosted = DeliverOne(hDlg, PM_QS_POSTMESSAGE, bQuit);
        if (!GoesOn(run) || bQuit)
            break;
        if (bShowPending) {
            bShowPending = false;
            ShowWindow(hDlg, SW_SHOWNORMAL);
        }
        bool bServed = false;
        while (GoesOn(run) && DeliverOne(hDlg, kInputAndPainting, bQuit))
            bServed = true;
        if (!bPosted && !bServed && GoesOn(run) && !bQuit && !WaitAndDeliver(hDlg))
            break;
    }
    return IsWindow(hDlg) ? run.Result() : -1;
}
