#pragma once

// The process error mode. The find service never raises a system error box on this system, so
// the mode is only recorded.

#include "platform/base/wintypes.h"

constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;

// Sets the mode and returns the one before.
UINT SetErrorMode(UINT uMode);
