#pragma once

// The standard handles: the process's standard input, output and error as it was started.

#include "platform/base/wintypes.h"

constexpr DWORD STD_INPUT_HANDLE = static_cast<DWORD>(-10);
constexpr DWORD STD_OUTPUT_HANDLE = static_cast<DWORD>(-11);
constexpr DWORD STD_ERROR_HANDLE = static_cast<DWORD>(-12);

// The handle of one standard stream, which the caller does not own and never closes.
// INVALID_HANDLE_VALUE, with the last error ERROR_INVALID_HANDLE, for a stream the process
// was started without (its descriptor was closed, even if /dev/null stands in its place now),
// for one closed since, and for any other nStdHandle.
HANDLE GetStdHandle(DWORD nStdHandle);
