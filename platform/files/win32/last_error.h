#pragma once

// On Windows the calling thread's last error (GetLastError, SetLastError) and its codes are the
// system's own.

#include "platform/base/win32/windows_sdk.h"
