#include "platform/win/win32/held_posts.h"

#include <new>
#include <vector>

namespace {

int g_nHolds = 0;
bool g_bMenuLoopHold = false;

std::vector<MSG>& Held() {
    static std::vector<MSG> held;
    return held;
}

void PostHeld() {
    std::vector<MSG> held;
    held.swap(Held());
    // A message for a window that has gone since is dropped, as the system drops it.
    for (const MSG& msg : held)
        PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

void Release() {
    if (--g_nHolds == 0)
        PostHeld();
}

} // namespace

PostsHeld::PostsHeld() {
    ++g_nHolds;
}

PostsHeld::~PostsHeld() {
    Release();
}

void BeginMenuLoopHold() {
    if (g_bMenuLoopHold)
        return;
    g_bMenuLoopHold = true;
    ++g_nHolds;
}

void EndMenuLoopHold() {
    if (!g_bMenuLoopHold)
        return;
    g_bMenuLoopHold = false;
    Release();
}

BOOL CobblebyPostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    // A message for no window at all is refused at once, as the system refuses it.
    if (g_nHolds > 0 && (hWnd == nullptr || IsWindow(hWnd))) {
        try {
            MSG msg{};
            msg.hwnd = hWnd;
            msg.message = Msg;
            msg.wParam = wParam;
            msg.lParam = lParam;
            Held().push_back(msg);
            return TRUE;
        } catch (const std::bad_alloc&) {
        }
    }
    return PostMessageA(hWnd, Msg, wParam, lParam);
}
