#include "platform/win/startup.h"

#include <string>
#include <string_view>

#include "platform/base/winmsg.h"
#include "platform/text/cmdline.h"
#include "platform/text/codepage.h"
#include "platform/win/module.h"
#include "platform/win/win32/copy_key.h"
#include "platform/win/win32/unseen.h"

int RunWinMain(int, char**, const char* display, WINMAIN winMain) {
    SelectCodePageFromSystem();
    // The system keeps the raw line; the tail is taken from it by the same rules as elsewhere.
    static std::string tail(CommandLineTail(GetCommandLineA()));
    SetRunUnseen(display != nullptr && std::string_view(display) == "offscreen");
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    // Ctrl+C reaches a dialog whichever loop takes the key from the queue, for the whole run.
    CopyKeyHook copyKey;
    return winMain(GetModuleHandleA(nullptr), nullptr, tail.data(), SW_SHOWNORMAL);
}
