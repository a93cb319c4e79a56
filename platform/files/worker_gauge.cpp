#include "platform/files/worker_gauge.h"

#include <algorithm>
#include <cmath>

namespace {

// The means follow the last few dozen reads, so that a change of storage shows within a
// fraction of a second and one slow folder among quick ones does not.
constexpr double kWeight = 1.0 / 16;
// The reads counted before the means are trusted.
constexpr int kWarmUp = 16;
// A read takes at least this much of the processor, whatever the clock's grain says.
constexpr double kLeastCpu = 1000;

} // namespace

void WorkerGauge::Reset(int base, int most) {
    m_base = std::max(1, base);
    m_most = std::max(m_base, most);
    m_wanted = m_base;
    m_reads = 0;
    m_wall = m_cpu = 0;
}

bool WorkerGauge::Count(std::chrono::nanoseconds wall, std::chrono::nanoseconds cpu) {
    auto w = static_cast<double>(std::max(wall, cpu).count());
    auto c = static_cast<double>(cpu.count());
    if (m_reads++ == 0) {
        m_wall = w;
        m_cpu = c;
    } else {
        m_wall += kWeight * (w - m_wall);
        m_cpu += kWeight * (c - m_cpu);
    }
    if (m_reads < kWarmUp)
        return false;
    double wait = m_wall - m_cpu;
    int wanted = m_wanted;
    if (wait >= std::chrono::nanoseconds(kSlowWait).count()) {
        // Each worker keeps a processor busy for cpu of every wall: the base's share of the
        // processors stays busy with base times wall over cpu of them.
        double ratio = m_wall / std::max(m_cpu, kLeastCpu);
        wanted = static_cast<int>(std::min<double>(m_most, std::ceil(m_base * ratio)));
        wanted = std::max(wanted, m_wanted);
    } else if (wait < std::chrono::nanoseconds(kQuickWait).count()) {
        wanted = m_base;
    }
    if (wanted == m_wanted)
        return false;
    m_wanted = wanted;
    return true;
}
