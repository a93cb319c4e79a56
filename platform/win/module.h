#pragma once

// The program's module: the one executable that resources are loaded from. Its handle is the
// instance handle the start-up gives the application and the one the resource calls accept.

#include "platform/base/winhandles.h"

using HMODULE = HINSTANCE;

// The program's module for a null name; nullptr for any other, there being no other modules.
HMODULE GetModuleHandleA(LPCSTR lpModuleName);

// Copies the executable's full path (at most nSize - 1 bytes and a NUL) and returns the bytes
// copied; 0, with an empty buffer, when hModule is not the program or neither the path nor the
// fallback (below) is known.
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);

// The executable's full path, read once; empty when it cannot be found. Lives for the whole
// process.
const char* ModulePath();

// The path GetModuleFileNameA gives when the executable cannot be found: the start-up gives it
// the program name it was run by.
void SetModuleFallbackPath(const char* path);
