// The summary window on a folder with 65,535 immediate subfolders: the bar's range maximum
// truncates to 0, and every subfolder is still walked, one per message.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fixture.h"
#include "ui_harness.h"

namespace {

using SummarySlowTest = SummaryTest;

TEST_F(SummarySlowTest, SixtyFiveThousandFiveHundredThirtyFiveSubfolders) {
    TempTree tree;
    int root = open(tree.str().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(root, 0);
    constexpr int kSubfolders = 65535;
    for (int i = 0; i < kSubfolders; ++i) {
        std::string name = std::to_string(i);
        ASSERT_EQ(mkdirat(root, name.c_str(), 0755), 0) << name;
        // One subfolder in a thousand holds a file of 1 K, so the walk of each one shows.
        if (i % 1000 == 0) {
            int sub = openat(root, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ASSERT_GE(sub, 0);
            TempTree::FileAt(sub, "f", 1024);
            close(sub);
        }
    }
    close(root);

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
