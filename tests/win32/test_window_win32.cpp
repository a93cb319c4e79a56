// The window layer on Windows: the program's templates as the system's dialogs, its icons and
// strings, figures that grow to show themselves whole, the modal loop, and the framework's
// attachment to a window (its default processing, F1, running out of memory, the window's end).

#include <cstring>
#include <gtest/gtest.h>
#include <new>
#include <string>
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

INT_PTR CALLBACK NoDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// A dialog made from one of the program's templates, modeless and hidden, destroyed at the end.
class TemplateDialog {
public:
    explicit TemplateDialog(UINT nId) : m_pTemplate(FindDialogResource(nId)) {
        if (m_pTemplate == nullptr)
            return;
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

std::string TextOf(HWND hWnd) {
    char sz[256];
    int n = GetWindowTextA(hWnd, sz, sizeof sz);
    return std::string(sz, static_cast<std::size_t>(n));
}

class Templates : public ::testing::TestWithParam<UINT> {};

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
        EXPECT_EQ(static_cast<WORD>(GetDlgCtrlID(hChild)), static_cast<WORD>(item.id));
        auto style = static_cast<DWORD>(GetWindowLongPtrA(hChild, GWL_STYLE));
        EXPECT_EQ(style & 0xFFFF, item.style & 0xFFFF) << item.text;
        if (item.text != nullptr && std::string(item.className) != "msctls_progress32") {
            EXPECT_EQ(TextOf(hChild), item.text);
        }
        hChild = GetWindow(hChild, GW_HWNDNEXT);
    }
    EXPECT_EQ(hChild, nullptr) << "a control too many";
    RECT client;
    GetClientRect(dlg.Get(), &client);
    RECT units{0, 0, dlg.Template().cx, dlg.Template().cy};
    MapDialogRect(dlg.Get(), &units);
    EXPECT_EQ(client.right, units.right);
    EXPECT_EQ(client.bottom, units.bottom);
}

INSTANTIATE_TEST_SUITE_P(Program, Templates, ::testing::Values(IDD_SUMMARY, IDD_ABOUT));

TEST(Icons, AreMadeOnceFromTheProgramsData) {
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
    HWND hIconControl = GetWindow(dlg.Get(), GW_CHILD);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(hIconControl, STM_GETICON, 0, 0)),
              LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_APP)));
}

TEST(Strings, AreCopiedWithinTheBuffer) {
    HINSTANCE hModule = GetModuleHandleA(nullptr);
    char sz[64] = "x";
    EXPECT_EQ(LoadStringA(hModule, IDS_ABOUT_ENTRY, sz, sizeof sz), 18);
    EXPECT_STREQ(sz, "&About Cobbleby...");
    char szShort[6] = "xxxxx";
    EXPECT_EQ(LoadStringA(hModule, IDS_ABOUT_ENTRY, szShort, sizeof szShort), 5);
    EXPECT_STREQ(szShort, "&Abou");
    EXPECT_EQ(LoadStringA(hModule, 9999, sz, sizeof sz), 0);
    EXPECT_STREQ(sz, "");
    EXPECT_EQ(LoadStringA(nullptr, IDS_ABOUT_ENTRY, sz, sizeof sz), 0);
}

struct FitCase {
    int nId;
    const char* text;
    bool bGrows;
};

class Figures : public ::testing::TestWithParam<FitCase> {};

TEST_P(Figures, GrowOnlyWhenTheirTextPassesThem) {
    TemplateDialog dlg(IDD_SUMMARY);
    ASSERT_NE(dlg.Get(), nullptr);
    FitStaticTextsToTheirTexts(dlg.Get());
    HWND hControl = GetDlgItem(dlg.Get(), GetParam().nId);
    RECT before, dialogBefore;
    GetWindowRect(hControl, &before);
    GetWindowRect(dlg.Get(), &dialogBefore);
    SetWindowTextA(hControl, GetParam().text);
    RECT after, client;
    GetWindowRect(hControl, &after);
    GetClientRect(hControl, &client);
    HDC hDC = GetDC(hControl);
    SelectObject(hDC, reinterpret_cast<HFONT>(SendMessageA(hControl, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(hDC, GetParam().text, static_cast<int>(strlen(GetParam().text)), &size);
    ReleaseDC(hControl, hDC);
    if (GetParam().bGrows) {
        EXPECT_GE(client.right, size.cx) << "the text is shown whole";
        EXPECT_GT(after.right - after.left, before.right - before.left);
        auto kind = static_cast<DWORD>(GetWindowLongPtrA(hControl, GWL_STYLE)) & SS_TYPEMASK;
        if (kind == SS_RIGHT)
            EXPECT_EQ(after.right, before.right) << "a right-aligned figure grows to the left";
        else
            EXPECT_EQ(after.left, before.left) << "a left-aligned figure grows to the right";
    } else {
        EXPECT_EQ(after.right - after.left, before.right - before.left);
        RECT dialogAfter;
        GetWindowRect(dlg.Get(), &dialogAfter);
        EXPECT_EQ(dialogAfter.right - dialogAfter.left, dialogBefore.right - dialogBefore.left);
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

// A stand-in for the framework's CWnd: records what reaches it and can run out of memory.
class Recorder : public WindowProcedure {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        m_messages.push_back(message);
        if (message == WM_COMMAND)
            m_commands.push_back(LOWORD(wParam));
        if (message == WM_USER + 1)
            throw std::bad_alloc();
        return CobblebyDefWindowProcA(m_hWnd, message, wParam, lParam);
    }
    void WindowDestroyed() override { m_bDestroyed = true; }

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
    EXPECT_FALSE(AttachWindowProcedure(dlg.Get(), &recorder)) << "one object a window";
    EXPECT_EQ(WindowProcedureOf(dlg.Get()), &recorder);

    // The default processing is the dialog manager's: WM_GETTEXT reads the caption.
    char sz[64];
    EXPECT_EQ(SendMessageA(dlg.Get(), WM_GETTEXT, sizeof sz, reinterpret_cast<LPARAM>(sz)), 14);
    EXPECT_STREQ(sz, "About Cobbleby");

    // F1's request for help becomes the framework's Help command.
    HELPINFO help{sizeof help, HELPINFO_WINDOW, 0, dlg.Get(), 0, {0, 0}};
    SendMessageA(dlg.Get(), WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
    EXPECT_EQ(recorder.m_commands, std::vector<WORD>{static_cast<WORD>(ID_HELP)});

    // Running out of memory in a handler shows the box and goes on.
    std::vector<std::string> boxes;
    SetMessageBoxHook([&](const MessageBoxRecord& record) {
        boxes.push_back(record.text);
        return IDOK;
    });
    EXPECT_EQ(SendMessageA(dlg.Get(), WM_USER + 1, 0, 0), 0);
    SetMessageBoxHook({});
    EXPECT_EQ(boxes, std::vector<std::string>{"Out of memory."});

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
