#pragma once

// The program's start-up and exit, around the application object's InitInstance:
//   1. (the static objects, the application object among them, exist already);
//   2. the error mode that keeps missing media quiet;
//   3. the system's start-up (startup.h): the code page, the command line, the display;
//   4. the application's name, instance, command-line tail and help file path, then
//      InitInstance, and Run or ExitInstance by its result.
// Returns the exit status: what Run or ExitInstance returned (the framework's own give 0).
// Without an application object it returns 0 at once.

#include "platform/win/startup.h"

// pszDisplay names the display platform to use instead of the one the environment gives, as
// "offscreen" for a program that shows no window to anyone; null keeps the environment's.
int AfxWinMain(int argc, char** argv, const char* pszDisplay = nullptr);

// Each program defines ProgramMain as it would define main: the program's executable loads the
// program proper and calls it with the command line (platform/files/program_module.h), and
// what it returns is the exit status.
int ProgramMain(int argc, char** argv);
