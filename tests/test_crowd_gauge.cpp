// Whether one folder's lookups are answered one at a time, as the crowd gauge tells it from
// ranges of entries examined alone and by several workers at once: only a crowd that takes
// well over twice as long per entry, over enough ranges of both kinds, says so.

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/files/crowd_gauge.h"

namespace {

using std::chrono::microseconds;

// Ranges of entries examined by as many examiners at once, each taking perEntry an entry.
struct Ranges {
    int count;
    int examiners;
    std::size_t entries;
    microseconds perEntry;
};

struct CrowdCase {
    const char* name;
    std::vector<Ranges> ranges;
    bool oneAtATime;
};

const microseconds kShare{300};
const Ranges kAlone{20, 1, 8, kShare};

const CrowdCase kCases[] = {
    {"NothingCountedTellsNothing", {}, false},
    // 16 examiners of one folder whose lookups wait for each other: each entry waits for the
    // 15 others' lookups too.
    {"ACrowdWaitingForEachOtherIsOneAtATime", {kAlone, {40, 16, 8, 16 * kShare}}, true},
    {"ACrowdAnsweredSideBySideIsNot", {kAlone, {40, 16, 8, kShare + kShare / 4}}, false},
    {"ACrowdTwiceAsSlowIsNot", {kAlone, {40, 16, 8, 2 * kShare}}, false},
    {"TooFewRangesAloneTellNothing", {{7, 1, 8, kShare}, {40, 16, 8, 16 * kShare}}, false},
    {"TooFewRangesInACrowdTellNothing", {kAlone, {15, 16, 8, 16 * kShare}}, false},
    // Three at once wait about twice as long where lookups go one at a time, and about as much
    // on a busy machine: they are not counted at all.
    {"TwoOrThreeAtOnceAreNoCrowd", {kAlone, {40, 3, 8, 16 * kShare}}, false},
    {"RangesWithNothingExaminedCountNothing", {kAlone, {40, 16, 0, 16 * kShare}}, false},
    {"CrowdsQuickAgainUndoIt", {kAlone, {20, 16, 8, 16 * kShare}, {200, 16, 8, kShare}}, false},
};

class Crowd : public ::testing::TestWithParam<CrowdCase> {};

TEST_P(Crowd, TellsWhetherLookupsGoOneAtATime) {
    const CrowdCase& c = GetParam();
    CrowdGauge gauge;
    for (const Ranges& r : c.ranges) {
        for (int i = 0; i < r.count; ++i)
            gauge.Count(r.examiners, r.entries, r.perEntry * static_cast<int>(r.entries));
    }
    EXPECT_EQ(gauge.OneAtATime(), c.oneAtATime);
}

INSTANTIATE_TEST_SUITE_P(Cases, Crowd, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CrowdGaugeReset, ForgetsWhatItWasTold) {
    CrowdGauge gauge;
    for (int i = 0; i < 20; ++i)
        gauge.Count(1, 8, 8 * kShare);
    for (int i = 0; i < 40; ++i)
        gauge.Count(16, 8, 8 * 16 * kShare);
    ASSERT_TRUE(gauge.OneAtATime());
    gauge.Reset();
    EXPECT_FALSE(gauge.OneAtATime());
    gauge.Count(16, 8, 8 * 16 * kShare);
    EXPECT_FALSE(gauge.OneAtATime());
}

} // namespace
