#include "platform/win/win32/static_text_needs.h"

#include <algorithm>
#include <string>

#include "platform/win/win32/control_dc.h"

namespace {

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
