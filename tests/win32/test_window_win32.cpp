// The window layer on Windows: the program's templates as the system's dialogs, its icons and
// strings, figures that grow apart to show themselves whole (at 96 to 192 DPI, and under a
// double-byte code page when CTest starts a run in one) with their frames and the bar drawn
// whole, the layout after the dialog moves to a monitor of another DPI, the modal loop, and
// the framework's attachment to a window (its default processing, F1, running out of memory,
// the window's end).

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/winmsg.h"
#include "platform/win/dialog_box.h"
#include "platform/win/icons.h"
#include "platform/win/msgbox.h"
#include "platform/win/resource_data.h"
#include "platform/win/resstring.h"
#include "platform/win/win32/default_procedure.h"
#include "platform/win/win32/dialog_template_memory.h"
#include "platform/win/win32/held_posts.h"
#include "platform/win/win32/static_fit.h"
#include "platform/win/win32/unseen.h"
#include "platform/win/window_api.h"
#include "platform/win/window_procedure.h"
#include "res/resource.h"

namespace {

// The programs say in their manifest that they draw at the screen's DPI; this suite says so
// as it starts, so that at 120 DPI and above its windows are as large as the programs' are.
const bool g_bDpiAware = SetProcessDPIAware() != FALSE;

// Returning FALSE for each message leaves it to the dialog manager's own handling, so the tests
// see the dialog exactly as its template makes it.
INT_PTR CALLBACK NoDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// A dialog made from one of the program's templates, modeless and hidden, destroyed at the end.
class TemplateDialog {
public:
    explicit TemplateDialog(UINT nId) : TemplateDialog(FindDialogResource(nId)) {}
    // A template of the test's own, which must outlive the dialog.
    explicit TemplateDialog(const DialogTemplate* pTemplate) : m_pTemplate(pTemplate) {
        if (m_pTemplate == nullptr)
            return;
        // The progress bar's class, as the framework registers it before the program's dialogs.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
        DialogTemplateMemory memory(*m_pTemplate, false);
        m_hDlg = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), memory.Get(), nullptr,
                                            NoDialogProc, 0);
    }
    ~TemplateDialog() {
        if (m_hDlg)
            DestroyWindow(m_hDlg);
    }
    HWND Get() const { return m_hDlg; }
    const DialogTemplate& Template() const { return *m_pTemplate; }

private:
    const DialogTemplate* m_pTemplate;
    HWND m_hDlg = nullptr;
};

// GetWindowTextA returns the count without the terminating null, so the string holds at most 255
// characters and longer text is cut. Empty text gives 0 and an empty string.
std::string TextOf(HWND hWnd) {
    char sz[256];
    int n = GetWindowTextA(hWnd, sz, sizeof sz);
    return std::string(sz, static_cast<std::size_t>(n));
}

class Templates : public ::testing::TestWithParam<UINT> {};

// Walks the dialog's children and the template's items side by side. This works because the dialog
// manager creates controls in template order and GW_CHILD followed by GW_HWNDNEXT visits them in
// that order.
TEST_P(Templates, BecomeTheSystemsDialogsControlForControl) {
    TemplateDialog dlg(GetParam());
    ASSERT_NE(dlg.Get(), nullptr);
    EXPECT_EQ(TextOf(dlg.Get()), dlg.Template().caption);
    HWND hChild = GetWindow(dlg.Get(), GW_CHILD);
    for (const DialogItemTemplate& item : dlg.Template().items) {
        ASSERT_NE(hChild, nullptr) << "a control is missing";
        char szClass[32];
        GetClassNameA(hChild, szClass, sizeof szClass);
        EXPECT_STRCASEEQ(szClass, item.className);
        // Both ids are narrowed to 16 bits, so an id written as -1 in one place and 65535 in the
        // other compares equal.
        EXPECT_EQ(static_cast<WORD>(GetDlgCtrlID(hChild)), static_cast<WORD>(item.id));
        auto style = static_cast<DWORD>(GetWindowLongPtrA(hChild, GWL_STYLE));
        // Only the low word is compared: it holds the styles particular to the control's class,
        // while the high word holds the general WS_ styles.
        EXPECT_EQ(style & 0xFFFF, item.style & 0xFFFF) << item.text;
        if (item.text != nullptr && std::string(item.className) != "msctls_progress32") {
            EXPECT_EQ(TextOf(hChild), item.text);
        }
        hChild = GetWindow(hChild, GW_HWNDNEXT);
    }
    // The loop ends one step past the last item, so a child still in hand here has no item in the
    // template.
    EXPECT_EQ(hChild, nullptr) << "a control too many";
    RECT client;
    GetClientRect(dlg.Get(), &client);
    // A template gives its client size in dialog units, which depend on the dialog's font.
    // MapDialogRect turns them into pixels with that same font, so the check holds whatever font
    // the system picks.
    RECT units{0, 0, dlg.Template().cx, dlg.Template().cy};
    MapDialogRect(dlg.Get(), &units);
    EXPECT_EQ(client.right, units.right);
    EXPECT_EQ(client.bottom, units.bottom);
}

