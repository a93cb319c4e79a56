#include "platform/files/worker_gauge.h"

#include <algorithm>

namespace {

// The share follows the last few dozen opens, so that a change of storage shows within a
// fraction of a second on slow storage.
constexpr double kWeight = 1.0 / 16;
// The opens counted before the share is trusted.
constexpr int kWarmUp = 16;
// More workers start once half of the opens wait, and stop once fewer than one in eight do.
constexpr double kGrowAt = 0.5;
constexpr double kShrinkAt = 0.125;

} // namespace

void WorkerGauge::Reset(int base, int most) {
    m_base = std::max(1, base);
    m_most = std::max(m_base, most);
    m_wanted = m_base;
    m_opens = 0;
    m_slow = 0;
}

bool WorkerGauge::Count(std::chrono::nanoseconds took) {
    double slow = took >= kSlowOpen ? 1 : 0;
    m_slow += (m_opens < kWarmUp ? 1.0 / (m_opens + 1) : kWeight) * (slow - m_slow);
    if (++m_opens < kWarmUp)
        return false;
    int wanted = m_wanted;
    if (m_slow >= kGrowAt)
        wanted = m_most;
    else if (m_slow < kShrinkAt)
        wanted = m_base;
    if (wanted == m_wanted)
        return false;
    m_wanted = wanted;
    return true;
}
