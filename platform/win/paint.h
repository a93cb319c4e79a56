#pragma once

// Painting. A window paints when the display asks it to (WM_PAINT); BeginPaint gives the
// device context of that paint, which draws onto the window. Outside a paint the context draws
// nothing.

#include "platform/base/winhandles.h"

struct PAINTSTRUCT {
    HDC hdc;
    RECT rcPaint;
};

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);

// Draws the icon's large image with its top-left corner at (x, y).
BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);