INSTANTIATE_TEST_SUITE_P(Program, Templates, ::testing::Values(IDD_SUMMARY, IDD_ABOUT));

// Icon 128 is a resource of the module (this test carries the programs' resource script), which
// the system's LoadIconA loads once and shares.
TEST(Icons, AreTheModulesOwnResources) {
    HINSTANCE hModule = GetModuleHandleA(nullptr);
    HICON hIcon = LoadIconA(hModule, MAKEINTRESOURCEA(IDI_APP));
    ASSERT_NE(hIcon, nullptr);
    EXPECT_EQ(LoadIconA(hModule, MAKEINTRESOURCEA(IDI_APP)), hIcon);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(hIcon, &info));
    BITMAP bitmap{};
    GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(SM_CXICON));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_EQ(LoadIconA(hModule, MAKEINTRESOURCEA(IDI_APP + 1)), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(IDI_APP)), nullptr);
    EXPECT_EQ(LoadIconA(hModule, "cobbleby"), nullptr);
}

TEST(Icons, TheAboutBoxsStaticIconGetsIcon128) {
    TemplateDialog dlg(IDD_ABOUT);
    ASSERT_NE(dlg.Get(), nullptr);
    DialogTemplateMemory::SetIcons(dlg.Get(), dlg.Template(), GetModuleHandleA(nullptr));
    // Takes the first child, so the icon must remain the first control in the About template.
    // Comparing handles is enough because loading the icon again returns the same handle.
    HWND hIconControl = GetWindow(dlg.Get(), GW_CHILD);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(hIconControl, STM_GETICON, 0, 0)),
              LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_APP)));
}

// The result counts the characters copied without the null. A buffer of 6 therefore takes 5
// characters, "&Abou", and the null.
TEST(Strings, AreCopiedWithinTheBuffer) {
    HINSTANCE hModule = GetModuleHandleA(nullptr);
    char sz[64] = "x";
    EXPECT_EQ(LoadStringA(hModule, IDS_ABOUT_ENTRY, sz, sizeof sz), 18);
    EXPECT_STREQ(sz, "&About Cobbleby...");
    char szShort[6] = "xxxxx";
    EXPECT_EQ(LoadStringA(hModule, IDS_ABOUT_ENTRY, szShort, sizeof szShort), 5);
    EXPECT_STREQ(szShort, "&Abou");
    // sz still holds the 18 characters of the first load, so the empty string checked next shows
    // that a missing id clears the buffer.
    EXPECT_EQ(LoadStringA(hModule, 9999, sz, sizeof sz), 0);
    EXPECT_STREQ(sz, "");
    EXPECT_EQ(LoadStringA(nullptr, IDS_ABOUT_ENTRY, sz, sizeof sz), 0);
}

