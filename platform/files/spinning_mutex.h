#pragma once

// A mutex that its callers hold for a moment at a time, many threads at once: a thread that
// finds it held spins for a while before it sleeps, since the holder mostly lets go sooner than
// the sleep and the wake-up take.

#include <mutex>

// Makes mutex spin before it sleeps, where the system can; elsewhere leaves it as it is. The
// mutex stays a std::mutex, so std::condition_variable waits on it as before. Only for a mutex
// no thread holds or waits on yet: call it where its owner is made.
void SpinBeforeSleeping(std::mutex& mutex);
