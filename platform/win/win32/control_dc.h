#pragma once

// A control's device context with the control's own font selected, as the control draws its
// text: the font WM_GETFONT gives, or the system font when the control has none.

#include "platform/base/win32/windows_sdk.h"

class ControlDC {
public:
    // Takes the control's device context; Get() is null when the system gives none. The font
    // stays the control's: it is selected for as long as this object lives, then put back.
    explicit ControlDC(HWND hWnd) : m_hWnd(hWnd), m_hDC(GetDC(hWnd)) {
        auto hFont = reinterpret_cast<HFONT>(SendMessageA(hWnd, WM_GETFONT, 0, 0));
        if (m_hDC != nullptr && hFont != nullptr)
            m_hOldFont = SelectObject(m_hDC, hFont);
    }
    ~ControlDC() {
        if (m_hOldFont != nullptr)
            SelectObject(m_hDC, m_hOldFont);
        if (m_hDC != nullptr)
            ReleaseDC(m_hWnd, m_hDC);
    }
    ControlDC(const ControlDC&) = delete;
    ControlDC& operator=(const ControlDC&) = delete;

    HDC Get() const { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
    HGDIOBJ m_hOldFont = nullptr;
};
