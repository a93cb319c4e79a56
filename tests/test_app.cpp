// The application object: the modal run of the summary dialog on the command-line tail, the
// main-window reference, and help from either dialog.

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/summary_app.h"
#include "fixture.h"
#include "platform/afx/dialog.h"
#include "platform/afx/winmain.h"
#include "platform/base/winmsg.h"
#include "platform/win/appname.h"
#include "platform/win/modal_loop.h"
#include "platform/win/msgbox.h"
#include "platform/win/window_object.h"
#include "platform/win/winhelp.h"
#include "res/resource.h"
#include "ui/summary_dialog.h"

namespace {

// Gives 0 when the handle's window is not a CDialog, so a hook can compare the result with a
// template id without checking the cast first.
UINT TemplateOf(HWND hDialog) {
    auto* pDialog = dynamic_cast<CDialog*>(CWnd::FromHandle(hDialog));
    return pDialog ? pDialog->GetTemplateId() : 0;
}

// sendEvent delivers the key before it returns, so a caller can read the resulting help request on
// the next line; the event can live on the stack for the same reason.
void PressF1(HWND hDialog) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(hDialog->Widget(), &press);
}

struct HelpSeen {
    std::string file;
    UINT command;
    UINT_PTR context;
};

// InitInstance runs the dialog modally, so each test does its work in a modal loop hook, which
// receives the current dialog and has to end it for InitInstance to return.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.File("f", 2048);
        m_tail = t.str();
        // The application gets a pointer into m_tail's buffer, not a copy: m_tail must stay
        // unchanged while app uses it, and is declared before app so that it is destroyed after
        // it.
        app.m_lpCmdLine = m_tail.data();
        app.m_pszHelpFilePath = "/opt/cobbleby/cobbleby.HLP";
        SetMessageBoxHook([this](const MessageBoxRecord& r) {
            boxes.push_back(r);
            return IDOK;
        });
    }
    void TearDown() override {
        // The hooks capture the fixture or a test's locals by reference, so they are cleared
        // before those go away.
        SetModalLoopHook({});
        SetMessageBoxHook({});
    }
    void NoteHelp() {
        HelpRequest r = LastHelpRequest();
        help.push_back({r.file, r.command, r.data});
    }

    TempTree t;
    std::string m_tail;
    CSummaryApp app;
    std::vector<MessageBoxRecord> boxes;
    std::vector<HelpSeen> help;
};

TEST_F(AppTest, RunsTheSummaryDialogOnTheTailAndEndsWithIt) {
    CString strPath;
    SetModalLoopHook([&](HWND hDialog) {
        EXPECT_EQ(app.m_pMainWnd->m_hWnd, hDialog);
        // The path is copied out here because the dialog can be reached only during the run:
        // m_pMainWnd is null once InitInstance returns.
        strPath = static_cast<CSummaryDialog*>(app.m_pMainWnd)->m_strPath;
        EndDialog(hDialog, IDCANCEL);
    });
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(strPath, m_tail.c_str());
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(AppTest, F1InEitherDialogAsksForItsHelpContextAndSaysHelpCannotStart) {
    int nSummaryTurns = 0;
    // The hook serves both dialogs, told apart by template. The summary's first turn presses F1
    // and posts the About command; About's turn presses F1 and closes; a later summary turn finds
    // two requests and ends the run.
    SetModalLoopHook([&](HWND hDialog) {
        if (TemplateOf(hDialog) == IDD_ABOUT) {
            PressF1(hDialog);
            NoteHelp();
            EndDialog(hDialog, IDOK);
        } else if (nSummaryTurns++ == 0) {
            PressF1(hDialog);
            NoteHelp();
            // Posted rather than sent, so this hook call returns before About opens its own modal
            // loop.
            PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(IDC_ABOUT, BN_CLICKED), 0);
        } else if (!help.empty() && help.size() == 2) {
            EndDialog(hDialog, IDCANCEL);
        }
    });
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(help.size(), 2u);
    // Requests are in order of pressing: the summary dialog's first, 0x20000 + 102 = 0x20066, then
    // About's, 0x20064.
    EXPECT_EQ(help[0].context, 0x20000u + 102);
    EXPECT_EQ(help[1].context, 0x20000u + 100);
    for (auto& h : help) {
        EXPECT_EQ(h.file, "/opt/cobbleby/cobbleby.HLP");
        EXPECT_EQ(h.command, HELP_CONTEXT);
    }
    ASSERT_EQ(boxes.size(), 2u);
    for (auto& b : boxes) {
        EXPECT_EQ(b.text, "Failed to launch help.");
        EXPECT_EQ(b.caption, AfxGetAppName());
    }
}

TEST_F(AppTest, RepeatedRunsLeaveTheOpenDescriptorsAsTheyWere) {
    t.File("a/b/c", 1);
    t.File("d/e", 1);
    auto runToDone = [&] {
        SetModalLoopHook([&](HWND hDialog) {
            auto* pDialog = static_cast<CSummaryDialog*>(app.m_pMainWnd);
            // Turns with the total still empty leave the dialog open, so the run ends only after
            // the count has been shown.
            if (!pDialog->m_strTotalFiles.IsEmpty())
                EndDialog(hDialog, IDOK);
        });
        app.InitInstance();
    };
    // The toolkit opens what it needs on the first runs; the program's own must not add up.
    runToDone();
    runToDone();
    int nBefore = OpenDescriptorCount();
    for (int i = 0; i < 5; ++i)
        runToDone();
    // One descriptor left open per run would make this nBefore + 5.
    EXPECT_EQ(OpenDescriptorCount(), nBefore);
}

TEST(DesktopEntry, NamesTheProgramByItsApplicationId) {
    // Wayland finds the icon through the application id, which must name the desktop entry.
    std::string entry = std::string(COBBLEBY_PACKAGING_DIR) + "/" + kDesktopId + ".desktop";
    EXPECT_EQ(access(entry.c_str(), R_OK), 0) << entry;
}

// The rule itself is a table in test_window_basics.cpp; here, the running program's name.
TEST(AppName, IsTheExecutablesFileNameWithoutItsExtension) {
    // The expected text is this test's own executable name, so renaming the test program means
    // changing it here.
    EXPECT_STREQ(AfxGetAppName(), "test_app");
}

} // namespace
