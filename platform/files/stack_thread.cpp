/*
 * Passes a callable and its result through the void* of a POSIX thread: RunOnStackOf keeps a
 * ThreadRun in its own frame, RunBody calls through it on the new stack, and the join makes the
 * result readable.
 */
#include "platform/files/stack_thread.h"

#include <pthread.h>

namespace {

struct ThreadRun {
    const std::function<int()>* body;
    int result = 0;
};

void* RunBody(void* context) {
    auto* run = static_cast<ThreadRun*>(context);
    run->result = (*run->body)();
    return nullptr;
}

// A thread attribute object, destroyed on every way out.
class ThreadAttributes {
public:
    ThreadAttributes() { m_valid = pthread_attr_init(&m_attr) == 0; }
    ~ThreadAttributes() {
        if (m_valid)
            pthread_attr_destroy(&m_attr);
    }
    ThreadAttributes(const ThreadAttributes&) = delete;
    ThreadAttributes& operator=(const ThreadAttributes&) = delete;

    pthread_attr_t* WithStack(std::size_t bytes) {
        if (!m_valid || pthread_attr_setstacksize(&m_attr, bytes) != 0)
            return nullptr;
        return &m_attr;
    }

private:
    pthread_attr_t m_attr{};
    bool m_valid = false;
};

} // namespace

int RunOnStackOf(std::size_t bytes, const std::function<int()>& body) {
    ThreadAttributes attributes;
    pthread_attr_t* attr = attributes.WithStack(bytes);
    ThreadRun run{&body};
    pthread_t thread{};
    // A null attr must be caught here, since pthread_create would take it as a request for default
    // attributes. Either failure leaves no thread behind, so body runs once.
    if (attr == nullptr || pthread_create(&thread, attr, RunBody, &run) != 0)
        return body();
    pthread_join(thread, nullptr);
    return run.result;
}
