#pragma once

// Runs a function on a stack of a given size. The main thread's stack is fixed when the
// process starts, by the limit it inherits; when that limit is too small for the program, the
// program runs on a thread of its own with a stack as large as it needs, and the main thread
// waits for it. Threads the program starts later get the system's usual size.

#include <cstddef>
#include <functional>

// Runs body on a new thread whose stack holds bytes, waits for it and returns what it returns.
// When no such thread can be started (too little memory), body runs on the calling thread.
// body must not throw.
int RunOnStackOf(std::size_t bytes, const std::function<int()>& body);
