// The summary window on a folder with 65,535 immediate subfolders: the bar's range maximum
// truncates to 0, and every subfolder is still walked, one per message.

#include <gtest/gtest.h>

#include "fixture.h"
#include "ui_harness.h"

namespace {

using SummarySlowTest = SummaryTest;

TEST_F(SummarySlowTest, SixtyFiveThousandFiveHundredThirtyFiveSubfolders) {
    TempTree tree;
    constexpr int kSubfolders = 65535;
    // One subfolder in a thousand holds a file of 1 K, so the walk of each one shows.
    ASSERT_NO_THROW(MakeSubfolders(tree, kSubfolders, "", 1000, 1024));

    Shown top, done;
    int nTurns = 0;
    Run(tree.str(), [&](HWND hDlg, int nTurn) {
        nTurns = nTurn + 1;
        if (nTurn == 1)
            top = ShownBy(hDlg);
        if (ThreadMessageQueue().IsEmpty())
            done = ShownBy(hDlg);
        return false;
    });
    EXPECT_EQ(top.subCount, "65535");
    EXPECT_EQ(top.lower, 0);
    EXPECT_EQ(top.upper, 0);
    EXPECT_EQ(top.pos, 0);
    // Initialisation, the first stage, then one message per subfolder and the last one.
    EXPECT_EQ(nTurns, 1 + 1 + kSubfolders + 1);
    EXPECT_EQ(done.subFiles, "66");
    EXPECT_EQ(done.subSize, "66");
    EXPECT_EQ(done.totalFiles, "66 ");
    EXPECT_EQ(done.caption, tree.str());
    EXPECT_FALSE(done.barVisible);
}

} // namespace
