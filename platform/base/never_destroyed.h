#pragma once

// A static object that is built on first use and never destroyed. A registry that outlives
// main this way cannot be torn down by exit() while the code that uses it is still on the
// stack: exit() may be called from inside a library (a display connection that fails calls it
// from deep in the modal loop), and the objects the registry owns must stay as they are until
// the process is gone.

#include <memory>
#include <new>
#include <utility>

template <class T> class NeverDestroyed {
public:
    template <class... Args> explicit NeverDestroyed(Args&&... args) {
        std::construct_at(Pointer(), std::forward<Args>(args)...);
    }
    NeverDestroyed(const NeverDestroyed&) = delete;
    NeverDestroyed& operator=(const NeverDestroyed&) = delete;
    ~NeverDestroyed() = default;

    T& get() { return *Pointer(); }

private:
    T* Pointer() { return std::launder(reinterpret_cast<T*>(m_storage)); }

    alignas(T) unsigned char m_storage[sizeof(T)];
};
