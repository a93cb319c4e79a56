#pragma once

// The clock the file system sets a folder's times from: coarse, so that a change within one of
// its ticks leaves a folder's times as they were.

#include <ctime>

// The time now, as that clock reads it.
timespec CoarseNow();
