// How many workers the read-ahead wants as its reads are timed: the base while reads are quick,
// more while they wait for storage, never more than the bound, and the base again once reads are
// quick once more.

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/files/worker_gauge.h"

namespace {

using std::chrono::microseconds;

// A run of reads, each taking wall of time and cpu of it on the processor.
struct Reads {
    int count;
    microseconds wall;
    microseconds cpu;
};

struct GaugeCase {
    const char* name;
    int base;
    int most;
    std::vector<Reads> reads;
    int wanted;
};

const microseconds kLocal{20}; // a cached folder on a local disk
const microseconds kLocalCpu{15};
const microseconds kNetwork{1500}; // a folder through a share 0.3 ms away
const microseconds kNetworkCpu{30};

const GaugeCase kCases[] = {
    {"QuickReadsKeepTheBase", 16, 64, {{500, kLocal, kLocalCpu}}, 16},
    {"ReadsThatWaitGrowToTheBound", 16, 64, {{100, kNetwork, kNetworkCpu}}, 64},
    {"TwoProcessorsGrowToTheBoundToo", 3, 64, {{100, kNetwork, kNetworkCpu}}, 64},
    {"ShortWaitsGrowByTheShareOfTheProcessor",
     3,
     64,
     {{200, microseconds(700), microseconds(100)}},
     21},
    {"TheDescriptorsBoundTheGrowth", 16, 24, {{100, kNetwork, kNetworkCpu}}, 24},
    {"TooFewReadsToJudgeKeepTheBase", 4, 64, {{10, kNetwork, kNetworkCpu}}, 4},
    {"QuickReadsAgainFallBackToTheBase",
     4,
     64,
     {{100, kNetwork, kNetworkCpu}, {200, kLocal, kLocalCpu}},
     4},
    {"WaitsBetweenSlowAndQuickKeepTheGrowth",
     4,
     64,
     {{100, kNetwork, kNetworkCpu}, {300, microseconds(330), microseconds(30)}},
     64},
    {"OneSlowFolderAmongQuickOnesKeepsTheBase",
     8,
     64,
     {{50, kLocal, kLocalCpu},
      {1, microseconds(5000), kLocalCpu},
      {50, kLocal, kLocalCpu},
      {1, microseconds(5000), kLocalCpu},
      {50, kLocal, kLocalCpu}},
     8},
    {"ABaseAboveTheBoundIsKept", 8, 2, {{100, kNetwork, kNetworkCpu}}, 8},
};

class Gauge : public ::testing::TestWithParam<GaugeCase> {};

TEST_P(Gauge, WantsTheWorkersItsReadsCallFor) {
    const GaugeCase& c = GetParam();
    WorkerGauge gauge;
    gauge.Reset(c.base, c.most);
    EXPECT_EQ(gauge.Wanted(), c.base);
    int changes = 0;
    int last = gauge.Wanted();
    for (const Reads& run : c.reads) {
        for (int i = 0; i < run.count; ++i) {
            bool changed = gauge.Count(run.wall, run.cpu);
            // Count says so exactly when the count wanted changes.
            EXPECT_EQ(changed, gauge.Wanted() != last);
            changes += changed;
            last = gauge.Wanted();
            EXPECT_GE(gauge.Wanted(), c.base);
            EXPECT_LE(gauge.Wanted(), std::max(c.base, c.most));
        }
    }
    EXPECT_EQ(gauge.Wanted(), c.wanted);
    // The count does not swing to and fro while the reads stay alike.
    EXPECT_LE(changes, 2 * static_cast<int>(c.reads.size()));
}

INSTANTIATE_TEST_SUITE_P(Reads, Gauge, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A session starts over: what the last one learnt of its storage does not carry over.
TEST(GaugeReset, StartsOverAtTheBase) {
    WorkerGauge gauge;
    gauge.Reset(4, 64);
    for (int i = 0; i < 100; ++i)
        gauge.Count(kNetwork, kNetworkCpu);
    ASSERT_EQ(gauge.Wanted(), 64);
    gauge.Reset(4, 64);
    EXPECT_EQ(gauge.Wanted(), 4);
    for (int i = 0; i < 10; ++i)
        gauge.Count(kNetwork, kNetworkCpu);
    EXPECT_EQ(gauge.Wanted(), 4);
}

} // namespace
