// Tests that leave something behind, each of which the cleanup after every test (cleanup.h)
// must fail: CTest runs each alone and expects it to fail.

#include <QWidget>
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/base/winmsg.h"
#include "platform/files/find.h"
#include "platform/win/msgqueue.h"

namespace {

TEST(LeavesBehind, AnOpenEnumeration) {
    TempTree t;
    t.File("f", 1);
    WIN32_FIND_DATAA data;
    EXPECT_NE(FindFirstFileA((t / "*.*").c_str(), &data), INVALID_HANDLE_VALUE);
}

TEST(LeavesBehind, AWindow) {
    auto* pWidget = new QWidget;
    pWidget->setWindowTitle("left open");
    pWidget->show();
}

TEST(LeavesBehind, AQueuedMessage) {
    ThreadMessageQueue().Post(MSG{nullptr, WM_NULL, 0, 0});
}

// The same work, undone: nothing to report.
TEST(LeavesNothing, AfterUndoingAll) {
    TempTree t;
    t.File("f", 1);
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((t / "*.*").c_str(), &data);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    FindClose(h);
    auto* pWidget = new QWidget;
    pWidget->show();
    pWidget->deleteLater();
    ThreadMessageQueue().Post(MSG{nullptr, WM_NULL, 0, 0});
    ThreadMessageQueue().Clear();
}

} // namespace
