#pragma once

// The one place the Windows headers are taken in, with the settings every file of the program
// sees them with: no min and max macros, the common controls of Windows 7 and later, and the
// accessibility services (oleacc.h, with COM) that annotate the controls for screen readers.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>
