#pragma once

// On Windows the window services are the system's own, but for one: the framework attaches
// itself to a window by taking its place as the window's procedure, so the default processing
// of a message for such a window is the procedure it had before (for a dialog, the dialog
// manager's), not DefWindowProcA's.

#include "platform/base/win32/windows_sdk.h"
#include "platform/win/win32/default_procedure.h"

#define DefWindowProcA CobblebyDefWindowProcA
