#pragma once

// Icons on Windows are the system's own. Icon 128 is a resource of each program (its resource
// script, res/win32/program.rc.in), so LoadIconA, DrawIcon and GetSystemMetrics are the
// system's: LoadIconA(module, MAKEINTRESOURCEA(128)) returns the module's shared icon in the
// large-icon size, the same handle each time, owned by the module and never released; nullptr
// for an icon the module does not carry.

#include "platform/base/win32/windows_sdk.h"
