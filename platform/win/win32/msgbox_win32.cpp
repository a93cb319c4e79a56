#include "platform/win/msgbox.h"

#include <cstdio>

#include "platform/win/appname.h"
#include "platform/win/win32/held_posts.h"
#include "platform/win/win32/unseen.h"

namespace {

// Made on first use, so the hook can be set even during static initialisation.
std::function<int(const MessageBoxRecord&)>& Hook() {
    static std::function<int(const MessageBoxRecord&)> hook;
    return hook;
}

} // namespace

int AfxMessageBox(LPCSTR lpszText, UINT nType) {
    const char* pszText = lpszText ? lpszText : "";
    if (Hook())
        return Hook()({pszText, AfxGetAppName(), nType});
    if (RunsUnseen()) {
        std::fprintf(stderr, "%s: %s\n", AfxGetAppName(), pszText);
        std::fflush(stderr);
        return IDOK;
    }
    // The box's loop is the system's: the scan's steps wait for it, so that it answers at once.
    PostsHeld held;
    return MessageBoxA(GetActiveWindow(), pszText, AfxGetAppName(), nType);
}

// An empty function takes the hook away again.
void SetMessageBoxHook(std::function<int(const MessageBoxRecord&)> hook) {
    Hook() = std::move(hook);
}
