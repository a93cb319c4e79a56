#pragma once

// CDC: a device context the program draws through.

#include "platform/base/winhandles.h"
#include "platform/win/paint.h"

class CDC {
public:
    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
};
