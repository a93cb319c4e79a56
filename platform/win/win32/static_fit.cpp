#include "platform/win/win32/static_fit.h"

#include <algorithm>
#include <new>

#include "platform/win/win32/centre.h"
#include "platform/win/win32/static_text_needs.h"

// Each static text that may need to grow is subclassed: the object and the procedure it
// replaced are the control's properties, so that a text set through the system's own calls
// (SetDlgItemTextA, WM_SETTEXT) is seen, and nothing is left behind when the control goes.

namespace {

constexpr char kFitProperty[] = "Cobbleby.StaticFit";
constexpr char kSuperProperty[] = "Cobbleby.StaticSuper";

bool IsStaticText(HWND hWnd, DWORD style) {
    char szClass[16];
    if (GetClassNameA(hWnd, szClass, sizeof szClass) == 0 || lstrcmpiA(szClass, "Static") != 0)
        return false;
    DWORD kind = style & SS_TYPEMASK;
    return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE ||
           kind == SS_LEFTNOWORDWRAP;
}

TextGrowth GrowthOf(DWORD style) {
    switch (style & SS_TYPEMASK) {
    case SS_LEFT:
        return TextGrowth::Rightward;
    case SS_RIGHT:
        return TextGrowth::Leftward;
    case SS_CENTER:
        return TextGrowth::BothWays;
    default:
        return TextGrowth::None;
    }
}

LayoutRect RectInParent(HWND hWnd, HWND hParent) {
    RECT rect{};
    GetWindowRect(hWnd, &rect);
    MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

LayoutSize ClientSizeOf(HWND hWnd) {
    RECT client{};
    GetClientRect(hWnd, &client);
    return {client.right, client.bottom};
}

// Sizes the window so that its client area is client, its frame and caption as they are.
void SetClientSize(HWND hWnd, LayoutSize client) {
    RECT outer{};
    RECT inner{};
    GetWindowRect(hWnd, &outer);
    GetClientRect(hWnd, &inner);
    int cx = client.width + (outer.right - outer.left) - inner.right;
    int cy = client.height + (outer.bottom - outer.top) - inner.bottom;
    SetWindowPos(hWnd, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

StaticFit::StaticFit(HWND hDlg) : m_hDlg(hDlg) {
    m_client = ClientSizeOf(hDlg);
    // A grown text keeps an average character's width clear beside it.
    RECT unit{0, 0, 4, 0};
    MapDialogRect(hDlg, &unit);
    m_gap = {unit.right, 0};
    for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild != nullptr;
         hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        auto style = static_cast<DWORD>(GetWindowLongPtrA(hChild, GWL_STYLE));
        bool bText = IsStaticText(hChild, style);
        m_controls.push_back({hChild,
                              RectInParent(hChild, hDlg),
                              bText ? GrowthOf(style) : TextGrowth::None,
                              bText,
                              {},
                              nullptr,
                              {}});
    }
    // Nothing that can fail comes after the first control is subclassed, so a failed
    // construction leaves no control pointing at it.
    for (const Control& control : m_controls) {
        if (!control.bText)
            continue;
        auto super = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(control.hWnd, GWLP_WNDPROC));
        if (super == nullptr ||
            !SetPropA(control.hWnd, kSuperProperty, reinterpret_cast<HANDLE>(super)))
            continue;
        if (!SetPropA(control.hWnd, kFitProperty, this)) {
            RemovePropA(control.hWnd, kSuperProperty);
            continue;
        }
        SetWindowLongPtrA(control.hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FittingProc));
    }
    Arrange();
}

StaticFit::~StaticFit() {
    for (const Control& control : m_controls) {
        if (control.hWnd == nullptr || GetPropA(control.hWnd, kFitProperty) != this)
            continue;
        RemovePropA(control.hWnd, kFitProperty);
        if (GetWindowLongPtrA(control.hWnd, GWLP_WNDPROC) !=
            reinterpret_cast<LONG_PTR>(&FittingProc))
            continue;
        SetWindowLongPtrA(control.hWnd, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(GetPropA(control.hWnd, kSuperProperty)));
        RemovePropA(control.hWnd, kSuperProperty);
    }
}

LayoutSize StaticFit::NeededBy(Control& control) {
    if (!control.bText)
        return {};
    int nLength = GetWindowTextLengthA(control.hWnd);
    std::string text(static_cast<std::size_t>(std::max(nLength, 0)) + 1, '\0');
    nLength = GetWindowTextA(control.hWnd, text.data(), nLength + 1);
    text.resize(static_cast<std::size_t>(std::max(nLength, 0)));
    auto hFont = reinterpret_cast<HFONT>(SendMessageA(control.hWnd, WM_GETFONT, 0, 0));
    if (text != control.measuredText || hFont != control.hMeasuredFont) {
        control.needed = StaticTextNeeds(control.hWnd);
        control.measuredText = std::move(text);
        control.hMeasuredFont = hFont;
    }
    return control.needed;
}

void StaticFit::Forget(HWND hWnd) {
    for (Control& control : m_controls) {
        if (control.hWnd == hWnd)
            control.hWnd = nullptr;
    }
}

void StaticFit::Arrange() {
    if (!IsWindow(m_hDlg))
        return;
    // A layout that cannot be had for want of memory leaves everything where it is: this runs
    // inside the system's frames, which no exception may cross.
    try {
        std::vector<LayoutItem> items;
        std::vector<HWND> windows;
        for (Control& control : m_controls) {
            if (control.hWnd == nullptr)
                continue;
            items.push_back({control.rect, NeededBy(control), control.across, control.bText});
            windows.push_back(control.hWnd);
        }
        LayoutPlan plan = PlanLayout(m_client, items, m_gap);
        bool bMoved = false;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const LayoutRect& rect = plan.rects[i];
            if (RectInParent(windows[i], m_hDlg) == rect)
                continue;
            SetWindowPos(windows[i], nullptr, rect.x, rect.y, rect.width, rect.height,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
            bMoved = true;
        }
        // A minimised dialog's client area is no measure of its size; it keeps its size.
        LayoutSize client = ClientSizeOf(m_hDlg);
        if (client != plan.client && !IsIconic(m_hDlg)) {
            bool bGrew = plan.client.width > client.width || plan.client.height > client.height;
            SetClientSize(m_hDlg, plan.client);
            if (bGrew && IsWindowVisible(m_hDlg))
                KeepInsideWorkArea(m_hDlg);
            bMoved = true;
        }
        if (bMoved)
            RedrawWindow(m_hDlg, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    } catch (const std::bad_alloc&) {
    }
}

LRESULT CALLBACK StaticFit::FittingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto super = reinterpret_cast<WNDPROC>(GetPropA(hWnd, kSuperProperty));
    if (super == nullptr)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    auto* fit = static_cast<StaticFit*>(GetPropA(hWnd, kFitProperty));
    if (message == WM_NCDESTROY) {
        if (fit != nullptr)
            fit->Forget(hWnd);
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
        RemovePropA(hWnd, kFitProperty);
        RemovePropA(hWnd, kSuperProperty);
        return CallWindowProcA(super, hWnd, message, wParam, lParam);
    }
    LRESULT lResult = CallWindowProcA(super, hWnd, message, wParam, lParam);
    if (fit != nullptr && (message == WM_SETTEXT || message == WM_SETFONT))
        fit->Arrange();
    return lResult;
}
