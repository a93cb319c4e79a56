// The parts of the window layer that need no display: the progress bar's state, the
// posted-message queue, message maps, the program's name and the plan of a dialog's layout.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/afx/msgmap.h"
#include "platform/base/winmsg.h"
#include "platform/win/appname.h"
#include "platform/win/layout_plan.h"
#include "platform/win/msgqueue.h"
#include "platform/win/progress_state.h"

// Printed where a plan differs from the one expected; found by argument lookup, so global.
std::ostream& operator<<(std::ostream& os, const LayoutSize& size) {
    return os << size.width << " x " << size.height;
}

std::ostream& operator<<(std::ostream& os, const LayoutRect& rect) {
    return os << rect.width << " x " << rect.height << " at (" << rect.x << ", " << rect.y << ")";
}

namespace {

// One message sent to the bar, the value Apply must return for it, and the range and position that
// must hold afterwards.
struct ProgressStep {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    int lower, upper, pos;
};

// The steps of a case act on one ProgressState in turn, so each starts from what the one before it
// left.
struct ProgressCase {
    const char* name;
    std::vector<ProgressStep> steps;
};

class ProgressStateTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressStateTest, EachMessageLeavesThisState) {
    // A new state has the range 0 to 100, the position 0 and a step of 10; the first rows of the
    // cases rely on these values.
    ProgressState state;
    int i = 0;
    for (const ProgressStep& s : GetParam().steps) {
        EXPECT_EQ(state.Apply(s.message, s.wParam, s.lParam), s.result) << "step " << i;
        EXPECT_EQ(state.Minimum(), s.lower) << "step " << i;
        EXPECT_EQ(state.Maximum(), s.upper) << "step " << i;
        EXPECT_EQ(state.Position(), s.pos) << "step " << i;
        ++i;
    }
}

