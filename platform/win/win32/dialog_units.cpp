#include "platform/win/win32/dialog_units.h"

#include "platform/win/win32/control_dc.h"

namespace {

bool Known(const DialogUnits& units) {
    return units.cx > 0 && units.cy > 0;
}

} // namespace

DialogUnits DialogUnitsOf(HWND hDlg) {
    RECT rect{0, 0, 4, 8};
    if (!MapDialogRect(hDlg, &rect))
        return {};
    return {rect.right, rect.bottom};
}

DialogUnits DialogUnitsOfFont(HWND hControl) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    ControlDC dc(hControl);
    TEXTMETRICA metrics{};
    SIZE size{};
    if (dc.Get() == nullptr || !GetTextMetricsA(dc.Get(), &metrics) ||
        !GetTextExtentPoint32A(dc.Get(), kLetters, sizeof kLetters - 1, &size))
        return {};
    return {(size.cx / 26 + 1) / 2, metrics.tmHeight};
}

LayoutRect InPixels(const LayoutRect& rect, const DialogUnits& units) {
    if (!Known(units))
        return rect;
    return {MulDiv(rect.x, units.cx, 4), MulDiv(rect.y, units.cy, 8),
            MulDiv(rect.width, units.cx, 4), MulDiv(rect.height, units.cy, 8)};
}

LayoutRect InDialogUnits(const LayoutRect& rect, const DialogUnits& units) {
    if (!Known(units))
        return rect;
    // Rounding p * 4 / cx finds the one value v with p == round(v * cx / 4) when there is one:
    // then |p * 4 / cx - v| <= 2 / cx, less than a half for cx > 4, and cx == 4 maps v to v.
    return {MulDiv(rect.x, 4, units.cx), MulDiv(rect.y, 8, units.cy),
            MulDiv(rect.width, 4, units.cx), MulDiv(rect.height, 8, units.cy)};
}
