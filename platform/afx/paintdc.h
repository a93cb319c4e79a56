#pragma once

// CPaintDC: BeginPaint and EndPaint for the life of a local object, in a WM_PAINT handler.

#include "platform/afx/dc.h"
#include "platform/win/paint.h"

class CWnd;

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
