#pragma once

// On Windows the process error mode (SetErrorMode) is the system's own: with
// SEM_FAILCRITICALERRORS and SEM_NOOPENFILEERRORBOX a folder on a drive without its medium
// fails quietly instead of raising a box.

#include "platform/base/win32/windows_sdk.h"
