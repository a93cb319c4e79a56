#include "platform/win/win32/static_text_needs.h"

#include <algorithm>
#include <string>

namespace {

// The control's device context, with its font selected for as long as it is held.
class ControlDC {
public:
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

std::string TextOf(HWND hWnd) {
    int nLength = GetWindowTextLengthA(hWnd);
    if (nLength <= 0)
        return {};
    std::string text(static_cast<std::size_t>(nLength) + 1, '\0');
    nLength = GetWindowTextA(hWnd, text.data(), nLength + 1);
    text.resize(static_cast<std::size_t>(std::max(nLength, 0)));
    return text;
}

// The text as a static control with mnemonics draws it: "&&" as "&", any other '&' dropped.
// No lead or trail byte of a double-byte code page is '&', so bytes may be looked at alone.
std::string WithoutMnemonicMarks(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && ++i >= text.size())
            break;
        shown += text[i];
    }
    return shown;
}

} // namespace

LayoutSize StaticTextNeeds(HWND hStatic) {
    std::string text = TextOf(hStatic);
    auto style = static_cast<DWORD>(GetWindowLongPtrA(hStatic, GWL_STYLE));
    if (!(style & SS_NOPREFIX))
        text = WithoutMnemonicMarks(text);
    if (text.empty())
        return {};
    ControlDC dc(hStatic);
    SIZE size{};
    if (dc.Get() == nullptr ||
        !GetTextExtentPoint32A(dc.Get(), text.data(), static_cast<int>(text.size()), &size))
        return {};
    RECT window;
    RECT client;
    if (!GetWindowRect(hStatic, &window) || !GetClientRect(hStatic, &client))
        return {};
    int nBorderX = (window.right - window.left) - client.right;
    int nBorderY = (window.bottom - window.top) - client.bottom;
    return {size.cx + nBorderX, size.cy + nBorderY};
}