// The width and height text needs in the control's own font, measured here as the system draws
// it, apart from the layer's own measure.
SIZE TextExtentIn(HWND hControl, const std::string& text) {
    HDC hDC = GetDC(hControl);
    HGDIOBJ hOld =
        SelectObject(hDC, reinterpret_cast<HFONT>(SendMessageA(hControl, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(hDC, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(hDC, hOld);
    ReleaseDC(hControl, hDC);
    return size;
}

RECT RectInDialog(HWND hControl) {
    RECT rect;
    GetWindowRect(hControl, &rect);
    MapWindowPoints(nullptr, GetParent(hControl), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT ClientOf(HWND hWnd) {
    RECT client;
    GetClientRect(hWnd, &client);
    return client;
}

// The DPI a run of this suite was started at by the Dpi tests below, or 0 for the session's.
int ExpectedDpi() {
    char sz[16];
    DWORD n = GetEnvironmentVariableA("COBBLEBY_WIN_DPI", sz, sizeof sz);
    return n > 0 && n < sizeof sz ? atoi(sz) : 0;
}

// The code page a run was started under (by CTest, through the Unix locale Wine reads), or 0.
UINT ExpectedCodePage() {
    char sz[16];
    DWORD n = GetEnvironmentVariableA("COBBLEBY_WIN_CODE_PAGE", sz, sizeof sz);
    return n > 0 && n < sizeof sz ? static_cast<UINT>(atoi(sz)) : 0;
}

void ExpectTheRunsDpiAndCodePage() {
    if (int nDpi = ExpectedDpi(); nDpi != 0) {
        HDC hScreen = GetDC(nullptr);
        EXPECT_EQ(GetDeviceCaps(hScreen, LOGPIXELSX), nDpi) << "Wine did not take LogPixels";
        ReleaseDC(nullptr, hScreen);
    }
    if (UINT nCodePage = ExpectedCodePage(); nCodePage != 0) {
        EXPECT_EQ(GetACP(), nCodePage) << "Wine did not take the code page from the locale";
    }
}

struct FitCase {
    int nId;
    const char* text;
    bool bGrows;
};

class Figures : public ::testing::TestWithParam<FitCase> {};

// A figure grows from the edge it is aligned to: that edge keeps its distance from the
// dialog's edge on that side, whether the figure took free space or its column moved on.
TEST_P(Figures, GrowOnlyWhenTheirTextPassesThem) {
    TemplateDialog dlg(IDD_SUMMARY);
    ASSERT_NE(dlg.Get(), nullptr);
    StaticFit fit(dlg.Get());
    HWND hControl = GetDlgItem(dlg.Get(), GetParam().nId);
    RECT before = RectInDialog(hControl);
    RECT dialogBefore = ClientOf(dlg.Get());
    SetWindowTextA(hControl, GetParam().text);
    RECT after = RectInDialog(hControl);
    RECT dialogAfter = ClientOf(dlg.Get());
    SIZE size = TextExtentIn(hControl, GetParam().text);
    if (GetParam().bGrows) {
        EXPECT_GE(ClientOf(hControl).right, size.cx) << "the text is shown whole";
        EXPECT_GT(after.right - after.left, before.right - before.left);
        auto kind = static_cast<DWORD>(GetWindowLongPtrA(hControl, GWL_STYLE)) & SS_TYPEMASK;
        if (kind == SS_RIGHT) {
            EXPECT_EQ(dialogAfter.right - after.right, dialogBefore.right - before.right)
                << "a right-aligned figure grows to the left";
        } else {
            EXPECT_EQ(after.left, before.left) << "a left-aligned figure grows to the right";
        }
    } else {
        EXPECT_EQ(after.right - after.left, before.right - before.left);
        EXPECT_EQ(dialogAfter.right, dialogBefore.right);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Summary, Figures,
    ::testing::Values(FitCase{IDC_SUBFOLDER_COUNT, "7", false},
                      FitCase{IDC_SUBFOLDER_COUNT, "12345678901234567", true},
                      FitCase{IDC_TOTAL_SIZE, "12345678901234567 ", true},
                      FitCase{IDC_TOP_FILES, "123", false},
                      FitCase{IDC_TOP_FILES, "99999999999999999", true},
                      // The folder's name is cut at its edge, never grown.
                      FitCase{IDC_FOLDER_NAME, "a-folder-name-far-wider-than-its-label", false}));

// The summary's grid as a scan leaves it: every figure of length characters (the totals with
// their trailing blank within that), and a name. Under a double-byte code page the name is
// Japanese.
void ShowFigures(HWND hDlg, std::size_t length) {
    const std::string digits = "98765432109876543";
    const std::string figure = digits.substr(0, length);
    const std::string total = digits.substr(0, length - 1) + " ";
    for (int nId : {IDC_TOP_FILES, IDC_TOP_SIZE, IDC_SUBFOLDER_COUNT, IDC_SUB_FILES, IDC_SUB_SIZE})
        SetDlgItemTextA(hDlg, nId, figure.c_str());
    SetDlgItemTextA(hDlg, IDC_TOTAL_FILES, total.c_str());
    SetDlgItemTextA(hDlg, IDC_TOTAL_SIZE, total.c_str());
    // "Shashin to bunsho no foruda" in Shift_JIS, or a name far wider than its label.
    const char* pszName = IsDBCSLeadByte(0x8E)
                              ? "\x8E\xCA\x90\x5E\x82\xC6\x95\xB6\x8F\x91\x82\xCC"
                                "\x83\x74\x83\x48\x83\x8B\x83\x5F"
                              : "a folder whose name is far too long for its label";
    SetDlgItemTextA(hDlg, IDC_FOLDER_NAME, pszName);
}

std::vector<HWND> ChildrenOf(HWND hDlg) {
    std::vector<HWND> children;
    for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild != nullptr;
         hChild = GetWindow(hChild, GW_HWNDNEXT))
        children.push_back(hChild);
    return children;
}

// Where the template puts each control and how large it makes the client area, in this
// dialog's pixels: the dialog manager turns a control's position and its size into pixels
// each on its own.
std::vector<RECT> TemplateRects(HWND hDlg, const DialogTemplate& dlgTemplate, RECT& client) {
    std::vector<RECT> rects;
    for (const DialogItemTemplate& item : dlgTemplate.items) {
        RECT rect{item.x, item.y, item.cx, item.cy};
        MapDialogRect(hDlg, &rect);
        rects.push_back({rect.left, rect.top, rect.left + rect.right, rect.top + rect.bottom});
    }
    client = {0, 0, dlgTemplate.cx, dlgTemplate.cy};
    MapDialogRect(hDlg, &client);
    return rects;
}

std::string Describe(HWND hControl) {
    return "control " + std::to_string(GetDlgCtrlID(hControl)) + " \"" + TextOf(hControl) + "\"";
}

// No two controls overlap, none leaves the client area, and each static text's text fits it
// (the name across only as far as its label goes, being cut there).
void ExpectEveryTextWholeAndApart(HWND hDlg) {
    const std::vector<HWND> children = ChildrenOf(hDlg);
    const RECT client = ClientOf(hDlg);
    for (std::size_t i = 0; i < children.size(); ++i) {
        RECT rect = RectInDialog(children[i]);
        EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= client.right &&
                    rect.bottom <= client.bottom)
            << Describe(children[i]) << " leaves the dialog";
        for (std::size_t j = i + 1; j < children.size(); ++j) {
            RECT other = RectInDialog(children[j]);
            RECT common;
            EXPECT_FALSE(IntersectRect(&common, &rect, &other))
                << Describe(children[i]) << " overlaps " << Describe(children[j]);
        }
        char szClass[16];
        GetClassNameA(children[i], szClass, sizeof szClass);
        if (lstrcmpiA(szClass, "Static") != 0)
            continue;
        auto kind = static_cast<DWORD>(GetWindowLongPtrA(children[i], GWL_STYLE)) & SS_TYPEMASK;
        SIZE needed = TextExtentIn(children[i], TextOf(children[i]));
        RECT inside = ClientOf(children[i]);
        if (kind != SS_LEFTNOWORDWRAP) {
            EXPECT_GE(inside.right, needed.cx) << Describe(children[i]) << " is cut across";
        }
        EXPECT_GE(inside.bottom, needed.cy) << Describe(children[i]) << " is cut below";
    }
}

class SummaryGrid : public ::testing::TestWithParam<std::size_t> {};

// With figures of 12 and 17 characters the grid grows apart: nothing overlaps, every figure is
// whole, and a column's figures keep their right edges together.
TEST_P(SummaryGrid, GrowsApartUntilEveryFigureIsWhole) {
    ExpectTheRunsDpiAndCodePage();
    TemplateDialog dlg(IDD_SUMMARY);
    ASSERT_NE(dlg.Get(), nullptr);
    StaticFit fit(dlg.Get());
    RECT templateClient;
    const std::vector<RECT> rects = TemplateRects(dlg.Get(), dlg.Template(), templateClient);
    ShowFigures(dlg.Get(), GetParam());
    ExpectEveryTextWholeAndApart(dlg.Get());
    EXPECT_GT(ClientOf(dlg.Get()).right, templateClient.right);
    auto shift = [&](int nId, std::size_t nItem) {
        return RectInDialog(GetDlgItem(dlg.Get(), nId)).right - rects[nItem].right;
    };
    EXPECT_EQ(shift(IDC_TOP_FILES, 4), shift(IDC_SUB_FILES, 5));
    EXPECT_EQ(shift(IDC_TOP_FILES, 4), shift(IDC_TOTAL_FILES, 7));
    EXPECT_EQ(shift(IDC_TOP_SIZE, 8), shift(IDC_SUB_SIZE, 9));
    EXPECT_EQ(shift(IDC_TOP_SIZE, 8), shift(IDC_TOTAL_SIZE, 10));
    // The name is cut where its label ends in the template.
    RECT name = RectInDialog(GetDlgItem(dlg.Get(), IDC_FOLDER_NAME));
    EXPECT_EQ(name.left, rects[2].left);
    EXPECT_EQ(name.right, rects[2].right);
}

INSTANTIATE_TEST_SUITE_P(Lengths, SummaryGrid, ::testing::Values(12, 17));

// Every control is where the template puts it and the client area is the template's size, but
// for a label of the template's own that its template width does not hold at this DPI (Wine's
// "Subfolders" at 120 needs a pixel more): that one takes free space beside it, leaving the
// rest as it was.
void ExpectTheTemplatesLayout(HWND hDlg, const std::vector<RECT>& rects,
                              const RECT& templateClient) {
    RECT client = ClientOf(hDlg);
    EXPECT_TRUE(EqualRect(&templateClient, &client))
        << "the client area is " << client.right << " by " << client.bottom << ", not "
        << templateClient.right << " by " << templateClient.bottom;
    const std::vector<HWND> children = ChildrenOf(hDlg);
    ASSERT_EQ(children.size(), rects.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        RECT rect = RectInDialog(children[i]);
        LONG nNeeded = TextExtentIn(children[i], TextOf(children[i])).cx;
        if (GetDlgCtrlID(children[i]) == -1 && nNeeded > rects[i].right - rects[i].left)
            continue;
        EXPECT_TRUE(EqualRect(&rect, &rects[i]))
            << Describe(children[i]) << " at " << rect.left << ", " << rect.top << " to "
            << rect.right << ", " << rect.bottom << ", not " << rects[i].left << ", "
            << rects[i].top << " to " << rects[i].right << ", " << rects[i].bottom;
    }
}

// While every figure fits its template width, every control and the window are the template's
// exactly; when the figures shrink back after growing, so are they again.
TEST(SummaryGridFits, AsTheTemplateHasIt) {
    ExpectTheRunsDpiAndCodePage();
    TemplateDialog dlg(IDD_SUMMARY);
    ASSERT_NE(dlg.Get(), nullptr);
    StaticFit fit(dlg.Get());
    RECT templateClient;
    const std::vector<RECT> rects = TemplateRects(dlg.Get(), dlg.Template(), templateClient);
    for (std::size_t length : {std::size_t{1}, std::size_t{17}, std::size_t{1}}) {
        ShowFigures(dlg.Get(), length);
        SetDlgItemTextA(dlg.Get(), IDC_FOLDER_NAME, "LETTERS");
        if (length > 1)
            continue;
        ExpectEveryTextWholeAndApart(dlg.Get());
        ExpectTheTemplatesLayout(dlg.Get(), rects, templateClient);
    }
}

// A font of the test's own, deleted once nothing shows it.
struct FontDeleter {
    void operator()(HFONT hFont) const { DeleteObject(hFont); }
};
using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// What Windows does to a per-monitor-aware dialog whose monitor's DPI changes, done here as the
// dialog manager does it, since Wine has one DPI and does none of it: every control is given
// the font made for the new DPI and is moved and sized in proportion, and the dialog takes the
// rectangle WM_DPICHANGED suggests. The dialog manager does it all while it handles that
// message; a case below does the controls after it instead, and then tells each child that its
// parent is done (WM_DPICHANGED_AFTERPARENT), the last the system sends.
struct Rescaling {
    HFONT hFont;
    int nFromDpi;
    int nToDpi;
    bool bControlsAfter;
};
Rescaling g_rescaling{};

constexpr UINT kDpiChangedAfterParent = 0x02E3;

void RescaleControls(HWND hDlg) {
    auto scaled = [](LONG value) {
        return MulDiv(value, g_rescaling.nToDpi, g_rescaling.nFromDpi);
    };
    for (HWND hChild : ChildrenOf(hDlg)) {
        SendMessageA(hChild, WM_SETFONT, reinterpret_cast<WPARAM>(g_rescaling.hFont), FALSE);
        RECT rect = RectInDialog(hChild);
        SetWindowPos(hChild, nullptr, scaled(rect.left), scaled(rect.top),
                     scaled(rect.right - rect.left), scaled(rect.bottom - rect.top),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

INT_PTR CALLBACK RescalingDialogProc(HWND hDlg, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_DPICHANGED)
        return FALSE;
    if (!g_rescaling.bControlsAfter)
        RescaleControls(hDlg);
    const auto& suggested = *reinterpret_cast<const RECT*>(lParam);
    SetWindowPos(hDlg, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// Moves the dialog to a monitor of nToDpi, as the system would.
void ChangeDpi(HWND hDlg, int nFromDpi, int nToDpi, HFONT hFont, bool bControlsAfter) {
    g_rescaling = {hFont, nFromDpi, nToDpi, bControlsAfter};
    RECT window;
    GetWindowRect(hDlg, &window);
    RECT suggested{window.left, window.top,
                   window.left + MulDiv(window.right - window.left, nToDpi, nFromDpi),
                   window.top + MulDiv(window.bottom - window.top, nToDpi, nFromDpi)};
    SendMessageA(hDlg, WM_DPICHANGED, MAKEWPARAM(nToDpi, nToDpi),
                 reinterpret_cast<LPARAM>(&suggested));
    if (!bControlsAfter)
        return;
    RescaleControls(hDlg);
    for (HWND hChild : ChildrenOf(hDlg))
        SendMessageA(hChild, kDpiChangedAfterParent, 0, 0);
}

// A change of DPI to this fraction of the session's.
struct DpiStep {
    int nNumerator;
    int nDenominator;
};

struct DpiCase {
    bool bControlsAfter;
    std::vector<DpiStep> steps;
};

class SummaryAfterDpiChange : public ::testing::TestWithParam<DpiCase> {};

// The summary, grown for 17-character figures, moves to monitors of other DPIs in turn. At each
// the grid is whole right after the change and after the next figures, and once the figures are
// small again the window is the template's layout at the new DPI: the very rectangles the
// dialog manager makes for the template there, not the old DPI's, nor the old ones scaled.
TEST_P(SummaryAfterDpiChange, IsTheTemplatesLayoutAtTheNewDpi) {
    std::vector<OwnedFont> fonts; // outlive the dialog that shows them
    TemplateDialog dlg(IDD_SUMMARY);
    ASSERT_NE(dlg.Get(), nullptr);
    SetWindowLongPtrA(dlg.Get(), DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&RescalingDialogProc));
    StaticFit fit(dlg.Get());
    ShowFigures(dlg.Get(), 17);
    HDC hScreen = GetDC(nullptr);
    const int nSessionDpi = GetDeviceCaps(hScreen, LOGPIXELSY);
    ReleaseDC(nullptr, hScreen);
    int nDpi = nSessionDpi;
    for (DpiStep step : GetParam().steps) {
        // The template at the new DPI as the dialog manager makes it: at the session's DPI, a
        // point size that many times the template's gives the very font the system makes for
        // the new DPI, -MulDiv(8 * n / d, dpi, 72) being -MulDiv(8, dpi * n / d, 72).
        DialogTemplate scaled = dlg.Template();
        ASSERT_EQ(scaled.pointSize * step.nNumerator % step.nDenominator, 0);
        scaled.pointSize = scaled.pointSize * step.nNumerator / step.nDenominator;
        const int nNewDpi = nSessionDpi * step.nNumerator / step.nDenominator;
        SCOPED_TRACE("from " + std::to_string(nDpi) + " to " + std::to_string(nNewDpi) + " DPI");
        TemplateDialog reference(&scaled);
        ASSERT_NE(reference.Get(), nullptr);
        RECT templateClient;
        const std::vector<RECT> rects = TemplateRects(reference.Get(), scaled, templateClient);
        LOGFONTA font{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(reference.Get(), WM_GETFONT, 0, 0)),
                   sizeof font, &font);
        fonts.emplace_back(CreateFontIndirectA(&font));
        ASSERT_NE(fonts.back(), nullptr);

        ChangeDpi(dlg.Get(), nDpi, nNewDpi, fonts.back().get(), GetParam().bControlsAfter);
        nDpi = nNewDpi;
        ExpectEveryTextWholeAndApart(dlg.Get());

        ShowFigures(dlg.Get(), 12);
        ExpectEveryTextWholeAndApart(dlg.Get());
        EXPECT_GT(ClientOf(dlg.Get()).right, templateClient.right);

        ShowFigures(dlg.Get(), 1);
        SetDlgItemTextA(dlg.Get(), IDC_FOLDER_NAME, "LETTERS");
        ExpectEveryTextWholeAndApart(dlg.Get());
        ExpectTheTemplatesLayout(dlg.Get(), rects, templateClient);
        ShowFigures(dlg.Get(), 17);
    }
}

// 125 per cent; 150 and back to 100; 200 and down to 125; and 150 and back with the controls
// rescaled after the dialog.
INSTANTIATE_TEST_SUITE_P(Monitors, SummaryAfterDpiChange,
                         ::testing::Values(DpiCase{false, {{5, 4}}},
                                           DpiCase{false, {{3, 2}, {1, 1}}},
                                           DpiCase{false, {{2, 1}, {5, 4}}},
                                           DpiCase{true, {{3, 2}, {1, 1}}}));

// A stand-in for the framework's CWnd: records what reaches it and can run out of memory.
class Recorder : public WindowProcedure {
public:
    // The message is recorded before anything else happens, so one that throws is still noted.
    // WM_USER + 1 stands for a handler that runs out of memory; the rest go on to the default
    // processing.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        m_messages.push_back(message);
        if (message == WM_COMMAND)
            m_commands.push_back(LOWORD(wParam));
        if (message == WM_USER + 1)
            throw std::bad_alloc();
        return CobblebyDefWindowProcA(m_hWnd, message, wParam, lParam);
    }
    void WindowDestroyed() override { m_bDestroyed = true; }

    // The test sets this before attaching, because WindowProc passes it to the default processing
    // with each message.
    HWND m_hWnd = nullptr;
    std::vector<UINT> m_messages;
    std::vector<WORD> m_commands;
    bool m_bDestroyed = false;
};

TEST(Framework, AttachesToAWindowUntilItGoes) {
    TemplateDialog dlg(IDD_ABOUT);
    ASSERT_NE(dlg.Get(), nullptr);
    Recorder recorder;
    recorder.m_hWnd = dlg.Get();
    ASSERT_TRUE(AttachWindowProcedure(dlg.Get(), &recorder));
    // The second attachment is refused even though it offers the same object, and the first one
    // stays in force.
    EXPECT_FALSE(AttachWindowProcedure(dlg.Get(), &recorder)) << "one object a window";
    EXPECT_EQ(WindowProcedureOf(dlg.Get()), &recorder);

    // The default processing is the dialog manager's: WM_GETTEXT reads the caption.
    char sz[64];
    EXPECT_EQ(SendMessageA(dlg.Get(), WM_GETTEXT, sizeof sz, reinterpret_cast<LPARAM>(sz)), 14);
    EXPECT_STREQ(sz, "About Cobbleby");

    // F1's request for help becomes the framework's Help command.
    HELPINFO help{sizeof help, HELPINFO_WINDOW, 0, dlg.Get(), 0, {0, 0}};
    SendMessageA(dlg.Get(), WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
    // The list must hold exactly this one id: the help request comes back to the recorder as a
    // single WM_COMMAND, with the id in the low word of wParam.
    EXPECT_EQ(recorder.m_commands, std::vector<WORD>{static_cast<WORD>(ID_HELP)});

    // Running out of memory in a handler shows the box and goes on.
    std::vector<std::string> boxes;
    SetMessageBoxHook([&](const MessageBoxRecord& record) {
        boxes.push_back(record.text);
        return IDOK;
    });
    // The exception must not reach the sender: the send returns 0, and the hook receives the box's
    // text in place of a user.
    EXPECT_EQ(SendMessageA(dlg.Get(), WM_USER + 1, 0, 0), 0);
    // The hook refers to the local boxes, so it is removed before that vector goes out of scope.
    SetMessageBoxHook({});
    EXPECT_EQ(boxes, std::vector<std::string>{"Out of memory."});

    // Destroyed here rather than left to TemplateDialog, so that the recorder is still alive to be
    // told and the lookup can be seen to give null.
    DestroyWindow(dlg.Get());
    EXPECT_TRUE(recorder.m_bDestroyed);
    EXPECT_EQ(WindowProcedureOf(dlg.Get()), nullptr);
}

// A program that runs unseen (the report) never shows a dialog, whoever asks.
TEST(Framework, ADialogOfAProgramRunningUnseenIsNeverShown) {
    TemplateDialog dlg(IDD_SUMMARY);
    ASSERT_NE(dlg.Get(), nullptr);
    Recorder recorder;
    recorder.m_hWnd = dlg.Get();
    ASSERT_TRUE(AttachWindowProcedure(dlg.Get(), &recorder));
    SetRunUnseen(true);
    ShowWindow(dlg.Get(), SW_SHOWNORMAL);
    // The answer is kept and checked only after unseen running is switched off again. The second
    // ShowWindow then shows that the setting, and not the dialog itself, kept it hidden.
    bool bShownUnseen = IsWindowVisible(dlg.Get());
    SetRunUnseen(false);
    ShowWindow(dlg.Get(), SW_SHOWNORMAL);
    EXPECT_FALSE(bShownUnseen);
    EXPECT_TRUE(IsWindowVisible(dlg.Get())) << "seen, the same dialog shows";
}

// A modal run whose dialog works as a scan does: each step, a posted WM_APP, posts the next
// before it returns, so there is always a posted message waiting. What the steps saw is kept
// here; the dialog procedure is a plain function, as the system's dialog boxes have it.
struct Steps {
    int nSteps = 0;
    int nInputAt = 0;   // the step that sent Esc
    int nCancelAt = 0;  // the step count when IDCANCEL arrived
    int nInvalidAt = 0; // the step that invalidated the dialog
    bool bPaintedBetween = false;
    bool bShownAtStep2 = false;
    bool bOuterEnabledInside = true;
    bool bOuterEnabledAfter = false;
    INT_PTR nNestedResult = 0;
    HWND hNested = nullptr;
    bool bNest = false;
    bool bEverShown = false;
};
Steps g_steps;
constexpr UINT kStep = WM_APP;
constexpr UINT kOpenNested = WM_APP + 1;
constexpr int kLastStep = 400;

void SendEscape() {
    INPUT keys[2]{};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof keys[0]);
}

INT_PTR CALLBACK NestedProc(HWND hDlg, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        g_steps.hNested = hDlg;
        g_steps.bOuterEnabledInside = IsWindowEnabled(reinterpret_cast<HWND>(lParam));
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK SteppingProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        PostMessageA(hDlg, kStep, 0, 0);
        return TRUE;
    case kStep: {
        int nStep = ++g_steps.nSteps;
        if (nStep == 2)
            g_steps.bShownAtStep2 = IsWindowVisible(hDlg);
        if (nStep == 3 && !g_steps.bNest) {
            g_steps.nInvalidAt = nStep;
            InvalidateRect(hDlg, nullptr, TRUE);
        }
        if (nStep == 6 && !g_steps.bNest) {
            SetForegroundWindow(hDlg);
            SetFocus(GetDlgItem(hDlg, IDOK));
            SendEscape();
            g_steps.nInputAt = nStep;
        }
        if (g_steps.nInvalidAt != 0 && nStep == g_steps.nInvalidAt + 1)
            g_steps.bPaintedBetween = !GetUpdateRect(hDlg, nullptr, FALSE);
        if (nStep == 2 && g_steps.bNest)
            PostMessageA(hDlg, kOpenNested, 0, 0);
        if (nStep == 20 && g_steps.hNested != nullptr)
            EndDialog(g_steps.hNested, 7);
        if (nStep == kLastStep) {
            EndDialog(hDlg, 2);
            return TRUE;
        }
        Sleep(1);
        PostMessageA(hDlg, kStep, 0, 0);
        return TRUE;
    }
    case kOpenNested:
        g_steps.nNestedResult =
            DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ABOUT), hDlg,
                            NestedProc, reinterpret_cast<LPARAM>(hDlg));
        g_steps.bOuterEnabledAfter = IsWindowEnabled(hDlg);
        EndDialog(hDlg, 1);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            g_steps.nCancelAt = g_steps.nSteps;
            EndDialog(hDlg, IDCANCEL);
        }
        return TRUE;
    }
    return FALSE;
}

// The About box's template: hidden until its run shows it, with an OK button to focus.
TEST(ModalLoop, TakesInputAndPaintsBetweenTwoPostedMessages) {
    g_steps = {};
    INT_PTR nResult = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ABOUT),
                                      nullptr, SteppingProc, 0);
    EXPECT_TRUE(g_steps.bShownAtStep2) << "a hidden dialog is shown after its first message";
    ASSERT_EQ(nResult, IDCANCEL) << "Esc never arrived in " << kLastStep << " steps";
    EXPECT_LE(g_steps.nCancelAt - g_steps.nInputAt, 1) << "Esc waited for steps";
    EXPECT_TRUE(g_steps.bPaintedBetween) << "the dialog was painted only after the steps";
}

