#pragma once

// On Windows the module calls (GetModuleHandleA, GetModuleFileNameA) are the system's own.

#include "platform/base/win32/windows_sdk.h"
