#pragma once

// One object of T for each thread that asks for it: made on that thread's first Get, and
// destroyed when the thread ends (pthread_exit or returning from its function).
//
// This stands where a thread_local object with a destructor would, because of what such an
// object costs on first use: registering its destructor takes the dynamic loader's lock, which
// the loader holds for as long as it loads a library. The read-ahead's workers begin listing
// while the program proper and the toolkit's libraries are still being loaded
// (program_module.h): a worker making its spare buffers then would wait until all of them were
// loaded and bound, and the folders it is to queue with it. A thread-specific key takes no lock
// of the loader's.
//
// Get throws std::bad_alloc when the object, or the process's key for T, cannot be made; a
// later call tries again. Objects of threads still running when the process ends (its first
// thread's among them) are not destroyed: exit runs no thread-specific destructors, and the
// memory goes with the process. Keys are few (PTHREAD_KEYS_MAX), and each T used here takes one
// for the life of the process.

#include <memory>
#include <new>
#include <pthread.h>

template <class T> class PerThread {
public:
    PerThread() = delete;

    static T& Get() {
        if (t_object == nullptr)
            Make();
        return *t_object;
    }

private:
    static void Make() {
        auto object = std::make_unique<T>();
        if (pthread_setspecific(Key(), object.get()) != 0)
            throw std::bad_alloc();
        t_object = object.release();
    }

    static pthread_key_t Key() {
        // A key that cannot be made throws out of the initialisation, which the next call runs
        // again.
        static const pthread_key_t key = [] {
            pthread_key_t made;
            if (pthread_key_create(&made, Destroy) != 0)
                throw std::bad_alloc();
            return made;
        }();
        return key;
    }

    static void Destroy(void* object) {
        t_object = nullptr;
        delete static_cast<T*>(object);
    }

    // A plain pointer, which registers nothing when a thread first uses it.
    static inline thread_local T* t_object = nullptr;
};
