#pragma once

// On Windows the clipboard (OpenClipboard, EmptyClipboard, SetClipboardData, CloseClipboard)
// is the system's own.

#include "platform/base/win32/windows_sdk.h"
