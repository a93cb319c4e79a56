#pragma once

// Icons on Windows. The program's icons are data of the program (res/), not sections of the
// executable, so LoadIconA is the layer's: it makes the system's icon from that data once and
// returns the same handle ever after; the handle belongs to the program and is never
// released. GetSystemMetrics is the system's own.

#include "platform/base/win32/windows_sdk.h"

// The icon named by MAKEINTRESOURCEA(number) among the program's resources, in the system's
// large-icon size; nullptr when hInstance is not the program's module, there is no such icon
// or the name is not a number.
HICON CobblebyLoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);

#define LoadIconA CobblebyLoadIconA
