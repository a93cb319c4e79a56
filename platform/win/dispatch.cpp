#include "platform/win/dispatch.h"

#include <new>

#include "platform/afx/ddx.h"
#include "platform/base/winmsg.h"
#include "platform/win/msgbox.h"
#include "platform/win/window_api.h"

LRESULT DispatchMessageGuarded(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return SendMessageA(hWnd, message, wParam, lParam);
    } catch (const std::bad_alloc&) {
        try {
            AfxMessageBox("Out of memory.", MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
        } catch (const std::bad_alloc&) {
            // Not even the box could be shown; the message stays abandoned all the same.
        }
    } catch (const CUserException&) {
    }
    return 0;
}
