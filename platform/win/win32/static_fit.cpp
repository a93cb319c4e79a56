#include "platform/win/win32/static_fit.h"

#include <new>

#include "platform/win/text_growth.h"
#include "platform/win/win32/centre.h"
#include "platform/win/win32/static_text_needs.h"

// Each static text that may need to grow is subclassed, and so is the dialog: the object and
// the procedure it replaced are the window's properties, so that a text set through the
// system's own calls (SetDlgItemTextA, WM_SETTEXT) and the dialog's change of DPI are seen, and
// nothing is left behind when the window goes.

namespace {

constexpr char kFitProperty[] = "Cobbleby.StaticFit";
constexpr char kSuperProperty[] = "Cobbleby.StaticSuper";
// What a child is sent once its parent has handled a change of DPI (Windows 10 1607 and
// later); the SDK names it only for programs that require those systems.
constexpr UINT kDpiChangedAfterParent = 0x02E3;

bool IsStaticText(HWND hWnd, DWORD style) {
    char szClass[16];
    if (GetClassNameA(hWnd, szClass, sizeof szClass) == 0 || lstrcmpiA(szClass, "Static") != 0)
        return false;
    DWORD kind = style & SS_TYPEMASK;
    return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE ||
           kind == SS_LEFTNOWORDWRAP;
}

LayoutRect RectInParent(HWND hWnd, HWND hParent) {
    RECT rect{};
    GetWindowRect(hWnd, &rect);
    MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

HFONT FontOf(HWND hWnd) {
    return reinterpret_cast<HFONT>(SendMessageA(hWnd, WM_GETFONT, 0, 0));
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

StaticFit::StaticFit(HWND hDlg) : m_hDlg(hDlg), m_units(DialogUnitsOf(hDlg)) {
    m_client = ClientSizeOf(hDlg);
    m_clientUnits = InDialogUnits({0, 0, m_client.width, m_client.height}, m_units);
    // A grown text keeps an average character's width clear beside it.
    m_gap = {m_units.cx, 0};
    for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild != nullptr;
         hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        auto style = static_cast<DWORD>(GetWindowLongPtrA(hChild, GWL_STYLE));
        bool bText = IsStaticText(hChild, style);
        LayoutRect rect = RectInParent(hChild, hDlg);
        m_controls.push_back({hChild,
                              InDialogUnits(rect, m_units),
                              rect,
                              bText ? TextGrowthOfStatic(style) : TextGrowth::None,
                              bText,
                              nullptr,
                              true,
                              {}});
    }
    if (const Control* text = FirstText())
        m_hUnitsFont = FontOf(text->hWnd);
    // Nothing that can fail comes after the first window is subclassed, so a failed
    // construction leaves no window pointing at it.
    for (Control& control : m_controls) {
        if (control.bText)
            control.super = Subclass(control.hWnd);
    }
    m_dialogSuper = Subclass(hDlg);
    Arrange();
}

StaticFit::~StaticFit() {
    for (const Control& control : m_controls) {
        if (control.hWnd != nullptr)
            Release(control.hWnd);
    }
    if (m_dialogSuper != nullptr)
        Release(m_hDlg);
}

WNDPROC StaticFit::Subclass(HWND hWnd) {
    auto super = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    if (super == nullptr || !SetPropA(hWnd, kSuperProperty, reinterpret_cast<HANDLE>(super)))
        return nullptr;
    if (!SetPropA(hWnd, kFitProperty, this)) {
        RemovePropA(hWnd, kSuperProperty);
        return nullptr;
    }
    SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FittingProc));
    return super;
}

WNDPROC StaticFit::SuperOf(HWND hWnd) const {
    if (hWnd == m_hDlg)
        return m_dialogSuper;
    for (const Control& control : m_controls) {
        if (control.hWnd == hWnd)
            return control.super;
    }
    return nullptr;
}

void StaticFit::Release(HWND hWnd) const {
    if (GetPropA(hWnd, kFitProperty) != this)
        return;
    RemovePropA(hWnd, kFitProperty);
    if (GetWindowLongPtrA(hWnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&FittingProc))
        return;
    SetWindowLongPtrA(hWnd, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(GetPropA(hWnd, kSuperProperty)));
    RemovePropA(hWnd, kSuperProperty);
}