TEST(ModalLoop, ANestedRunKeepsTheOuterStepsGoingWithTheOuterDisabled) {
    g_steps = {};
    g_steps.bNest = true;
    INT_PTR nResult = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ABOUT),
                                      nullptr, SteppingProc, 0);
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(g_steps.nNestedResult, 7) << "the outer's steps ended the nested run";
    EXPECT_FALSE(g_steps.bOuterEnabledInside);
    EXPECT_TRUE(g_steps.bOuterEnabledAfter);
}

INT_PTR CALLBACK EndingAtOnceProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        PostMessageA(hDlg, kStep, 0, 0);
        EndDialog(hDlg, 42);
        return TRUE;
    }
    if (message == WM_SHOWWINDOW && wParam)
        g_steps.bEverShown = true;
    if (message == kStep)
        ++g_steps.nSteps;
    return FALSE;
}

// The summary's template, which shows its dialog at once.
TEST(ModalLoop, ADialogEndedAsItInitialisesIsNeverShown) {
    g_steps = {};
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SUMMARY), nullptr,
                              EndingAtOnceProc, 0),
              42);
    EXPECT_FALSE(g_steps.bEverShown);
    EXPECT_EQ(g_steps.nSteps, 0) << "the run delivered messages after its end";
}

// The WM_APP messages waiting for the window, in order, taken off the queue.
std::vector<WPARAM> TakePosted(HWND hWnd) {
    std::vector<WPARAM> taken;
    MSG msg;
    while (PeekMessageA(&msg, hWnd, WM_APP, WM_APP, PM_REMOVE))
        taken.push_back(msg.wParam);
    return taken;
}

