#pragma once

// The program's start-up on this system, up to its WinMain:
//   1. the standard streams, each closed one opened on /dev/null (standard_streams.h, which
//      does this before any library starts as well);
//   2. the code page from the locale, then the raw command line, rebuilt from the program name
//      and the arguments, and its tail;
//   3. the limit on open descriptors, raised; with fewer than kFewestDescriptors - 3 free
//      besides the standard streams, the program ends with "name: too few file descriptors:
//      needs 13 free, found N" and status 1;
//   4. the toolkit's environment (toolkit_environment.h), 1 MiB stacks for the threads started
//      from now on, and the stack limit raised; when the inherited limit was below what the
//      deepest walk needs, everything after this runs on a thread with that stack;
//   5. the display connection (Qt is given the program name alone, so no argument is ever
//      taken as one of its options), which also makes the controls ready for any dialog; when
//      it cannot be made, the program ends with one line saying what is missing and status 1
//      (toolkit_start.h);
//   6. winMain, with the program's module, the tail (living for the whole run) and
//      SW_SHOWNORMAL.
// Memory that runs out outside the dispatch of a message ends the program with
// "name: Out of memory." and status 1 (start_failure.h).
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