// The fourth number of a row is the old value: the previous position for PBM_SETPOS, PBM_STEPIT
// and PBM_DELTAPOS, the previous range packed into one value for PBM_SETRANGE, and the previous
// step for PBM_SETSTEP. In PositionClampedToTheRange, 500 becomes 100, the new range 10 to 50
// pulls that down to 50, 5 is raised to 10, and 10 plus 100 ends at 50.
INSTANTIATE_TEST_SUITE_P(
    Protocol, ProgressStateTest,
    ::testing::Values(
        // The scan's own protocol with two subfolders: 1 of 3, then one step per subfolder.
        ProgressCase{"ScanWithTwoSubfolders",
                     {{PBM_SETPOS, 0, 0, 0, 0, 100, 0},
                      {PBM_SETRANGE, 0, MAKELPARAM(0, 3), MAKELPARAM(0, 100), 0, 3, 0},
                      {PBM_SETPOS, 1, 0, 0, 0, 3, 1},
                      {PBM_SETSTEP, 1, 0, 10, 0, 3, 1},
                      {PBM_STEPIT, 0, 0, 1, 0, 3, 2},
                      {PBM_STEPIT, 0, 0, 2, 0, 3, 3}}},
        // No subfolders: the bar starts full.
        ProgressCase{"NoSubfolders",
                     {{PBM_SETRANGE, 0, MAKELPARAM(0, 1), MAKELPARAM(0, 100), 0, 1, 0},
                      {PBM_SETPOS, 1, 0, 0, 0, 1, 1}}},
        // 65,535 subfolders: 65,536 truncated to 16 bits is an empty range that holds the
        // position at 0 however it is stepped.
        ProgressCase{"EmptyRange",
                     {{PBM_SETRANGE, 0, MAKELPARAM(0, 0), MAKELPARAM(0, 100), 0, 0, 0},
                      {PBM_SETPOS, 1, 0, 0, 0, 0, 0},
                      {PBM_SETSTEP, 1, 0, 10, 0, 0, 0},
                      {PBM_STEPIT, 0, 0, 0, 0, 0, 0}}},
        // The range's words are unsigned: 65,535 is the largest maximum.
        ProgressCase{"LargestRange",
                     {{PBM_SETRANGE, 0, MAKELPARAM(0, 65535), MAKELPARAM(0, 100), 0, 65535, 0},
                      {PBM_SETPOS, 40000, 0, 0, 0, 65535, 40000}}},
        ProgressCase{"PositionClampedToTheRange",
                     {{PBM_SETPOS, 500, 0, 0, 0, 100, 100},
                      {PBM_SETRANGE, 0, MAKELPARAM(10, 50), MAKELPARAM(0, 100), 10, 50, 50},
                      {PBM_SETPOS, 5, 0, 50, 10, 50, 10},
                      {PBM_DELTAPOS, 100, 0, 10, 10, 50, 50},
                      {PBM_GETPOS, 0, 0, 50, 10, 50, 50}}},
        // Stepping past the maximum starts again at the minimum.
        ProgressCase{"StepItWraps",
                     {{PBM_SETRANGE, 0, MAKELPARAM(0, 3), MAKELPARAM(0, 100), 0, 3, 0},
                      {PBM_SETSTEP, 2, 0, 10, 0, 3, 0},
                      {PBM_STEPIT, 0, 0, 0, 0, 3, 2},
                      {PBM_STEPIT, 0, 0, 2, 0, 3, 0},
                      {PBM_STEPIT, 0, 0, 0, 0, 3, 2}}},
        ProgressCase{"OtherMessagesChangeNothing", {{WM_PAINT, 5, 5, 0, 0, 100, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Makes a handle out of a number. No window stands behind it, so it serves only to tell one
// window's messages from another's.
HWND Handle(std::uintptr_t n) {
    return reinterpret_cast<HWND>(n);
}

// The wake function is a plain function pointer with no context, so its calls are counted in a
// global, which the test sets to zero first.
int g_nWakes = 0;
void CountWake() {
    ++g_nWakes;
}

TEST(PostedMessageQueueTest, FirstInFirstOutAndPurgedByWindow) {
    PostedMessageQueue queue;
    g_nWakes = 0;
    queue.SetWakeFunction(&CountWake);
    queue.Post({Handle(8), 1, 0, 0});
    queue.Post({Handle(16), 2, 0, 0});
    queue.Post({Handle(8), 3, 0, 0});
    queue.Post({Handle(24), 4, 0, 0});
    // Each post wakes, even when messages are already waiting.
    EXPECT_EQ(g_nWakes, 4);
    // Messages 1 and 3 belong to this window and go, from the front and the middle of the queue; 2
    // and 4 stay in the order they were posted.
    queue.Purge(Handle(8));
    // An ASSERT, because the two lines that follow dereference what Take returns, and an empty
    // queue returns nothing to dereference.
    ASSERT_EQ(queue.Count(), 2u);
    EXPECT_EQ(queue.Take()->message, 2u);
    EXPECT_EQ(queue.Take()->message, 4u);
    EXPECT_FALSE(queue.Take().has_value());
    EXPECT_TRUE(queue.IsEmpty());
}

// A base target and a derived one, to see where lookups go.
std::vector<std::string> g_calls;

// The handlers only note that they ran. Which of them runs is decided by the maps below, not by
// virtual calls.
class CBaseTarget : public CCmdTarget {
protected:
    void OnBaseOk() { g_calls.push_back("base ok"); }
    void OnBaseSeven() { g_calls.push_back("base 7"); }
    void OnBaseClicked() { g_calls.push_back("base clicked 9"); }
    DECLARE_MESSAGE_MAP()
};

// The second argument names the class whose map is searched when this one has no matching entry,
// so it has to be the direct base, or the maps in between are skipped.
BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
ON_COMMAND(IDOK, OnBaseOk)
ON_COMMAND(7, OnBaseSeven)
ON_BN_CLICKED(9, OnBaseClicked)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
protected:
    // It has a name of its own and overrides nothing: it replaces OnBaseSeven only because its map
    // is searched first.
    void OnDerivedSeven() { g_calls.push_back("derived 7"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
ON_COMMAND(7, OnDerivedSeven)
END_MESSAGE_MAP()

class CEmptyTarget : public CDerivedTarget {
    // Even a class without handlers gets a map here, so that a lookup has to pass through an empty
    // one to reach the entries of its bases.
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEmptyTarget, CDerivedTarget)
END_MESSAGE_MAP()

TEST(MessageMapTest, OwnEntriesFirstThenTheBaseClassMaps) {
    CEmptyTarget target;
    struct Case {
        // A command is matched on both numbers. BN_CLICKED is 0, the same code that ON_COMMAND
        // entries answer to, so id 9 is found with code 0 and not with code 1.
        UINT nId, nCode;
        BOOL bHandled;
        const char* call;
    };
    const Case cases[] = {
        {7, 0, TRUE, "derived 7"},  // the derived map hides the base's entry
        {IDOK, 0, TRUE, "base ok"}, // reached through two maps
        {9, BN_CLICKED, TRUE, "base clicked 9"},
        {9, 1, FALSE, nullptr},    // another notification code is another command
        {1000, 0, FALSE, nullptr}, // no handler anywhere
        {1001, 0, FALSE, nullptr},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that a size of one below means that exactly one handler ran,
        // and an empty list that none did.
        g_calls.clear();
        EXPECT_EQ(target.OnCmdMsg(c.nId, c.nCode), c.bHandled) << c.nId;
        if (c.call) {
            // This has to stop the test on failure, since the next line reads the first element.
            ASSERT_EQ(g_calls.size(), 1u) << c.nId;
            EXPECT_EQ(g_calls[0], c.call);
        } else {
            EXPECT_TRUE(g_calls.empty()) << c.nId;
        }
    }
}

struct AppNameCase {
    const char* label;
    const char* path;
    const char* name;
};

class AppNameFromPathTest : public ::testing::TestWithParam<AppNameCase> {};

TEST_P(AppNameFromPathTest, IsTheFileNameWithoutItsExtension) {
    // Longer than any name in the cases, so nothing is cut here; the cut is tested on its own
    // below.
    char buffer[64];
    EXPECT_STREQ(AppNameFromPath(GetParam().path, buffer, sizeof buffer), GetParam().name);
}

// A dot counts as the start of an extension only inside the file name and not at its beginning:
// "/a.b/name" gives "name", and ".hidden" stays whole. Only the last extension goes, so
// "cobbleby.bin.old" keeps its ".bin".
INSTANTIATE_TEST_SUITE_P(
    Paths, AppNameFromPathTest,
    ::testing::Values(AppNameCase{"Installed", "/usr/bin/cobbleby", "cobbleby"},
                      AppNameCase{"UpperCaseExtension", "/opt/x/Cobbleby.EXE", "Cobbleby"},
                      AppNameCase{"LowerCaseExtension", "/opt/x/Cobbleby.exe", "Cobbleby"},
                      AppNameCase{"OnlyTheLastExtension", "cobbleby.bin.old", "cobbleby.bin"},
                      AppNameCase{"DotFile", "/home/u/.hidden", ".hidden"},
                      AppNameCase{"DotInAFolder", "/a.b/name", "name"},
                      AppNameCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AppNameTest, FileNameWithoutItsExtension) {
    // Four bytes hold three characters and the terminator, so "abcdef" is cut to "abc".
    char small[4];
    EXPECT_STREQ(AppNameFromPath("/bin/abcdef", small, sizeof small), "abc");
    // The expected name is that of this test's own executable, so renaming the test program means
    // changing this line too.
    EXPECT_STREQ(AfxGetAppName(), "test_window_basics");
}

// A plan's case: items in a client area, and where they must end up.
struct PlanCase {
    // The name does two jobs: it becomes part of the test's name, which allows only letters,
    // digits and underscores, and it is what a failure prints.
    const char* name;
    LayoutSize client;
    std::vector<LayoutItem> items;
    // The client area after planning, which is the given one or larger; in the cases here it never
    // shrinks.
    LayoutSize planned;
    std::vector<LayoutRect> rects;
};

// Without this, the test library would print a failing case as its raw bytes.
std::ostream& operator<<(std::ostream& os, const PlanCase& c) {
    return os << c.name;
}

class LayoutPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(LayoutPlanTest, PutsEachItemWhereItsTextIsWhole) {
    const PlanCase& c = GetParam();
    // The last argument is the gap kept between texts, 4 across and 0 down. It shows in the
    // results: a text that ends at 50 puts its neighbour at 54, while a row pushed down by a
    // taller text starts right at that text's lower edge.
    LayoutPlan plan = PlanLayout(c.client, c.items, {4, 0});
    EXPECT_EQ(plan.client, c.planned);
    // The sizes must agree before the loop, which indexes both lists. The rectangles come back in
    // the order of the items.
    ASSERT_EQ(plan.rects.size(), c.rects.size());
    for (std::size_t i = 0; i < c.rects.size(); ++i)
        EXPECT_EQ(plan.rects[i], c.rects[i]) << "item " << i;
}

// The left edge stays and the width grows to the right: 10 wide at x 10 becomes 40 wide, still at
// x 10.
constexpr auto R = TextGrowth::Rightward;
// The right edge stays while there is room on the left: 20 wide at x 50 becomes 30 wide at x 40,
// and both end at 70.
constexpr auto L = TextGrowth::Leftward;
// The width stays even when the text needs more, as with 20 against 90, but the height may still
// grow.
constexpr auto N = TextGrowth::None;

// In PastItsNeighbourTheColumnMovesOnAndTheDialogGrows the first figure needs 30 and ends at 60,
// but the name ends at 40 and the gap takes it to 44. The figure therefore ends at 74, 14 further
// on, and the same 14 moves the other figure from 44 to 58 and the button from 80 to 94, and
// widens the rule and the dialog from 100 to 114. In ATallerTextPushesTheRowsBelowItDown the
// second row moves from 12 to 14, and those 2 carry on to the last row and the dialog's height.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutPlanTest,
    ::testing::Values(
        PlanCase{"EveryTextFitsSoNothingMoves",
                 {100, 50},
                 {{{0, 0, 40, 10}, {30, 10}, R, true}, {{50, 0, 30, 10}, {30, 10}, L, true}},
                 {100, 50},
                 {{0, 0, 40, 10}, {50, 0, 30, 10}}},
        PlanCase{"ARightAlignedTextTakesTheFreeSpaceOnItsLeft",
                 {100, 50},
                 {{{0, 0, 20, 10}, {}, N, true}, {{50, 0, 20, 10}, {30, 10}, L, true}},
                 {100, 50},
                 {{0, 0, 20, 10}, {40, 0, 30, 10}}},
        // The seam goes between the blocking name and the column, where it crosses only the
        // rule below, which stretches; the column's other figure and the button at the right
        // move on with it.
        PlanCase{"PastItsNeighbourTheColumnMovesOnAndTheDialogGrows",
                 {100, 80},
                 {{{0, 0, 40, 10}, {60, 10}, N, true},
                  {{44, 0, 16, 10}, {30, 10}, L, true},
                  {{44, 20, 16, 10}, {10, 10}, L, true},
                  {{0, 40, 100, 10}, {}, N, false},
                  {{80, 60, 20, 10}, {}, N, false}},
                 {114, 80},
                 {{0, 0, 40, 10},
                  {44, 0, 30, 10},
                  {58, 20, 16, 10},
                  {0, 40, 114, 10},
                  {94, 60, 20, 10}}},
        PlanCase{"ALeftAlignedTextAndARightAlignedOneArePartedByTheGap",
                 {100, 50},
                 {{{10, 0, 10, 10}, {40, 10}, R, true}, {{60, 0, 20, 10}, {40, 10}, L, true}},
                 {114, 50},
                 {{10, 0, 40, 10}, {54, 0, 40, 10}}},
        PlanCase{"ATextPastTheDialogsEdgeWidensIt",
                 {100, 50},
                 {{{80, 0, 10, 10}, {30, 10}, R, true}},
                 {114, 50},
                 {{80, 0, 30, 10}}},
        PlanCase{"ATextCutAtItsEdgeNeverGrowsAcrossButDoesDown",
                 {100, 50},
                 {{{0, 0, 20, 10}, {90, 14}, N, true}},
                 {100, 50},
                 {{0, 0, 20, 14}}},
        PlanCase{"ATallerTextPushesTheRowsBelowItDown",
                 {100, 50},
                 {{{0, 0, 20, 10}, {20, 14}, R, true},
                  {{0, 12, 20, 10}, {}, R, true},
                  {{0, 30, 100, 10}, {}, N, false}},
                 {100, 52},
                 {{0, 0, 20, 14}, {0, 14, 20, 10}, {0, 32, 100, 10}}}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

} // namespace
