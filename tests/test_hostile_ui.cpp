// The summary window when memory runs out during the scan: in a step that walks a subfolder,
// the scan goes on to its end whichever allocation fails; in the step that finishes it, the
// totals and the final caption may be lost. The window stays usable and nothing is left open.

#include <algorithm>
#include <functional>
#include <new>

#include <gtest/gtest.h>

#include "alloc_faults.h"
#include "app/report_app.h"
#include "fixture.h"
#include "platform/files/find.h"
#include "platform/win/appname.h"
#include "platform/win/fault_injection.h"
#include "ui_harness.h"

namespace {

// How many allocations walk makes on this thread, counted with the tallies and the find
// service put back afterwards as a fresh scan has them.
std::uint64_t AllocationsOf(const std::function<void()>& walk) {
    FailAllocations(0, false, FaultThreads::CallerOnly);
    walk();
    StopFailingAllocations();
    const std::uint64_t nCount = AllocationsCounted();
    ResetTallies();
    FindReleaseKeptDescriptor();
    return nCount;
}

// A dialog with allocations failing only while it handles a command: what the toolkit does
// once the dialog has gone is not the dialog's to survive.
template <class TDialog> class CCommandFaults : public TDialog {
protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        try {
            BOOL bResult = TDialog::OnCommand(wParam, lParam);
            StopFailingAllocations();
            return bResult;
        } catch (...) {
            StopFailingAllocations();
            throw;
        }
    }
};

class SubfolderStepTest : public SummaryTest {
protected:
    // Inline, so that the walk allocates the same on every run; the workers' own failures are
    // the walk tests' (test_walk_out_of_memory).
    void SetUp() override {
        SummaryTest::SetUp();
        SetFindReadAheadWorkers(0);
    }
    void TearDown() override {
        SetFindReadAheadWorkers(-1);
        SummaryTest::TearDown();
    }
};

// Turn 1 delivers the first subfolder's step. Each allocation of its walk fails in turn, and
// the first of the figures' after it: the scan goes on to its end every time, without a word
// when the walk met the failure, with "Out of memory." and that step's refresh lost when the
// figures did.
TEST_F(SubfolderStepTest, AnAllocationFailingInASubfolderStepLeavesTheScanGoingToItsEnd) {
    TempTree tree;
    tree.File("own", 2048);
    tree.File("a/f", 1024);
    tree.File("a/deep/g", 1024);
    tree.File("b/h", 1024);
    const Shown truth = RunToDone(tree.str()).back();
    ASSERT_EQ(truth.caption, tree.str());
    ASSERT_EQ(truth.totalFiles, "4 ");
    // The allocations of the walk that the step makes, as the scan's own stages make them.
    ScanTopLevel(tree.str());
    const std::uint64_t nWalk = AllocationsOf([] {
        WalkFolder(g_subfolderList.GetAt(g_subfolderList.GetHeadPosition()), "*.*", CountFile,
                   nullptr, WALK_RECURSIVE);
    });
    ASSERT_GT(nWalk, 0u);

    int nQuiet = 0;
    for (std::uint64_t n = 1; n <= nWalk + 1; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of the step failed");
        m_boxes.clear();
        Shown last;
        std::uint64_t nFailed = 0;
        Run(tree.str(), [&](HWND hDlg, int nTurn) {
            if (nTurn == 2) {
                StopFailingAllocations();
                nFailed = AllocationsFailed();
            }
            last = ShownBy(hDlg);
            if (nTurn == 1)
                FailAllocations(n, false, FaultThreads::CallerOnly);
            return false;
        });
        StopFailingAllocations();
        EXPECT_EQ(nFailed, 1u);
        EXPECT_EQ(last.caption, tree.str());
        EXPECT_FALSE(last.barVisible);
        EXPECT_LE(std::stoll(last.totalFiles), 4);
        ASSERT_LE(m_boxes.size(), 1u);
        if (m_boxes.empty())
            ++nQuiet;
        else
            EXPECT_EQ(m_boxes[0].text, "Out of memory.");
        EXPECT_EQ(OpenEnumerationCount(), 0);
    }
    EXPECT_GT(nQuiet, 0);
}

