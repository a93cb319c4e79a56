#include "platform/win/msgqueue.h"

#include <algorithm>

void PostedMessageQueue::Post(const MSG& msg) {
    m_messages.push_back(msg);
    if (m_wake)
        m_wake();
}

std::optional<MSG> PostedMessageQueue::Take() {
    if (m_messages.empty())
        return std::nullopt;
    MSG msg = m_messages.front();
    m_messages.pop_front();
    return msg;
}

void PostedMessageQueue::Purge(HWND hwnd) {
    std::erase_if(m_messages, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
}

PostedMessageQueue& ThreadMessageQueue() {
    static PostedMessageQueue queue;
    return queue;
}
