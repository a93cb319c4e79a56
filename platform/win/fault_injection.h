#pragma once

// For tests: running out of memory on demand. When armed, the next count changes of a
// window's text fail as an allocation there would, with std::bad_alloc, before anything is
// changed. Disarmed (0) by default; the program never arms it.

void FailWindowTextUpdates(int count);

// Called where a window's text is about to be replaced: throws std::bad_alloc while armed.
void CheckWindowTextAllocation();

// The same for bringing a widget up to date with its window: the next count of them fail.
void FailWidgetSyncs(int count);

// Called where a widget is about to be brought up to date: throws std::bad_alloc while armed.
void CheckWidgetSyncAllocation();
