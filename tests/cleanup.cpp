#include "cleanup.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class CleanupListener : public ::testing::EmptyTestEventListener {
public:
    void Add(std::unique_ptr<LeftoverProbe> probe) { m_probes.push_back(std::move(probe)); }

    void OnTestStart(const ::testing::TestInfo&) override {
        for (auto& probe : m_probes)
            probe->Start();
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        for (auto& probe : m_probes) {
            std::string leftover = probe->Leftover();
            if (!leftover.empty())
                ADD_FAILURE() << "the test left behind " << leftover;
        }
    }

private:
    std::vector<std::unique_ptr<LeftoverProbe>> m_probes;
};

CleanupListener& Listener() {
    // Owned by GoogleTest's list of listeners once appended. Listeners hear of a test's end in
    // the reverse of their order, so this one, appended after the result printer, adds its
    // failures before the printer reports the test.
    static CleanupListener* pListener = [] {
        auto* pNew = new CleanupListener;
        ::testing::UnitTest::GetInstance()->listeners().Append(pNew);
        return pNew;
    }();
    return *pListener;
}

} // namespace

void AddLeftoverProbe(std::unique_ptr<LeftoverProbe> probe) {
    Listener().Add(std::move(probe));
}
