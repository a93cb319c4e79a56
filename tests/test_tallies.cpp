// The scan tallies and their visitors.

#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "scan_harness.h"

namespace {

// Builds the find data a visitor is handed, with every field but the name and size zeroed. The
// name must fit cFileName with its terminator, as strcpy checks no length.
WIN32_FIND_DATAA Record(const char* name, std::int64_t size) {
    WIN32_FIND_DATAA d{};
    std::strcpy(d.cFileName, name);
    // The size is split into two 32-bit halves: 5LL << 30 gives a high half of 1 and a low half of
    // 0x40000000.
    d.nFileSizeHigh = static_cast<DWORD>(static_cast<std::uint64_t>(size) >> 32);
    d.nFileSizeLow = static_cast<DWORD>(size);
    return d;
}

using TalliesTest = ScanTest;

TEST_F(TalliesTest, CountFileSkipsDotNamesAndAddsWholeSizes) {
    struct {
        const char* name;
        std::int64_t size;
    } entries[] = {{".", 0},    {"..", 0},           {".profile", 999}, {"zero", 0},
                   {"a", 1000}, {"huge", 5LL << 30}, {"hidden.sys", 24}};
    for (auto& e : entries) {
        WIN32_FIND_DATAA d = Record(e.name, e.size);
        CountFile(&d, "ignored");
    }
    // Counted are zero, a, huge and hidden.sys. A leading dot is enough to skip a name, so the 999
    // bytes of .profile must not show, while an empty file still counts as one.
    EXPECT_EQ(g_nFiles, 4);
    EXPECT_EQ(g_nBytes, 1024 + (5LL << 30));
}

TEST_F(TalliesTest, ByteSumsStopAtTheLargestValueInsteadOfWrapping) {
    WIN32_FIND_DATAA d = Record("sparse", std::numeric_limits<std::int64_t>::max() - 10);
    // The first call leaves the sum 10 short of the largest value; the second would pass it and is
    // held there, yet its file is still counted.
    CountFile(&d, "");
    CountFile(&d, "");
    EXPECT_EQ(g_nBytes, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(g_nFiles, 2);
    EXPECT_EQ(AddSaturated(-5, 3), -2);
}

// Every figure stays within MAX_FIGURE, the K of the largest byte sum: sixteen digits, which
// with the totals' blank make the 17 characters the dialog's check allows.
struct FigureCase {
    long long a;
    long long b;
    long long sum;
};

class FigureSumTest : public ::testing::TestWithParam<FigureCase> {};

TEST_P(FigureSumTest, IsHeldAtTheLargestFigure) {
    EXPECT_EQ(AddToFigure(GetParam().a, GetParam().b), GetParam().sum);
}

constexpr long long kLargestSum = std::numeric_limits<long long>::max();

// The last case cannot be summed first and capped afterwards, because the plain addition would
// already overflow a signed long long.
INSTANTIATE_TEST_SUITE_P(Cases, FigureSumTest,
                         ::testing::Values(FigureCase{0, 0, 0}, FigureCase{5, 9, 14},
                                           FigureCase{MAX_FIGURE - 1, 1, MAX_FIGURE},
                                           FigureCase{MAX_FIGURE, 1, MAX_FIGURE},
                                           FigureCase{MAX_FIGURE, MAX_FIGURE, MAX_FIGURE},
                                           FigureCase{kLargestSum, kLargestSum, MAX_FIGURE}));

TEST_F(TalliesTest, TheLargestFigureIsTheKOfTheLargestSumInSixteenDigits) {
    EXPECT_EQ(MAX_FIGURE, BytesToK(kLargestSum));
    EXPECT_EQ(std::to_string(MAX_FIGURE).size(), 16u);
    // The file count stops there too.
    g_nFiles = MAX_FIGURE - 1;
    WIN32_FIND_DATAA d = Record("f", 1);
    CountFile(&d, "");
    // The count is already at its limit here and stays put, but the byte still goes into the sum,
    // which ends at 2.
    CountFile(&d, "");
    EXPECT_EQ(g_nFiles, MAX_FIGURE);
    EXPECT_EQ(g_nBytes, 2);
}

struct KCase {
    long long bytes;
    long long k;
};

class KRuleTest : public ::testing::TestWithParam<KCase> {};

TEST_P(KRuleTest, TruncatesTowardZero) {
    EXPECT_EQ(BytesToK(GetParam().bytes), GetParam().k);
}

// The negative cases tell division from a right shift: -1025 / 1024 is -1, where an arithmetic
// shift by ten would give -2.
INSTANTIATE_TEST_SUITE_P(Cases, KRuleTest,
                         ::testing::Values(KCase{0, 0}, KCase{1023, 0}, KCase{1024, 1},
                                           KCase{2047, 1}, KCase{4000, 3}, KCase{7048, 6},
                                           KCase{3LL << 30, 3LL << 20}, KCase{-1023, 0},
                                           KCase{-1025, -1}));

TEST_F(TalliesTest, QueuedSubfoldersStandInReverseOrderInBlocksOfTen) {
    WIN32_FIND_DATAA d = Record("x", 0);
    // Eleven, so that the queue reaches into a second block.
    const std::vector<std::string> names = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"};
    for (const std::string& name : names)
        QueueSubfolder(&d, name.c_str(), 0);
    EXPECT_EQ(g_nSubfolders, 11);
    POSITION pos = g_subfolderList.GetHeadPosition();
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        // GetNext needs a valid position, so a list that is too short has to end the test here.
        ASSERT_NE(pos, nullptr);
        EXPECT_EQ(g_subfolderList.GetNext(pos), name->c_str());
    }
    // GetNext sets the position to null after the last entry, so this shows that nothing follows
    // the eleven names.
    EXPECT_EQ(pos, nullptr);
}

TEST_F(TalliesTest, AWalkOfARealTreeCountsAndQueues) {
    TempTree t;
    MakeTypicalTree(t);
    t.File(".profile", 50);
    t.File("sparse", 5LL << 30);
    Totals top = ScanTopLevel(t.str());
    EXPECT_EQ(top.files, 3);
    EXPECT_EQ(top.bytes, 4000 + (5LL << 30));
    EXPECT_EQ(top.subfolders, 2);
    EXPECT_EQ(g_subfolderList.GetCount(), 2);
    POSITION pos = g_subfolderList.GetHeadPosition();
    // The top-level figures are already held in top; zeroing the tallies makes the loop add up the
    // subfolders' files alone.
    g_nFiles = g_nBytes = 0;
    while (pos) {
        CString path = g_subfolderList.GetNext(pos);
        EXPECT_TRUE(std::string_view(path).starts_with(t.str() + "\\")) << path;
        WalkFolder(path, "*.*", CountFile, nullptr, WALK_RECURSIVE);
    }
    EXPECT_EQ(g_nFiles, 3);
    // The bytes of all the walks are summed before the one truncation to K; rounding each folder
    // down separately could lose more.
    EXPECT_EQ(BytesToK(g_nBytes), 6);
}

// A folder whose name holds a backslash is walked as itself, even where the same bytes read
// as a path name another folder.
TEST_F(TalliesTest, NamesWithBackslashesAreNotReadAsPaths) {
    TempTree t;
    t.File("a\\b/literal", 10);
    t.File("a/b/nested", 20);
    // Nothing at the top but the two folders, so all that is counted is theirs.
    Totals got = ScanAsTheWindowDoes(t.str());
    EXPECT_EQ(got.subfolders, 2);
    EXPECT_EQ(got.files, 2);
    // The byte sum is what tells the two folders apart. Were the first one read as the path a/b,
    // nested would be counted twice: still 2 files, but 40 bytes.
    EXPECT_EQ(got.bytes, 30);
}

} // namespace
