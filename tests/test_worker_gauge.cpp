// How many workers the read-ahead wants as its opens are timed: the base while the storage
// answers quickly, the most the descriptors allow while it waits, never swinging on an open held
// up now and then, and the base again once the storage is quick once more.

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/files/worker_gauge.h"

namespace {

using std::chrono::microseconds;

// A run of opens, one in every of them taking slow and the others quick.
struct Opens {
    int count;
    int every;
    microseconds slow;
    microseconds quick;
};

struct GaugeCase {
    const char* name;
    int base;
    int most;
    std::vector<Opens> opens;
    int wanted;
};

const microseconds kCached{4};    // a folder a local disk has cached
const microseconds kShare{400};   // a folder through a share 0.3 ms away
const microseconds kHeldUp{4000}; // a cached folder whose worker lost its processor meanwhile

const Opens kLocal{500, 1, kCached, kCached};
const Opens kNetwork{100, 1, kShare, kShare};

const GaugeCase kCases[] = {
    {"QuickOpensKeepTheBase", 16, 64, {kLocal}, 16},
    {"OpensThatWaitGoToTheMost", 16, 64, {kNetwork}, 64},
    {"TwoProcessorsGoToTheMostToo", 3, 64, {kNetwork}, 64},
    {"TheDescriptorsBoundTheGrowth", 16, 24, {kNetwork}, 24},
    {"TooFewOpensToJudgeKeepTheBase", 4, 64, {{10, 1, kShare, kShare}}, 4},
    {"QuickOpensAgainFallBackToTheBase", 4, 64, {kNetwork, {200, 1, kCached, kCached}}, 4},
    {"AQuarterWaitingKeepsTheGrowth", 4, 64, {kNetwork, {400, 4, kShare, kCached}}, 64},
    {"AQuarterWaitingDoesNotGrowIt", 4, 64, {kLocal, {400, 4, kShare, kCached}}, 4},
    {"OpensHeldUpNowAndThenKeepTheBase", 8, 64, {{1000, 20, kHeldUp, kCached}}, 8},
    {"ABaseAboveTheMostIsKept", 8, 2, {kNetwork}, 8},
};

class Gauge : public ::testing::TestWithParam<GaugeCase> {};

TEST_P(Gauge, WantsTheWorkersItsOpensCallFor) {
    const GaugeCase& c = GetParam();
    WorkerGauge gauge;
    gauge.Reset(c.base, c.most);
    EXPECT_EQ(gauge.Wanted(), c.base);
    int changes = 0;
    int last = gauge.Wanted();
    for (const Opens& run : c.opens) {
        for (int i = 0; i < run.count; ++i) {
            bool changed = gauge.Count(i % run.every == 0 ? run.slow : run.quick);
            // Count says so exactly when the count wanted changes.
            EXPECT_EQ(changed, gauge.Wanted() != last);
            changes += changed;
            last = gauge.Wanted();
            EXPECT_GE(gauge.Wanted(), c.base);
            EXPECT_LE(gauge.Wanted(), std::max(c.base, c.most));
        }
    }
    EXPECT_EQ(gauge.Wanted(), c.wanted);
    // The count does not swing to and fro while the opens stay alike.
    EXPECT_LE(changes, static_cast<int>(c.opens.size()));
}

INSTANTIATE_TEST_SUITE_P(Reads, Gauge, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A session starts over: what the last one learnt of its storage does not carry over.
TEST(GaugeReset, StartsOverAtTheBase) {
    WorkerGauge gauge;
    gauge.Reset(4, 64);
    for (int i = 0; i < 100; ++i)
        gauge.Count(kShare);
    ASSERT_EQ(gauge.Wanted(), 64);
    gauge.Reset(4, 64);
    EXPECT_EQ(gauge.Wanted(), 4);
    for (int i = 0; i < 10; ++i)
        gauge.Count(kShare);
    EXPECT_EQ(gauge.Wanted(), 4);
}

} // namespace
