#pragma once

// The default processing of a message for a window: the procedure the window had before the
// framework attached to it, or DefWindowProcA for a window the framework has no part in.

#include "platform/base/win32/windows_sdk.h"

LRESULT CobblebyDefWindowProcA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
