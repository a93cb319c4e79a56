#pragma once

// The string table on Windows: the program's strings are data of the program (res/), so
// LoadStringA is the layer's.

#include "platform/base/win32/windows_sdk.h"

// Copies string nID (at most nBufferMax - 1 bytes and a NUL) into lpBuffer and returns the
// bytes copied; 0, with an empty buffer, when there is no such string or hInstance is not the
// program's module.
int CobblebyLoadStringA(HINSTANCE hInstance, UINT nID, LPSTR lpBuffer, int nBufferMax);

#define LoadStringA CobblebyLoadStringA
