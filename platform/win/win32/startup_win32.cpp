#include "platform/win/startup.h"

#include <string>
#include <string_view>

#include "platform/base/winmsg.h"
#include "platform/files/win32/ansi_spelling.h"
#include "platform/text/cmdline.h"
#include "platform/text/codepage.h"
#include "platform/win/module.h"
#include "platform/win/win32/com_apartment.h"
#include "platform/win/win32/copy_key.h"
#include "platform/win/win32/unseen.h"

int RunWinMain(int, char**, const char* display, WINMAIN winMain) {
    SelectCodePageFromSystem();
    // The system keeps the raw line in UTF-16; the tail is taken from it by the same rules as
    // elsewhere, less the quotes around a folder, and given in its ANSI spelling, so that a
    // folder with no ANSI name is still the folder (the ANSI line would give best fits or '?').
    static std::string tail(AnsiSpelling(UnquotedFolder(CommandLineTail(GetCommandLineW()))));
    SetRunUnseen(display != nullptr && std::string_view(display) == "offscreen");
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    // COM, for the accessibility services the dialogs use, lives as long as the program's run.
    ComApartment apartment;
    // Ctrl+C reaches a dialog whichever loop takes the key from the queue, for the whole run.
    CopyKeyHook copyKey;
    return winMain(GetModuleHandleA(nullptr), nullptr, tail.data(), SW_SHOWNORMAL);
}
