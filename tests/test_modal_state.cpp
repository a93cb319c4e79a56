// The state of the modal runs, which EndDialog marks and the modal loop reads. Windows are
// only handles to it, so these use addresses that name no window.

#include <gtest/gtest.h>

#include "platform/win/modal_state.h"

namespace {

HWND Handle(int n) {
    static char windows[4];
    return reinterpret_cast<HWND>(&windows[n]);
}

TEST(ModalState, AnEndMarkedBeforeTheRunEndsItAtOnce) {
    // As when WM_INITDIALOG calls EndDialog: the run that follows has ended with that result.
    MarkModalRunEnded(Handle(0), 7);
    ModalRun run(Handle(0));
    EXPECT_TRUE(run.Ended());
    EXPECT_EQ(run.Result(), 7);
    ForgetModalRuns(Handle(0));
}

TEST(ModalState, NestedRunsEndOneAtATimeInnermostFirst) {
    ModalRun outer(Handle(0));
    {
        ModalRun inner(Handle(1));
        EXPECT_EQ(InnermostModalDialog(), Handle(1));
        MarkModalRunEnded(Handle(1), 2);
        EXPECT_TRUE(inner.Ended());
        EXPECT_FALSE(outer.Ended());
        EXPECT_EQ(outer.Result(), -1);
    }
    EXPECT_EQ(InnermostModalDialog(), Handle(0));
    ForgetModalRuns(Handle(1));
}

TEST(ModalState, AWindowThatWentTakesItsEndWithIt) {
    // A new window may be made at the address of one that went; its run must not start ended.
    MarkModalRunEnded(Handle(2), 1);
    ForgetModalRuns(Handle(2));
    ModalRun run(Handle(2));
    EXPECT_FALSE(run.Ended());
    EXPECT_EQ(run.Result(), -1);
}

TEST(ModalState, ALoopWaitsOnlyWhileItSaysSo) {
    EXPECT_FALSE(ModalLoopIsWaiting());
    {
        ModalWait outer;
        { ModalWait inner; }
        EXPECT_TRUE(ModalLoopIsWaiting());
    }
    EXPECT_FALSE(ModalLoopIsWaiting());
    EXPECT_EQ(InnermostModalDialog(), nullptr);
}

} // namespace
