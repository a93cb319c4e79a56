#pragma once

// The program's start-up and exit, around the application object's InitInstance:
//   1. the code page from the locale, then the command-line tail, taken from a raw line
//      rebuilt from the program name and the arguments;
//   2. (the static objects, the application object among them, exist already);
//   3. the error mode that keeps missing media quiet, the raised limit on open descriptors,
//      the display connection (Qt is given the program name alone, so no argument is ever
//      taken as one of its options), which also makes the controls ready for any dialog;
//   4. the application's name, instance, tail and help file path, then InitInstance, and
//      Run or ExitInstance by its result.
// Returns the exit status: always 0. Without an application object it returns 0 at once.

// pszDisplay names the display platform to use instead of the one the environment gives, as
// "offscreen" for a program that shows no window to anyone; null keeps the environment's.
int AfxWinMain(int argc, char** argv, const char* pszDisplay = nullptr);

// The id under which the desktop knows the program: its desktop entry's name, and the
// application id of its windows on Wayland.
constexpr const char* kDesktopId = "io.github.cobbleby.Cobbleby";
