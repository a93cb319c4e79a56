// Runs a suite with the number of read-ahead workers its build chose, and checks when the suite
// ends that stopping the read-ahead joins every worker.

#include <gtest/gtest.h>

#include "platform/files/find.h"

namespace {

class ReadAheadWorkers : public ::testing::Environment {
public:
    void SetUp() override { SetFindReadAheadWorkers(COBBLEBY_READ_AHEAD_WORKERS); }
    void TearDown() override {
        FindStopReadAhead();
        EXPECT_EQ(FindReadAheadThreadCount(), 0);
    }
};

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ReadAheadWorkers);

} // namespace
