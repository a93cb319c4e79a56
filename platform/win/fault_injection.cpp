#include "platform/win/fault_injection.h"

#include <new>

namespace {

int g_nFailingTextUpdates = 0;

} // namespace

void FailWindowTextUpdates(int nCount) {
    g_nFailingTextUpdates = nCount > 0 ? nCount : 0;
}

void CheckWindowTextAllocation() {
    if (g_nFailingTextUpdates > 0) {
        --g_nFailingTextUpdates;
        throw std::bad_alloc();
    }
}
