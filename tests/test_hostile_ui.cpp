// The summary window when memory runs out in the step that finishes the scan: the totals and
// the final caption may be lost, the window stays usable, and nothing is left open.

#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/files/find.h"
#include "platform/win/appname.h"
#include "platform/win/fault_injection.h"
#include "ui_harness.h"

namespace {

class FinalStepTest : public SummaryTest {};

TEST_F(FinalStepTest, OutOfMemoryWhileShowingTheTotalsKeepsTheWindowUsable) {
    TempTree tree;
    tree.File("own", 2048);
    tree.File("a/f", 1024);
    // The toolkit opens what it needs for its first window; the scan's own must all be closed.
    RunToDone(tree.str());
    m_boxes.clear();
    int nFds = OpenDescriptorCount();
    Shown last;
    int nTurns = 0;
    LRESULT nResult = Run(
        tree.str(),
        [&](HWND hDlg, int nTurn) {
            nTurns = nTurn + 1;
            // Turn 2 delivers the step that finds the queue used up.
            if (nTurn == 2)
                FailWindowTextUpdates(1);
            last = ShownBy(hDlg);
            return nTurn >= 2 && ThreadMessageQueue().IsEmpty();
        },
        Closer::Enter);
    FailWindowTextUpdates(0);
    EXPECT_EQ(nResult, IDOK);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "Out of memory.");
    EXPECT_EQ(m_boxes[0].caption, AfxGetAppName());
    EXPECT_EQ(last.topFiles, "1");
    EXPECT_EQ(last.subFiles, "1");
    EXPECT_EQ(nTurns, 4);
    EXPECT_EQ(OpenEnumerationCount(), 0);
    EXPECT_EQ(OpenDescriptorCount(), nFds);
}

} // namespace
