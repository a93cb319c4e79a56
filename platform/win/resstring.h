#pragma once

// The string table of the program's resources.

#include "platform/base/winhandles.h"

// Copies string nID (at most nBufferMax - 1 bytes and a NUL) into lpBuffer and returns the
// bytes copied; 0, with an empty buffer, when there is no such string.
int LoadStringA(HINSTANCE hInstance, UINT nID, LPSTR lpBuffer, int nBufferMax);
