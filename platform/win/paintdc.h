#pragma once

// Painting. A window paints when the display asks it to (WM_PAINT); BeginPaint gives the
// device context of that paint, which draws onto the window. Outside a paint the context draws
// nothing. CPaintDC wraps BeginPaint and EndPaint for the life of a local object.

#include "platform/base/winhandles.h"

class CWnd;

struct PAINTSTRUCT {
    HDC hdc;
    RECT rcPaint;
};

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);

// Draws the icon's large image with its top-left corner at (x, y).
BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);

class CDC {
public:
    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

private:
    HWND m_hWnd;
    PAINTSTRUCT m_ps{};
};
