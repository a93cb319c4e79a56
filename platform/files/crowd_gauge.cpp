#include "platform/files/crowd_gauge.h"

void CrowdGauge::Sum::Add(std::size_t n, std::chrono::nanoseconds took) {
    nanoseconds += static_cast<double>(took.count());
    entries += static_cast<double>(n);
    ++ranges;
}

void CrowdGauge::Reset() {
    *this = CrowdGauge();
}

void CrowdGauge::Count(int examiners, std::size_t entries, std::chrono::nanoseconds took) {
    // Two or three at once tell too little either way: the lookups of one folder one at a time
    // make each of three wait about twice as long, and a busy machine does as much.
    if (entries == 0 || (examiners > 1 && examiners < kCrowd))
        return;
    (examiners == 1 ? m_alone : m_crowd).Add(entries, took);
    if (m_alone.ranges >= kAloneNeeded && m_crowd.ranges >= kCrowdNeeded)
        m_oneAtATime = m_crowd.PerEntry() > kSlower * m_alone.PerEntry();
}
