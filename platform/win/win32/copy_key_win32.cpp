#include "platform/win/win32/copy_key.h"

#include <cstring>

#include "platform/base/winmsg.h"

namespace {

bool Held(int key) {
    return GetKeyState(key) < 0;
}

bool IsCopyKey(const MSG& msg) {
    return msg.message == WM_KEYDOWN && msg.wParam == 'C' && Held(VK_CONTROL) && !Held(VK_SHIFT) &&
           !Held(VK_MENU);
}

// The enabled dialog that the window is, or lies in; nullptr for any other window.
HWND DialogOf(HWND hWnd) {
    HWND root = hWnd ? GetAncestor(hWnd, GA_ROOT) : nullptr;
    char className[8] = {};
    if (root == nullptr || GetClassNameA(root, className, sizeof className) == 0)
        return nullptr;
    return std::strcmp(className, "#32770") == 0 && IsWindowEnabled(root) ? root : nullptr;
}

// Called for each message a loop of the thread takes from the queue: Ctrl+C becomes the
// dialog's Copy command, and the key itself a message that does nothing (so that no control
// reads it as well). A look at the queue that leaves the message there is passed over, as
// the message is seen again when it is taken.
LRESULT CALLBACK TakeCopyKey(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && (wParam & PM_REMOVE)) {
        auto* msg = reinterpret_cast<MSG*>(lParam);
        if (IsCopyKey(*msg)) {
            if (HWND dialog = DialogOf(msg->hwnd)) {
                msg->message = WM_NULL;
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(ID_EDIT_COPY, 0), 0);
            }
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

CopyKeyHook::CopyKeyHook()
    : m_hook(SetWindowsHookExA(WH_GETMESSAGE, TakeCopyKey, nullptr, GetCurrentThreadId())) {}

CopyKeyHook::~CopyKeyHook() {
    if (m_hook != nullptr)
        UnhookWindowsHookEx(m_hook);
}
