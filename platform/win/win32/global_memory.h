#pragma once

// On Windows global memory (GlobalAlloc, GlobalLock, GlobalUnlock, GlobalFree) is the
// system's own.

#include "platform/base/win32/windows_sdk.h"
