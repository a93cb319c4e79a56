#pragma once

// The program's start-up on this system, up to its WinMain:
//   1. the code page from the locale, then the raw command line, rebuilt from the program name
//      and the arguments, and its tail;
//   2. the raised limit on open descriptors;
//   3. the display connection (Qt is given the program name alone, so no argument is ever
//      taken as one of its options), which also makes the controls ready for any dialog;
//   4. winMain, with the program's module, the tail (living for the whole run) and
//      SW_SHOWNORMAL.
// Returns what winMain returns.

#include "platform/base/winhandles.h"

using WINMAIN = int (*)(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine,
                        int nCmdShow);

// display names the display platform to use instead of the one the environment gives, or is
// null to keep the environment's. "offscreen" is for a program that shows no window to
// anyone: Qt's notes about that display are kept quiet, and a message box, which no one could
// answer, is written to standard error as "caption: text" and returns IDOK.
int RunWinMain(int argc, char** argv, const char* display, WINMAIN winMain);

// The id under which the desktop knows the program: its desktop entry's name, and the
// application id of its windows on Wayland.
constexpr const char* kDesktopId = "io.github.cobbleby.Cobbleby";
