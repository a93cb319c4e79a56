#include "platform/win/window_api.h"

#include <algorithm>
#include <cstring>

#include "platform/base/winmsg.h"
#include "platform/win/modal_state.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window_object.h"

BOOL PostMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!WindowObject::IsLive(hWnd))
        return FALSE;
    ThreadMessageQueue().Post({hWnd, message, wParam, lParam});
    return TRUE;
}

LRESULT SendMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!WindowObject::IsLive(hWnd))
        return 0;
    return hWnd->Proc(message, wParam, lParam);
}

LRESULT DefWindowProcA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!WindowObject::IsLive(hWnd))
        return 0;
    return hWnd->DefaultProc(message, wParam, lParam);
}

BOOL IsWindow(HWND hWnd) {
    return WindowObject::IsLive(hWnd);
}

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
    if (!WindowObject::IsLive(hWnd))
        return FALSE;
    hWnd->SetText(lpString ? lpString : "");
    return TRUE;
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    if (lpString == nullptr || nMaxCount <= 0)
        return 0;
    // Terminated before the handle is checked, so a caller that ignores the result still reads an
    // empty text.
    lpString[0] = '\0';
    if (!WindowObject::IsLive(hWnd))
        return 0;
    const std::string& text = hWnd->Text();
    // One byte is kept for the NUL: a text of 5 bytes with nMaxCount 4 gives n = 3, and the NUL
    // goes to index 3.
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(nMaxCount - 1));
    std::memcpy(lpString, text.data(), n);
    lpString[n] = '\0';
    return static_cast<int>(n);
}

int GetWindowTextLengthA(HWND hWnd) {
    return WindowObject::IsLive(hWnd) ? static_cast<int>(hWnd->Text().size()) : 0;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    if (!WindowObject::IsLive(hWnd) || hWnd->Widget() == nullptr)
        return FALSE;
    QWidget* widget = hWnd->Widget();
    // Read before the switch, which changes it.
    BOOL wasVisible = widget->isVisible() ? TRUE : FALSE;
    switch (nCmdShow) {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_SHOWMINIMIZED:
        widget->showMinimized();
        break;
    case SW_RESTORE:
        widget->showNormal();
        break;
    // Any command not listed above also shows the widget. The flush can throw std::bad_alloc, and
    // the widget is then not shown by this call.
    default:
        // A window appears with the texts it has been given, not with the ones before them.
        if (widget->isWindow())
            FlushWindowUpdates();
        widget->show();
        if (widget->isWindow())
            widget->activateWindow();
        break;
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND hWnd) {
    // Qt counts a control as visible only while its dialog is visible too.
    return WindowObject::IsLive(hWnd) && hWnd->Widget() && hWnd->Widget()->isVisible();
}

BOOL IsIconic(HWND hWnd) {
    return WindowObject::IsLive(hWnd) && hWnd->Widget() && hWnd->Widget()->isMinimized();
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    if (lpRect == nullptr || !WindowObject::IsLive(hWnd) || hWnd->Widget() == nullptr)
        return FALSE;
    // A QWidget's size leaves out the window frame, so it serves as the client area.
    QSize size = hWnd->Widget()->size();
    *lpRect = {0, 0, size.width(), size.height()};
    return TRUE;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    if (!WindowObject::IsLive(hWnd))
        return FALSE;
    // A control without a widget counts as disabled, so this returns TRUE for it.
    BOOL wasDisabled = hWnd->IsEnabled() ? FALSE : TRUE;
    hWnd->SetEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd) {
    return WindowObject::IsLive(hWnd) && hWnd->IsEnabled();
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
    if (!WindowObject::IsLive(hDlg))
        return nullptr;
    // Searches direct children in template order; with duplicate numbers the first one wins.
    return hDlg->FindChild(nIDDlgItem);
}

BOOL EndDialog(HWND hDlg, LPARAM nResult) {
    if (!WindowObject::IsLive(hDlg) || hDlg->Kind() != WindowKind::Dialog)
        return FALSE;
    MarkModalRunEnded(hDlg, nResult);
    return TRUE;
}

BOOL DestroyWindow(HWND hWnd) {
    if (!WindowObject::IsLive(hWnd))
        return FALSE;
    // A dialog's parent is merely its owner: the dialog itself is held in the top-level list, so
    // the parent's DestroyChild would not find it.
    if (WindowObject* parent = hWnd->Parent(); parent && hWnd->Kind() != WindowKind::Dialog) {
        parent->DestroyChild(hWnd);
        return TRUE;
    }
    // Deletes the object, so hWnd must not be followed after this.
    DestroyTopLevelWindow(hWnd);
    return TRUE;
}

HWND SetFocus(HWND hWnd) {
    if (!WindowObject::IsLive(hWnd) || hWnd->Widget() == nullptr)
        return nullptr;
    hWnd->Widget()->setFocus();
    return nullptr;
}

HWND GetActiveWindow() {
    return InnermostModalDialog();
}

HWND SetActiveWindow(HWND hWnd) {
    // Taken from the modal runs, so activating a widget below does not by itself change what
    // GetActiveWindow reports.
    HWND previous = GetActiveWindow();
    if (WindowObject::IsLive(hWnd) && hWnd->Widget())
        hWnd->Widget()->activateWindow();
    return previous;
}