TEST(HeldPosts, WaitUntilTheOutermostHoldEndsAndKeepTheirOrder) {
    TemplateDialog dlg(IDD_ABOUT);
    ASSERT_NE(dlg.Get(), nullptr);
    {
        PostsHeld outer;
        EXPECT_TRUE(PostMessageA(dlg.Get(), WM_APP, 1, 0));
        {
            PostsHeld inner;
            PostMessageA(dlg.Get(), WM_APP, 2, 0);
        }
        PostMessageA(dlg.Get(), WM_APP, 3, 0);
        EXPECT_EQ(TakePosted(dlg.Get()), std::vector<WPARAM>{}) << "posted while held";
    }
    EXPECT_EQ(TakePosted(dlg.Get()), (std::vector<WPARAM>{1, 2, 3}));
    PostMessageA(dlg.Get(), WM_APP, 4, 0);
    EXPECT_EQ(TakePosted(dlg.Get()), std::vector<WPARAM>{4}) << "held with no hold";
}

// The system sends WM_ENTERMENULOOP and WM_EXITMENULOOP; a repeated one changes nothing.
TEST(HeldPosts, TheMenuLoopHoldsFromItsBeginningToItsEnd) {
    TemplateDialog dlg(IDD_ABOUT);
    ASSERT_NE(dlg.Get(), nullptr);
    EndMenuLoopHold();
    BeginMenuLoopHold();
    BeginMenuLoopHold();
    PostMessageA(dlg.Get(), WM_APP, 1, 0);
    EXPECT_EQ(TakePosted(dlg.Get()), std::vector<WPARAM>{});
    EndMenuLoopHold();
    EXPECT_EQ(TakePosted(dlg.Get()), std::vector<WPARAM>{1});
    EndMenuLoopHold();
    {
        PostsHeld held;
        PostMessageA(dlg.Get(), WM_APP, 2, 0);
        EXPECT_EQ(TakePosted(dlg.Get()), std::vector<WPARAM>{}) << "an extra end undid a hold";
    }
    EXPECT_EQ(TakePosted(dlg.Get()), std::vector<WPARAM>{2});
}

} // namespace
