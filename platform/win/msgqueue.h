#pragma once

// The posted-message queue: one first-in first-out queue for the whole program, since the
// program has one thread. PostMessageA appends to it; the modal loop takes one message at a
// time from its head. Messages for a window that is destroyed are dropped with it, so a message
// is never delivered to a window that no longer exists.

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/base/winhandles.h"

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class PostedMessageQueue {
public:
    // Called after each append, so that a loop waiting for events wakes up.
    using WakeFunction = void (*)();

    // Appends a message. The queue keeps its room, so that a message is posted without
    // allocating unless more are waiting than ever before; allocation failure throws
    // std::bad_alloc and leaves the queue as it was.
    void Post(const MSG& msg);
    // Takes the oldest message, or nothing when the queue is empty.
    std::optional<MSG> Take();
    // Drops every message for hwnd.
    void Purge(HWND hwnd);
    // Drops every message.
    void Clear() { m_head = m_count = 0; }

    bool IsEmpty() const { return m_count == 0; }
    std::size_t Count() const { return m_count; }
    // The oldest message without taking it; the queue must not be empty.
    const MSG& Peek() const { return m_ring[m_head]; }

    void SetWakeFunction(WakeFunction wake) { m_wake = wake; }

private:
    // The messages in a ring: m_count of them from m_head on, wrapping at the end.
    std::vector<MSG> m_ring;
    std::size_t m_head = 0;
    std::size_t m_count = 0;
    WakeFunction m_wake = nullptr;
};

// The program's queue.
PostedMessageQueue& ThreadMessageQueue();
