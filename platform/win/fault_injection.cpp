#include "platform/win/fault_injection.h"

#include <new>

namespace {

int g_failingTextUpdates = 0;

} // namespace

void FailWindowTextUpdates(int count) {
    g_failingTextUpdates = count > 0 ? count : 0;
}

void CheckWindowTextAllocation() {
    if (g_failingTextUpdates > 0) {
        --g_failingTextUpdates;
        throw std::bad_alloc();
    }
}
