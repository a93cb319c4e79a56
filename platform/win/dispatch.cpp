/*
 * Wraps calls into window and dialog procedures so that std::bad_alloc and CUserException end the
 * one message instead of unwinding into the caller. Other exceptions pass through.
 */
#include "platform/win/dispatch.h"

#include <new>

#include "platform/base/winmsg.h"
#include "platform/win/msgbox.h"
#include "platform/win/user_exception.h"
#include "platform/win/window_api.h"

namespace {

void ShowOutOfMemory() {
    try {
        AfxMessageBox("Out of memory.", MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    } catch (const std::bad_alloc&) {
        // Not even the box could be shown; the work stays abandoned all the same.
    }
}

LRESULT CallGuarded(DLGPROC call, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return call(window, message, wParam, lParam);
    } catch (const std::bad_alloc&) {
        ShowOutOfMemory();
    } catch (const CUserException&) {
    }
    // Reached only after a caught exception, so callers cannot tell an abandoned message from one
    // answered with 0.
    return 0;
}

} // namespace

LRESULT DispatchMessageGuarded(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallGuarded(&SendMessageA, window, message, wParam, lParam);
}

// Unlike CallGuarded, this catches only std::bad_alloc; a CUserException thrown by work reaches
// the caller.
void RunGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::bad_alloc&) {
        ShowOutOfMemory();
    }
}

LRESULT CallDialogProcGuarded(DLGPROC dialogProc, HWND dialog, UINT message, WPARAM wParam,
                              LPARAM lParam) {
    return CallGuarded(dialogProc, dialog, message, wParam, lParam);
}