// The report ends by itself however the scan ends: each allocation of the first stage failing
// in turn, or the totals' formatting in the final step, stops the scan where it failed, and the
// report prints what the window shows then and fails; a failure the walk absorbed changes no
// outcome but the figures.
TEST_F(SubfolderStepTest, TheReportEndsWhereverMemoryRunsOut) {
    TempTree tree;
    tree.File("own", 2048);
    tree.File("a/f", 1024);
    tree.File("b/g", 1024);
    m_bAutoClose = false;
    WindowFaults faults;
    auto report = [&](const std::function<void(int)>& arm) {
        CReportDialog dlg;
        m_boxes.clear();
        int nTurns = 0;
        testing::internal::CaptureStdout();
        LRESULT nResult = Run(dlg, tree.str(), [&](HWND, int nTurn) {
            nTurns = nTurn + 1;
            arm(nTurn);
            return false;
        });
        StopFailingAllocations();
        faults.Disarm();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(nResult, IDOK);
        EXPECT_LT(nTurns, 100);
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 9) << out;
        EXPECT_LE(m_boxes.size(), 1u);
        if (!m_boxes.empty()) {
            EXPECT_EQ(m_boxes[0].text, "Out of memory.");
            EXPECT_EQ(dlg.m_nExitCode, 1);
        }
        EXPECT_EQ(OpenEnumerationCount(), 0);
        return dlg.m_nExitCode;
    };
    ASSERT_EQ(report([](int) {}), 0);
    EXPECT_EQ(m_boxes.size(), 0u);

    // The allocations of the first stage's walk, which the subfolder queue's are among.
    const std::uint64_t nTop = AllocationsOf([&] { ScanTopLevel(tree.str()); });
    ASSERT_GT(nTop, 0u);

    int nStopped = 0;
    for (std::uint64_t n = 1; n <= nTop; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of the first stage failed");
        report([n](int nTurn) {
            if (nTurn == 0)
                FailAllocations(n, false, FaultThreads::CallerOnly);
            else
                StopFailingAllocations();
        });
        nStopped += m_boxes.empty() ? 0 : 1;
    }
    EXPECT_GT(nStopped, 0);

    // Turn 3 delivers the final step: the queue holds two subfolders.
    EXPECT_EQ(report([&](int nTurn) {
                  if (nTurn == 3)
                      faults.FailNext(WindowFault::Text);
              }),
              1);
    EXPECT_EQ(m_boxes.size(), 1u);

    // Each allocation the report makes at its end, after the window's final step, failing in
    // turn: the report still ends, and says it failed when memory ran out. (The step's own are
    // the toolkit's as much as the program's, and the final step's case above stands for them.)
    auto allocationsOfFinalStep = [&](auto& dlg) {
        testing::internal::CaptureStdout();
        Run(dlg, tree.str(), [](HWND, int nTurn) {
            if (nTurn == 3)
                FailAllocations(0, false, FaultThreads::CallerOnly);
            return false;
        });
        testing::internal::GetCapturedStdout();
        return AllocationsCounted();
    };
    CCommandFaults<CSummaryDialog> window;
    m_bAutoClose = true;
    const std::uint64_t nStep = allocationsOfFinalStep(window);
    m_bAutoClose = false;
    CCommandFaults<CReportDialog> whole;
    const std::uint64_t nFinal = allocationsOfFinalStep(whole);
    ASSERT_GT(nFinal, nStep);
    for (std::uint64_t n = nStep + 1; n <= nFinal; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of the final step failed");
        CCommandFaults<CReportDialog> dlg;
        m_boxes.clear();
        // The test's own record of the message box must not be what runs out of memory.
        m_boxes.reserve(4);
        int nTurns = 0;
        testing::internal::CaptureStdout();
        Run(dlg, tree.str(), [&](HWND, int nTurn) {
            nTurns = nTurn + 1;
            if (nTurn == 3)
                FailAllocations(n, false, FaultThreads::CallerOnly);
            return false;
        });
        const bool bFailed = AllocationsFailed() > 0;
        StopFailingAllocations();
        testing::internal::GetCapturedStdout();
        EXPECT_LT(nTurns, 100);
        if (bFailed && !m_boxes.empty()) {
            EXPECT_EQ(dlg.m_nExitCode, 1);
        }
        EXPECT_EQ(OpenEnumerationCount(), 0);
    }
}

} // namespace
