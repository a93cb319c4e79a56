// The end of the process while a dialog runs. A library may call exit() from deep inside the
// modal loop (the display connection's library does when it cannot get memory); what the
// layer keeps at namespace scope must not destroy the dialog's widgets then, which are still
// in use further up the stack.

#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/afx/dialog.h"
#include "platform/win/modal_loop.h"
#include "platform/win/msgbox.h"
#include "res/resource.h"

namespace {

// An exit from the middle of a run leaves the run's objects behind, as it must; the leak
// check at exit is not for this process.
bool g_bExitingMidRun = false;

} // namespace

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __lsan_is_turned_off() {
    return g_bExitingMidRun ? 1 : 0;
}
#endif

namespace {

class CExitingDialog : public CDialog {
public:
    CExitingDialog() : CDialog(IDD_ABOUT) {}
};

// Runs the About box and, at its loop's second turn, opens the "Out of memory." box over it;
// while that box waits for a click, the process ends as a library would end it. The box is a
// local object whose widget is a child of the dialog's: destroying the dialog's widget at exit
// would delete it.
[[noreturn]] void ExitInsideAMessageBox() {
    SetMessageBoxHook(nullptr);
    CExitingDialog dlg;
    int nTurn = 0;
    SetModalLoopHook([&](HWND) {
        if (nTurn++ != 1)
            return;
        QTimer::singleShot(50, [] {
            g_bExitingMidRun = true;
            std::exit(3);
        });
        AfxMessageBox("Out of memory.", MB_ICONEXCLAMATION);
    });
    dlg.DoModal();
    std::exit(4);
}

TEST(Teardown, ExitInsideAMessageBoxEndsTheProcessWithoutACrash) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitInsideAMessageBox(), ::testing::ExitedWithCode(3), "");
}

} // namespace
