#include "platform/files/spinning_mutex.h"

#include <pthread.h>

// The C++ library's mutex is the C library's underneath, and the C library spins before it
// sleeps on one made adaptive. A mutex no thread uses yet may be made again with that kind.
void SpinBeforeSleeping(std::mutex& mutex) {
    pthread_mutexattr_t attr;
    if (pthread_mutexattr_init(&attr) != 0)
        return;
    if (pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ADAPTIVE_NP) == 0)
        pthread_mutex_init(mutex.native_handle(), &attr);
    pthread_mutexattr_destroy(&attr);
}
