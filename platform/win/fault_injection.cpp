/*
 * Counts down armed failures, one counter for text changes and one for widget updates, and throws
 * std::bad_alloc until the counter reaches 0.
 */
#include "platform/win/fault_injection.h"

#include <new>

namespace {

int g_failingTextUpdates = 0;
int g_failingWidgetSyncs = 0;

} // namespace

void FailWindowTextUpdates(int count) {
    // Arming replaces what was left of an earlier count; a negative count disarms.
    g_failingTextUpdates = count > 0 ? count : 0;
}

void CheckWindowTextAllocation() {
    if (g_failingTextUpdates > 0) {
        --g_failingTextUpdates;
        throw std::bad_alloc();
    }
}

void FailWidgetSyncs(int count) {
    g_failingWidgetSyncs = count > 0 ? count : 0;
}

void CheckWidgetSyncAllocation() {
    if (g_failingWidgetSyncs > 0) {
        --g_failingWidgetSyncs;
        throw std::bad_alloc();
    }
}
