/*
 * Queues messages first in, first out in a ring that doubles when full: m_head is the oldest
 * message's slot, and the m_count messages from there on wrap round the end.
 */
#include "platform/win/msgqueue.h"

namespace {

// Room for the few messages a scan ever has waiting, made by the first post.
constexpr std::size_t kInitialRoom = 16;

} // namespace

void PostedMessageQueue::Post(const MSG& msg) {
    if (m_count == m_ring.size()) {
        std::vector<MSG> larger;
        larger.reserve(m_ring.empty() ? kInitialRoom : 2 * m_ring.size());
        // Copies oldest first, so the order survives the move to slot 0: with 16 slots and m_head
        // 5, slots 5 to 15 go before 0 to 4.
        for (std::size_t i = 0; i < m_count; ++i)
            larger.push_back(m_ring[(m_head + i) % m_ring.size()]);
        larger.resize(larger.capacity());
        m_ring.swap(larger);
        m_head = 0;
    }
    m_ring[(m_head + m_count) % m_ring.size()] = msg;
    ++m_count;
    if (m_wake)
        m_wake();
}

std::optional<MSG> PostedMessageQueue::Take() {
    if (m_count == 0)
        return std::nullopt;
    MSG msg = m_ring[m_head];
    m_head = (m_head + 1) % m_ring.size();
    --m_count;
    return msg;
}

void PostedMessageQueue::Purge(HWND hwnd) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_count; ++i) {
        const MSG& msg = m_ring[(m_head + i) % m_ring.size()];
        // Closes the gaps in place; kept never passes i, so no unread message is overwritten.
        if (msg.hwnd != hwnd)
            m_ring[(m_head + kept++) % m_ring.size()] = msg;
    }
    m_count = kept;
}

PostedMessageQueue& ThreadMessageQueue() {
    static PostedMessageQueue queue;
    return queue;
}