LayoutSize StaticFit::NeededBy(Control& control) {
    if (control.bText && control.bStale) {
        control.needed = StaticTextNeeds(control.hWnd);
        control.bStale = false;
    }
    return control.needed;
}

void StaticFit::Changed(HWND hWnd) {
    for (Control& control : m_controls) {
        if (control.hWnd == hWnd)
            control.bStale = true;
    }
}

void StaticFit::Forget(HWND hWnd) {
    if (hWnd == m_hDlg)
        m_dialogSuper = nullptr;
    for (Control& control : m_controls) {
        if (control.hWnd == hWnd)
            control.hWnd = nullptr;
    }
}

const StaticFit::Control* StaticFit::FirstText() const {
    for (const Control& control : m_controls) {
        if (control.bText && control.hWnd != nullptr && FontOf(control.hWnd) != nullptr)
            return &control;
    }
    return nullptr;
}

// After a change of DPI the template's layout is the one the dialog manager would have made at
// the new DPI: the template's dialog units in the base units of the font the system has given
// the dialog there. Scaling the old rectangles in proportion would not give it: a font made
// for another DPI is not the old one scaled, and the rounding would build up over changes.
// Until the texts show a font other than the one the rectangles were taken in (a system that
// leaves the fonts to the program keeps them), the rectangles stay as they are.
void StaticFit::FollowTheDialogFont() {
    const Control* text = FirstText();
    if (text == nullptr || FontOf(text->hWnd) == m_hUnitsFont || m_units == DialogUnits{})
        return;
    DialogUnits units = DialogUnitsOfFont(text->hWnd);
    if (units.cx <= 0 || units.cy <= 0)
        return;
    m_hUnitsFont = FontOf(text->hWnd);
    m_units = units;
    m_bDpiChanged = false;
    for (Control& control : m_controls)
        control.rect = InPixels(control.units, units);
    LayoutRect client = InPixels(m_clientUnits, units);
    m_client = {client.width, client.height};
    m_gap = {units.cx, 0};
}

void StaticFit::Arrange() {
    if (m_bRescaling || !IsWindow(m_hDlg))
        return;
    if (m_bDpiChanged)
        FollowTheDialogFont();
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

// The system rescales a dialog for a new DPI while it handles WM_DPICHANGED, and tells the
// controls last (WM_DPICHANGED_AFTERPARENT). Laying the texts out while it works would fight
// it: every font it sets would move the controls back to the old DPI's places, which it would
// then scale on. So the layout waits until the system is done, and is made then; the controls'
// own word afterwards makes it again only should the system have moved something since.
LRESULT StaticFit::DialogMessage(WNDPROC super, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_DPICHANGED)
        return CallWindowProcA(super, m_hDlg, message, wParam, lParam);
    bool bWasRescaling = m_bRescaling;
    m_bRescaling = true;
    LRESULT lResult = CallWindowProcA(super, m_hDlg, message, wParam, lParam);
    m_bRescaling = bWasRescaling;
    m_bDpiChanged = true;
    Arrange();
    return lResult;
}

// Every message to a text and to the dialog comes through here, each step of a scan among them,
// and looking a window's property up can cost a call to the window server (it does under Wine):
// the procedure replaced is taken from the object while there is one, and from the window's
// property only once the object has gone.
LRESULT CALLBACK StaticFit::FittingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* fit = static_cast<StaticFit*>(GetPropA(hWnd, kFitProperty));
    WNDPROC super = fit != nullptr ? fit->SuperOf(hWnd) : nullptr;
    if (super == nullptr)
        super = reinterpret_cast<WNDPROC>(GetPropA(hWnd, kSuperProperty));
    if (super == nullptr)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        if (fit != nullptr)
            fit->Forget(hWnd);
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
        RemovePropA(hWnd, kFitProperty);
        RemovePropA(hWnd, kSuperProperty);
        return CallWindowProcA(super, hWnd, message, wParam, lParam);
    }
    if (fit != nullptr && hWnd == fit->m_hDlg)
        return fit->DialogMessage(super, message, wParam, lParam);
    LRESULT lResult = CallWindowProcA(super, hWnd, message, wParam, lParam);
    if (fit == nullptr)
        return lResult;
    if (message == WM_SETTEXT || message == WM_SETFONT)
        fit->Changed(hWnd);
    if (message == WM_SETTEXT || message == WM_SETFONT || message == kDpiChangedAfterParent)
        fit->Arrange();
    return lResult;
}
