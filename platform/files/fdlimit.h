#pragma once

// Raises the soft limit on open descriptors to the hard limit, so that a deep walk, which
// keeps one enumeration open per level, does not run out. Returns the soft limit in force
// afterwards; a failure leaves the limit as it was.

#include <cstdint>

std::uint64_t RaiseDescriptorLimit();
